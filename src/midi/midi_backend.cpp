// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/midi_backend.h"

namespace quillon {

// Empty messages and the filtered real-time bytes are dropped before the lock is taken, so they
// never count toward either bound.
void MidiInputQueue::push(Bytes message) {
    if (message.empty() || isFilteredRealtime(message))
        return;
    // The wake handler is copied under the lock and called only after it is released, so a handler
    // that calls back into the queue does not block on the mutex this thread still holds.
    std::function<void()> wake;
    {
        std::lock_guard lock(m_mutex);
        // A message is refused whole when either bound would be passed, and only a count is kept.
        // Example: with 100 bytes of room left, a 200-byte dump is dropped even though far fewer
        // than 20000 messages wait.
        if (m_messages.size() >= kMaxMessages || m_bytes + message.size() > kMaxBytes) {
            ++m_dropped;
            return;
        }
        m_bytes += message.size();
        m_messages.push_back(std::move(message));
        wake = m_wake;
    }
    m_ready.notify_all();
    if (wake)
        wake();
}

void MidiInputQueue::pushError(std::string text) {
    std::function<void()> wake;
    {
        std::lock_guard lock(m_mutex);
        // A port that fails over and over would otherwise pile up the same text without end.
        if (m_errors.size() < 8)
            m_errors.push_back(std::move(text));
        wake = m_wake;
    }
    m_ready.notify_all();
    if (wake)
        wake();
}

std::optional<Bytes> MidiInputQueue::pop() {
    std::lock_guard lock(m_mutex);
    if (m_messages.empty())
        return std::nullopt;
    Bytes m = std::move(m_messages.front());
    m_messages.pop_front();
    // Keeps m_bytes equal to the sum of the queued message sizes, which push() checks against
    // kMaxBytes.
    m_bytes -= m.size();
    return m;
}

std::vector<std::string> MidiInputQueue::takeErrors() {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> errors = std::move(m_errors);
    // A moved-from vector is valid but unspecified; clear() makes it surely empty for the next
    // errors.
    m_errors.clear();
    // The drop note comes after the port errors, and the count restarts, so each loss is reported
    // once.
    if (m_dropped > 0) {
        errors.push_back("Input came faster than it was taken: " + std::to_string(m_dropped) +
                         (m_dropped == 1 ? " message" : " messages") + " dropped");
        m_dropped = 0;
    }
    return errors;
}

std::size_t MidiInputQueue::pendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_messages.size();
}

bool MidiInputQueue::idle() const {
    std::lock_guard lock(m_mutex);
    return m_messages.empty() && m_errors.empty() && m_dropped == 0;
}

bool MidiInputQueue::waitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    // The predicate also covers spurious wake-ups. An error wakes the wait too, and a timeout with
    // nothing pending returns false.
    return m_ready.wait_for(lock, timeout, [this] { return !m_messages.empty() || !m_errors.empty(); });
}

void MidiInputQueue::setWakeHandler(std::function<void()> wake) {
    std::lock_guard lock(m_mutex);
    m_wake = std::move(wake);
}

} // namespace quillon
