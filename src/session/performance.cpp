// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/performance.h"

#include <algorithm>

#include "midi/catalogue.h"
#include "midi/front_panel.h"
#include "midi/midi_io.h"
#include "model/data_model.h"
#include "session/drum_kits.h"
#include "session/instrument_link.h"
#include "session/status_sink.h"
#include "session/transfers.h"

namespace quillon {

Performance::Performance(DataModel& model, MidiIo& midi, InstrumentLink& instrument, Transfers& transfers,
                         DrumKits& drumKits, StatusSink& status)
    : m_model(model), m_midi(midi), m_instrument(instrument), m_transfers(transfers), m_drumKits(drumKits),
      m_status(status) {
    // The drum audition starts at the player's initial velocity, so the two agree before any
    // velocity change.
    m_drumKits.setAuditionVelocity(m_player.velocity());
}

void Performance::computerKey(ComputerKey key, bool down) {
    // The layout is read from the app settings on every key, so a layout change applies at the
    // next key without notifying this class.
    m_player.setLayout(m_midi.appSettings().keyboardLayout);
    // Pad sounds are rebuilt from the drum kits at each key-down, so pad edits take effect on the
    // next press.
    const PlayerOutput out = down ? m_player.keyDown(key, padSounds()) : m_player.keyUp(key);
    send(out.messages);
    if (!out.status.empty())
        m_status.setStatus(out.status);
    // Playing state is synced before the observer hears of it, so displays read the updated
    // channel and velocity.
    if (out.playingChanged) {
        syncPlaying();
        m_observer->playingChanged();
    }
}

void Performance::releaseComputerKeys() {
    send(m_player.releaseAll());
}

bool Performance::playsKey(ComputerKey key) const {
    // Works on a copy so that the current layout can be applied without changing m_player.
    NotePlayer player = m_player;
    player.setLayout(m_midi.appSettings().keyboardLayout);
    return player.playsKey(key);
}

void Performance::setPlayChannel(int channel) {
    m_player.setChannel(channel);
    syncPlaying();
    m_observer->playingChanged();
}

void Performance::setNoteVelocity(int velocity) {
    m_player.setVelocity(velocity);
    // syncPlaying runs before the observer, so the MIDI play channel and the drum audition
    // velocity are already current when the display refreshes.
    syncPlaying();
    m_observer->playingChanged();
}

void Performance::setOctaveBase(int base) {
    m_player.setOctaveBase(base);
    // The octave touches neither the channel nor the velocity, so nothing is synced.
    m_observer->playingChanged();
}

void Performance::syncPlaying() {
    m_midi.playChannel = m_player.channel();
    m_drumKits.setAuditionVelocity(m_player.velocity());
}

void Performance::send(const ShortMessages& messages) {
    for (const ShortMessage& m : messages)
        m_midi.sendShort(m.status, m.data1, m.data2);
}

PadSounds Performance::padSounds() const {
    PadSounds sounds;
    const DrumPadTable& pads = m_drumKits.pads();
    // Copies each pad's note, channel and name into the sound of the same index.
    for (std::size_t i = 0; i < sounds.size(); ++i)
        sounds[i] = {pads[i].note, pads[i].channel, pads[i].name};
    return sounds;
}

int Performance::rightController() const {
    // Clamped on read as well as on write, so an out-of-range value from the settings file still
    // selects an entry from 0 to kControllerEntries - 1.
    return std::clamp(m_midi.settings().joystickRightController, 0, kControllerEntries - 1);
}

int Performance::leftController() const {
    return std::clamp(m_midi.settings().joystickLeftController, 0, kControllerEntries - 1);
}

void Performance::setRightController(int controller) {
    m_midi.settings().joystickRightController = std::clamp(controller, 0, kControllerEntries - 1);
}

void Performance::setLeftController(int controller) {
    m_midi.settings().joystickLeftController = std::clamp(controller, 0, kControllerEntries - 1);
}

void Performance::keyboardMessage(Byte status, Byte data1, Byte data2) {
    const Byte kind = status & 0xF0;
    // Only note-on and note-off count, on any channel; note-on with velocity 0 is still reported
    // to the velocity display.
    if (kind != 0x90 && kind != 0x80)
        return;
    if (kind == 0x90)
        m_observer->keyboardVelocity(data2);
    // A count per note keeps a key lit while any overlapping note still sounds. Velocity 0 counts
    // as note-off, and the count never drops below 0. For example, two note-ons and then one
    // note-off leave a count of 1, so no change is reported.
    int& count = m_keyboardNotes[data1 & 0x7F];
    const bool on = kind == 0x90 && data2 > 0;
    const bool wasSounding = count > 0;
    count = on ? count + 1 : std::max(0, count - 1);
    if (wasSounding != (count > 0))
        m_observer->keyboardNoteLit(data1 & 0x7F, count > 0);
}

void Performance::enterFrontPanel() {
    m_instrument.sendModeChange(InstrumentMode::ProgramPlay);
}

void Performance::frontPanelSlider(int slider, int value) {
    m_instrument.sendSysex(frontPanelMessage(slider, value, m_model.globalChannel));
}

void Performance::leaveFrontPanel() {
    // Asks for the current program again, since the slider moves changed it on the instrument.
    m_transfers.requestCurrent();
}

} // namespace quillon
