// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>

#include "perform/short_message.h"

namespace quillon {

// A key as the note player sees it, whatever window it was typed in.
struct ComputerKey {
    // The character the key types, letters in upper case: 'A'-'Z', '0'-'9', ' ', ',', '.', and on the
    // numeric pad '*', '/', '+', '-'.
    int code = 0;
    bool keypad = false;
    // Ctrl, Alt or Meta held: a shortcut, never a note.
    bool commandHeld = false;
    bool autoRepeat = false;
};

// What the digit keys 1-9 play: the first nine drum pads.
struct PadSound {
    int note = 0;
    int channel = 0;
    std::string name;
};
using PadSounds = std::array<PadSound, 9>;

struct PlayerOutput {
    ShortMessages messages;
    std::string status;          // empty: the status line stays as it is
    bool playingChanged = false; // the play channel, velocity or octave changed: the mouse keyboards follow
};

// The computer keyboard as an instrument. X D C F V B H N J M K , . are a chromatic octave from the
// octave base, Q-O choose the octave, 1-9 strike the drum pads, the numeric pad's * and / step the play
// channel and + and - the velocity, Space silences all sixteen channels.
//
// Each key remembers the note and channel it sent, so its note-off reaches exactly that note even when
// the octave or channel changed while it was held; a held key sends one note-on however long the
// keyboard repeats it.
class NotePlayer {
public:
    static constexpr int kKeyCount = 13;
    static constexpr int kPadCount = 9;
    static constexpr int kMaxOctaveBase = 108;

    PlayerOutput keyDown(ComputerKey key, const PadSounds& pads);
    PlayerOutput keyUp(ComputerKey key);
    // The program lost the keyboard: whatever is held is released now, since its key-up will never come.
    ShortMessages releaseAll();
    // True for a key this player acts on when it goes down.
    bool playsKey(ComputerKey key) const;

    int channel() const { return m_channel; }
    void setChannel(int channel);
    int velocity() const { return m_velocity; }
    void setVelocity(int velocity); // 1-127: a note-on with velocity 0 would be a note-off
    int octaveBase() const { return m_octaveBase; }
    void setOctaveBase(int base);
    // 1: the keyboard is QWERTZ, so the keys that type Y and Z change places.
    void setLayout(int layout) { m_layout = layout; }
    int layout() const { return m_layout; }
    bool holding() const;

private:
    struct Sounding {
        int note;
        int channel;
    };
    int keyCode(ComputerKey key) const;

    int m_channel = 0;
    int m_velocity = 100;
    int m_octaveBase = 48;
    int m_layout = 0;
    std::array<std::optional<Sounding>, kKeyCount> m_keys{};
    std::array<std::optional<Sounding>, kPadCount> m_pads{};
};

} // namespace quillon
