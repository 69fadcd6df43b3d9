// SPDX-License-Identifier: GPL-3.0-or-later
#include "perform/note_player.h"

#include <algorithm>
#include <string_view>

#include "model/drum_pads.h"
#include "model/name_tables.h"

namespace quillon {

namespace {

// A character's index is its semitone above the octave base ('X' 0, 'D' 1 … '.' 12), or for the
// octave keys the octave index ('Q' 0 … 'O' 8).
constexpr std::string_view kNoteKeys = "XDCFVBHNJMK,.";
constexpr std::string_view kOctaveKeys = "QWERTYUIO";
constexpr int kAllNotesOff = 123;

// Returns -1 for codes outside 1-127 as well as for characters not in the table. The range check
// means a code that wraps to a listed character in the cast to char is not taken.
int noteKeyIndex(int code) {
    const auto at = kNoteKeys.find(static_cast<char>(code));
    return code > 0 && code < 128 && at != std::string_view::npos ? static_cast<int>(at) : -1;
}

int octaveKeyIndex(int code) {
    const auto at = kOctaveKeys.find(static_cast<char>(code));
    return code > 0 && code < 128 && at != std::string_view::npos ? static_cast<int>(at) : -1;
}

// The pad's index, or -1 when padForComputerKey maps the code to no pad.
int padIndex(int code) {
    const auto pad = padForComputerKey(code);
    return pad ? static_cast<int>(*pad) : -1;
}

} // namespace

void NotePlayer::setChannel(int channel) {
    m_channel = std::clamp(channel, 0, 15);
}

void NotePlayer::setVelocity(int velocity) {
    m_velocity = std::clamp(velocity, 1, 127);
}

void NotePlayer::setOctaveBase(int base) {
    m_octaveBase = std::clamp(base, 0, kMaxOctaveBase);
}

bool NotePlayer::holding() const {
    return std::any_of(m_keys.begin(), m_keys.end(), [](const auto& k) { return k.has_value(); }) ||
           std::any_of(m_pads.begin(), m_pads.end(), [](const auto& p) { return p.has_value(); });
}

// Keypad codes pass unchanged. Other letters are upper-cased, and on layout 1 Y and Z swap, so the
// key in the same place on a QWERTZ keyboard acts as on QWERTY.
int NotePlayer::keyCode(ComputerKey key) const {
    if (key.keypad)
        return key.code;
    int code = key.code >= 'a' && key.code <= 'z' ? key.code - 'a' + 'A' : key.code;
    if (m_layout == 1 && (code == 'Y' || code == 'Z'))
        code = code == 'Y' ? 'Z' : 'Y';
    return code;
}

bool NotePlayer::playsKey(ComputerKey key) const {
    // Follows keyDown's dispatch: keypad keys count only as channel, velocity or pad keys, and
    // note and octave letters count only off the keypad.
    if (key.commandHeld)
        return false;
    const int code = keyCode(key);
    if (key.keypad)
        return code == '*' || code == '/' || code == '+' || code == '-' || padIndex(code) >= 0;
    return code == ' ' || noteKeyIndex(code) >= 0 || octaveKeyIndex(code) >= 0 || padIndex(code) >= 0;
}

PlayerOutput NotePlayer::keyDown(ComputerKey key, const PadSounds& pads) {
    PlayerOutput out;
    // Auto-repeats are dropped. The held slots below also block a second note-on from the same
    // key.
    if (key.commandHeld || key.autoRepeat)
        return out;
    const int code = keyCode(key);
    if (key.keypad) {
        switch (code) {
        case '*':
        case '/':
            setChannel(m_channel + (code == '*' ? 1 : -1));
            out.status = " Play Channel: " + std::to_string(m_channel + 1);
            out.playingChanged = true;
            return out;
        case '+':
            // Steps of 5. From the default 100 it climbs 105, 110 … 125 and stops there, since 125
            // is above 121; no value can go past 126.
            if (m_velocity <= 121)
                m_velocity += 5;
            out.status = " Note Velocity: " + std::to_string(m_velocity);
            out.playingChanged = true;
            return out;
        case '-':
            // Stops at 5 from the start value: never at 0, which would turn every note into a note-off.
            if (m_velocity > 5)
                m_velocity -= 5;
            out.status = " Note Velocity: " + std::to_string(m_velocity);
            out.playingChanged = true;
            return out;
        default:
            break; // the pad's digits play the drum pads like the main row's
        }
    }
    if (code == ' ') {
        // Controller 123 is sent on all 16 channels, not just the play channel, so it also reaches
        // notes the drum pads struck on their own channels.
        for (int c = 0; c < 16; ++c)
            out.messages.push_back(controlChange(c, kAllNotesOff, 0));
        // Everything is silent now; the keys still held must not think they are sounding.
        m_keys.fill(std::nullopt);
        m_pads.fill(std::nullopt);
        return out;
    }
    if (const int k = noteKeyIndex(code); k >= 0 && !key.keypad) {
        auto& held = m_keys[static_cast<std::size_t>(k)];
        // Example: octave base 48 and 'V' (index 4) give note 52. A slot that already holds a note
        // sends nothing.
        const int note = m_octaveBase + k;
        if (held || note > 127)
            return out;
        held = Sounding{note, m_channel};
        out.messages.push_back(noteOn(m_channel, note, m_velocity));
        out.status = " Play Chn. " + std::to_string(m_channel + 1) + " Key: " + noteName(note) +
                     " Vel: " + std::to_string(m_velocity);
        return out;
    }
    if (const int p = padIndex(code); p >= 0) {
        auto& held = m_pads[static_cast<std::size_t>(p)];
        if (held)
            return out;
        const PadSound& pad = pads[static_cast<std::size_t>(p)];
        // Pad settings come from the caller and are clamped, so a bad pad entry still gives valid
        // bytes. The note uses the play velocity.
        const int note = std::clamp(pad.note, 0, 127);
        const int channel = std::clamp(pad.channel, 0, 15);
        held = Sounding{note, channel};
        out.messages.push_back(noteOn(channel, note, m_velocity));
        out.status = " Play Drum Chn. " + std::to_string(channel + 1) + " Key: " + noteName(note) +
                     " Vel: " + std::to_string(m_velocity) + " / " + pad.name;
        return out;
    }
    if (const int o = octaveKeyIndex(code); o >= 0 && !key.keypad) {
        // Only the base changes; held notes keep the notes stored in their slots. 'Q' gives base 0
        // and status "Octave -2", and 'T' gives the default base 48 and "Octave 2".
        m_octaveBase = 12 * o;
        out.status = " Octave " + std::to_string(o - 2);
        out.playingChanged = true;
        return out;
    }
    return out;
}

PlayerOutput NotePlayer::keyUp(ComputerKey key) {
    PlayerOutput out;
    // A key-up always releases, whatever modifier came down meanwhile.
    const int code = keyCode(key);
    // Keypad digits reach the pad slots here as they do in keyDown. A key with no slot sends
    // nothing, and so does a slot already cleared by Space or releaseAll.
    std::optional<Sounding>* held = nullptr;
    if (const int k = noteKeyIndex(code); k >= 0 && !key.keypad)
        held = &m_keys[static_cast<std::size_t>(k)];
    else if (const int p = padIndex(code); p >= 0)
        held = &m_pads[static_cast<std::size_t>(p)];
    if (held && *held) {
        out.messages.push_back(noteOff((*held)->channel, (*held)->note));
        held->reset();
    }
    return out;
}

// Each note-off goes to the note and channel stored in its slot, and the slot is cleared, so a
// later keyUp for that key sends nothing more.
ShortMessages NotePlayer::releaseAll() {
    ShortMessages messages;
    for (auto& held : m_keys)
        if (held) {
            messages.push_back(noteOff(held->channel, held->note));
            held.reset();
        }
    for (auto& held : m_pads)
        if (held) {
            messages.push_back(noteOff(held->channel, held->note));
            held.reset();
        }
    return messages;
}

} // namespace quillon
