// SPDX-License-Identifier: GPL-3.0-or-later
#include "perform/mouse_keyboard.h"

#include <algorithm>
#include <cmath>

namespace quillon {

// The release for one remembered note, on the channel it was struck on: a note-on with velocity 0
// when the keyboard was built that way, otherwise a note-off.
ShortMessage MouseKeyboard::off(const Played& p) const {
    return m_zeroVelocityRelease ? noteOn(p.channel, p.note, 0) : noteOff(p.channel, p.note);
}

ShortMessages MouseKeyboard::strike(int note, int channel, int velocity) {
    m_dragging = true;
    ShortMessages out;
    // m_dragging is set even when nothing sounds, so entering the same key again or a key outside
    // 0-127 still counts as part of the drag.
    if (note == m_last || note < 0 || note > 127)
        return out;
    m_last = note;
    const Played played{note, std::clamp(channel, 0, 15)};
    // With the memory full, the newest remembered note is released and overwritten, so the vector
    // never grows past kMemory.
    if (m_notes.size() == kMemory) {
        out.push_back(off(m_notes.back()));
        m_notes.back() = played;
    } else {
        m_notes.push_back(played);
    }
    out.push_back(noteOn(played.channel, note, std::clamp(velocity, 1, 127)));
    return out;
}

ShortMessages MouseKeyboard::release() {
    ShortMessages out;
    for (const Played& p : m_notes)
        out.push_back(off(p));
    m_notes.clear();
    m_dragging = false;
    m_last = -1;
    return out;
}

bool MouseKeyboard::sounding(int note) const {
    return std::any_of(m_notes.begin(), m_notes.end(), [note](const Played& p) { return p.note == note; });
}

int strikeVelocity(double depth, int velocity) {
    if (!std::isfinite(depth))
        depth = 1;
    constexpr double kTop = 32.0 / 127.0; // the share of the play velocity a strike at the very top gives
    // A NaN or infinite depth counts as the front edge. Example: depth 0.5 and velocity 100 give
    // share 0.252 + 0.748 × 0.5 ≈ 0.626, so 63.
    const double share = kTop + (1 - kTop) * std::clamp(depth, 0.0, 1.0);
    return std::clamp(static_cast<int>(std::lround(share * std::clamp(velocity, 1, 127))), 1, 127);
}

} // namespace quillon
