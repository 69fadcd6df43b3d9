// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/performance.h"

#include <algorithm>

#include "midi/catalogue.h"
#include "midi/front_panel.h"
#include "session/drum_kits.h"
#include "session/session.h"

namespace quillon {

void Performance::computerKey(ComputerKey key, bool down) {
    m_player.setLayout(m_session.midi().appSettings().keyboardLayout);
    const PlayerOutput out = down ? m_player.keyDown(key, padSounds()) : m_player.keyUp(key);
    send(out.messages);
    if (!out.status.empty())
        m_session.setStatus(out.status);
    if (out.playingChanged) {
        syncPlayChannel();
        m_observer->playingChanged();
    }
}

void Performance::releaseComputerKeys() {
    send(m_player.releaseAll());
}

bool Performance::playsKey(ComputerKey key) const {
    NotePlayer player = m_player;
    player.setLayout(m_session.midi().appSettings().keyboardLayout);
    return player.playsKey(key);
}

void Performance::setPlayChannel(int channel) {
    m_player.setChannel(channel);
    syncPlayChannel();
    m_observer->playingChanged();
}

void Performance::setNoteVelocity(int velocity) {
    m_player.setVelocity(velocity);
    m_observer->playingChanged();
}

void Performance::setOctaveBase(int base) {
    m_player.setOctaveBase(base);
    m_observer->playingChanged();
}

void Performance::syncPlayChannel() {
    // The keyboard controller's remapping plays on the same channel.
    m_session.midi().playChannel = m_player.channel();
}

void Performance::send(const ShortMessages& messages) {
    for (const ShortMessage& m : messages)
        m_session.midi().sendShort(m.status, m.data1, m.data2);
}

PadSounds Performance::padSounds() const {
    PadSounds sounds;
    const DrumPadTable& pads = m_session.drumKits().pads();
    for (std::size_t i = 0; i < sounds.size(); ++i)
        sounds[i] = {pads[i].note, pads[i].channel, pads[i].name};
    return sounds;
}

int Performance::rightController() const {
    return std::clamp(m_session.midi().settings().joystickRightController, 0, kControllerEntries - 1);
}

int Performance::leftController() const {
    return std::clamp(m_session.midi().settings().joystickLeftController, 0, kControllerEntries - 1);
}

void Performance::setRightController(int controller) {
    m_session.midi().settings().joystickRightController = std::clamp(controller, 0, kControllerEntries - 1);
}

void Performance::setLeftController(int controller) {
    m_session.midi().settings().joystickLeftController = std::clamp(controller, 0, kControllerEntries - 1);
}

void Performance::keyboardMessage(Byte status, Byte data1, Byte data2) {
    const Byte kind = status & 0xF0;
    if (kind != 0x90 && kind != 0x80)
        return;
    if (kind == 0x90)
        m_observer->keyboardVelocity(data2);
    int& count = m_keyboardNotes[data1 & 0x7F];
    const bool on = kind == 0x90 && data2 > 0;
    const bool wasSounding = count > 0;
    count = on ? count + 1 : std::max(0, count - 1);
    if (wasSounding != (count > 0))
        m_observer->keyboardNoteLit(data1 & 0x7F, count > 0);
}

void Performance::enterFrontPanel() {
    m_session.instrument().sendModeChange(InstrumentMode::ProgramPlay);
}

void Performance::frontPanelSlider(int slider, int value) {
    m_session.instrument().sendSysex(frontPanelMessage(slider, value, m_session.model().globalChannel));
}

void Performance::leaveFrontPanel() {
    m_session.transfers().requestCurrent();
}

} // namespace quillon
