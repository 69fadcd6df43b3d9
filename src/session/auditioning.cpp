// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/auditioning.h"

#include "session/instrument_link.h"

namespace quillon {

void Auditioning::send(Bytes message, TimePoint now) {
    // With no one to send a waiting dump later (the command-line tool, a session driven by a program),
    // nothing may wait: every dump goes at once, as the caller paces itself.
    if (m_observer == &m_none) {
        m_instrument.sendSysex(message);
        return;
    }
    if (auto out = m_throttle.select(std::move(message), now))
        m_instrument.sendSysex(*out);
    else if (const auto due = m_throttle.dueAt())
        m_observer->auditionWaiting(*due);
}

void Auditioning::sendDue(TimePoint now) {
    if (auto out = m_throttle.due(now))
        m_instrument.sendSysex(*out);
    if (const auto due = m_throttle.dueAt())
        m_observer->auditionWaiting(*due);
}

} // namespace quillon
