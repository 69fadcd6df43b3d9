// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>

#include "model/records.h"

namespace quillon {

// Sends on selection without ever building a backlog. A program dump takes about 65 ms on the MIDI wire,
// and a user arrowing through a list selects faster than that: while one dump is still going out, the
// newest selection waits and replaces whatever was waiting, so the instrument always ends on the entry the
// user sees and at most one dump waits. The caller passes the time in, so the rule can be checked without
// a clock.
class AuditionThrottle {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    // The MIDI wire carries 3125 bytes a second.
    static std::chrono::microseconds wireTime(std::size_t bytes) {
        return std::chrono::microseconds(static_cast<long long>(bytes) * 320);
    }

    // An entry was selected at `now`: its message to send at once, or nothing when it has to wait.
    std::optional<Bytes> select(Bytes message, TimePoint now);
    // The waiting message, once the wire is free at `now`.
    std::optional<Bytes> due(TimePoint now);
    // When the waiting message may go; nothing when none waits.
    std::optional<TimePoint> dueAt() const;
    bool waiting() const { return m_waiting.has_value(); }

private:
    Bytes send(Bytes message, TimePoint now);

    std::optional<Bytes> m_waiting;
    std::optional<TimePoint> m_wireFreeAt;
};

} // namespace quillon
