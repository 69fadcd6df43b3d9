// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <utility>

#include "model/records.h"

namespace quillon {

// Zones set from notes played on a keyboard: in key mode two notes give a timbre's key zone (the lower
// one its bottom), in velocity mode a note's velocity sets the chosen end of the velocity zone.
class ZoneCapture {
public:
    enum class Kind { Key, Velocity };

    ZoneCapture(Kind kind, const CombiRecord& combi);
    void select(int timbre, bool top);
    int timbre() const { return m_timbre; }
    // The zone (bottom, top) to set for the selected timbre, or nothing when the note changes nothing.
    std::optional<std::pair<int, int>> note(int key, int velocity);

private:
    Kind m_kind;
    std::array<std::array<int, 2>, 8> m_remembered{}; // per timbre: bottom and top when opened, then notes
    int m_timbre = 0;
    bool m_top = false;
    bool m_toggle = false;
};

} // namespace quillon
