#include "midi/midi_backend.h"

namespace quillon {

void MidiInputQueue::push(Bytes message) {
    if (message.empty() || isFilteredRealtime(message))
        return;
    std::function<void()> wake;
    {
        std::lock_guard lock(m_mutex);
        m_messages.push_back(std::move(message));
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
    return m;
}

std::size_t MidiInputQueue::pendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_messages.size();
}

bool MidiInputQueue::waitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    return m_ready.wait_for(lock, timeout, [this] { return !m_messages.empty(); });
}

void MidiInputQueue::setWakeHandler(std::function<void()> wake) {
    std::lock_guard lock(m_mutex);
    m_wake = std::move(wake);
}

} // namespace quillon
