// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/send_pacer.h"

#include "midi/midi_backend.h"

namespace quillon {

// Rounds messageBytes times a million over kWireBytesPerSecond to the nearest microsecond. The
// result is the time one message takes on the wire, and so the shortest gap allowed between two
// sends.
SendPacer::SendPacer(std::size_t messageBytes)
    : m_gap(static_cast<long long>(static_cast<double>(messageBytes) * 1e6 / kWireBytesPerSecond + 0.5)) {}

void SendPacer::start(int value) {
    m_lastSent = value;
    m_waiting.reset();
    m_sentAt.reset();
}

std::optional<int> SendPacer::send(int value, TimePoint now) {
    m_lastSent = value;
    m_waiting.reset();
    m_sentAt = now;
    return value;
}

std::optional<int> SendPacer::dragged(int value, TimePoint now) {
    if (value == m_lastSent) {
        m_waiting.reset(); // back where the instrument is: whatever waited is out of date
        return std::nullopt;
    }
    // The first value of an edit has no earlier send to wait for, so it goes at once. Later values
    // go only once the gap since the last send has passed; otherwise the value waits and replaces
    // any older waiting value.
    if (!m_sentAt || now - *m_sentAt >= m_gap)
        return send(value, now);
    m_waiting = value;
    return std::nullopt;
}

std::optional<int> SendPacer::due(TimePoint now) {
    if (!m_waiting || (m_sentAt && now - *m_sentAt < m_gap))
        return std::nullopt;
    return send(*m_waiting, now);
}

std::optional<SendPacer::TimePoint> SendPacer::dueAt() const {
    if (!m_waiting)
        return std::nullopt;
    // With no earlier send the wire is free, so the clock's epoch is given: a time that any now
    // has already passed.
    return m_sentAt ? *m_sentAt + m_gap : TimePoint{};
}

// The waiting value is cleared first. A drag that ends before its last value was due therefore
// sends the settled value once, without regard to the gap.
std::optional<int> SendPacer::settled(int value, TimePoint now) {
    m_waiting.reset();
    if (value == m_lastSent)
        return std::nullopt;
    return send(value, now);
}

} // namespace quillon
