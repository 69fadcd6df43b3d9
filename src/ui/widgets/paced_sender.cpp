// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/paced_sender.h"

#include <algorithm>

namespace quillon {

PacedSender::PacedSender(QObject* parent) : QObject(parent) {
    m_waitTimer.setSingleShot(true);
    m_waitTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_waitTimer, &QTimer::timeout, this, &PacedSender::sendWaiting);
}

void PacedSender::start(int value, std::function<void(int)> send) {
    // A wait left from the previous edit must not fire into the new callback.
    m_waitTimer.stop();
    m_send = std::move(send);
    m_pacer.start(value);
    m_latest = value;
}

void PacedSender::moved(int value) {
    m_latest = value;
    send(m_pacer.dragged(value, m_clock()));
}

void PacedSender::settled(int value) {
    // The settled value goes to the pacer now, so a pending wait is dropped first.
    m_waitTimer.stop();
    m_latest = value;
    send(m_pacer.settled(value, m_clock()));
}

void PacedSender::sendWaiting() {
    send(m_pacer.due(m_clock()));
}

void PacedSender::send(std::optional<int> value) {
    if (value && m_send)
        m_send(*value);
    if (const auto at = m_pacer.dueAt()) {
        // Rounded up so the timer never fires before the due time: 2.3 ms left waits 3 ms, a time
        // already past waits 0.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*at - m_clock());
        m_waitTimer.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0)));
    }
}

} // namespace quillon
