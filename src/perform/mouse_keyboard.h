// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "perform/short_message.h"

namespace quillon {

// A keyboard played with the mouse (the V-Piano, the piano bar): a drag is a glissando that keeps every
// key it crossed sounding until the button comes up or the pointer leaves the keys. Each note-on is
// remembered with its channel, so the release reaches the notes that were played.
class MouseKeyboard {
public:
    static constexpr std::size_t kMemory = 750;

    // `zeroVelocityRelease`: the release is a note-on with velocity 0 instead of a note-off.
    explicit MouseKeyboard(bool zeroVelocityRelease = false) : m_zeroVelocityRelease(zeroVelocityRelease) {}

    // The button went down on a key, or the pointer entered a key while the button is held. The key last
    // played is not struck again; notes outside 0-127 are not played. When the memory is full the last
    // remembered note gives way, released first so that it cannot stick.
    ShortMessages strike(int note, int channel, int velocity);
    // The button came up, the pointer left the keys or moved over them with no button held.
    ShortMessages release();

    bool dragging() const { return m_dragging; }
    bool sounding(int note) const;
    std::size_t remembered() const { return m_notes.size(); }

private:
    struct Played {
        int note;
        int channel;
    };
    ShortMessage off(const Played& p) const;

    bool m_zeroVelocityRelease;
    bool m_dragging = false;
    int m_last = -1;
    std::vector<Played> m_notes;
};

// The velocity of a key struck at `depth` (0 at the key's top, 1 at its front edge) with the play
// velocity `velocity`: the front edge plays the play velocity, the top a quarter of it (never below 1), as
// a real key struck further in sounds softer.
int strikeVelocity(double depth, int velocity);

} // namespace quillon
