// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

namespace quillon {

// Paces the values a dragged control sends. The mouse can report positions faster than the MIDI wire
// carries parameter changes, and a backlog would make the instrument lag behind the hand: a value that
// comes before the wire is free waits, and a newer value replaces it, so only the latest goes out. A value
// equal to the last one sent is never sent again. The caller passes the time in, so that the rules can be
// checked without a clock.
class SendPacer {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    // `messageBytes`: the length of one message on the wire, which sets the shortest gap between sends.
    explicit SendPacer(std::size_t messageBytes = 11);

    // A new edit starts at `value`, which the instrument already has: nothing is sent for it.
    void start(int value);
    // The control was dragged to `value` at `now`: the value to send at once, or nothing (it may wait).
    std::optional<int> dragged(int value, TimePoint now);
    // The waiting value, if the wire is free at `now`.
    std::optional<int> due(TimePoint now);
    // When the waiting value may go, or nothing when no value waits.
    std::optional<TimePoint> dueAt() const;
    // The control settled at `value` (the button let go, a key or a click stepped it, the control closed):
    // the value to send at once if it differs from the last one sent. Nothing waits after it, so one
    // message cannot build a backlog.
    std::optional<int> settled(int value, TimePoint now);

    std::chrono::microseconds gap() const { return m_gap; }
    int lastSent() const { return m_lastSent; }

private:
    std::optional<int> send(int value, TimePoint now);

    std::chrono::microseconds m_gap;
    int m_lastSent = 0;
    std::optional<int> m_waiting;
    std::optional<TimePoint> m_sentAt;
};

} // namespace quillon
