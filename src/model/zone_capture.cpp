// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/zone_capture.h"

#include <algorithm>

#include "model/combi_parameters.h"

namespace quillon {

// Remembers, for each of the eight timbres, the zone's current bottom and top: key bytes in key
// mode, velocity bytes otherwise.
ZoneCapture::ZoneCapture(Kind kind, const CombiRecord& combi) : m_kind(kind) {
    const bool key = kind == Kind::Key;
    for (int t = 0; t < 8; ++t)
        m_remembered[static_cast<std::size_t>(t)] = {
            timbreByte(combi, t, key ? TimbreField::KeyBottom : TimbreField::VelocityBottom),
            timbreByte(combi, t, key ? TimbreField::KeyTop : TimbreField::VelocityTop)};
}

void ZoneCapture::select(int timbre, bool top) {
    // top chooses which end a velocity note sets; key mode ignores it.
    m_timbre = std::clamp(timbre, 0, 7);
    m_top = top;
}

std::optional<std::pair<int, int>> ZoneCapture::note(int key, int velocity) {
    auto& values = m_remembered[static_cast<std::size_t>(m_timbre)];
    // A note that gives nothing new is ignored (for velocities, the velocity is what is compared).
    const int played = m_kind == Kind::Key ? key : std::max(velocity, 1);
    if (played == values[0] || played == values[1])
        return std::nullopt;
    // In key mode the notes replace the two ends in turn, bottom first. For example, from 36/96, a
    // 60 gives (60, 96) and then a 48 gives (48, 60). The toggle is shared by all timbres.
    m_toggle = !m_toggle;
    if (m_kind == Kind::Key) {
        values[m_toggle ? 0 : 1] = played;
        return std::pair{std::min(values[0], values[1]), std::max(values[0], values[1])};
    }
    values[m_top ? 1 : 0] = played;
    // The top never ends below the bottom. For example, with bottom 80, setting the top with
    // velocity 50 gives (80, 80).
    if (values[1] < values[0])
        values[1] = values[0];
    return std::pair{values[0], values[1]};
}

} // namespace quillon
