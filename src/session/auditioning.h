// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>

#include "generate/audition_throttle.h"
#include "model/records.h"

namespace quillon {

class InstrumentLink;

class AuditioningObserver {
public:
    virtual ~AuditioningObserver() = default;
    // A dump waits for the wire; sendDue() should run at `due`.
    virtual void auditionWaiting(AuditionThrottle::TimePoint /*due*/) {}
};

// The one sender of what a selection sends: the Genetics lists, the bank lists and the libraries. A user
// clicking or arrowing through entries asks for more dumps than the MIDI wire carries; none of them queue:
// while one is still going out, the newest waits and replaces the one waiting before it, so the instrument
// always ends on the entry the user sees.
class Auditioning {
public:
    using Clock = AuditionThrottle::Clock;
    using TimePoint = AuditionThrottle::TimePoint;

    explicit Auditioning(InstrumentLink& instrument) : m_instrument(instrument) {}
    void setObserver(AuditioningObserver* observer) { m_observer = observer ? observer : &m_none; }

    // A dump for the instrument's edit buffer: sent at once when the wire is free, else it waits.
    void send(Bytes message, TimePoint now = Clock::now());
    // The waiting dump, once the wire is free at `now`.
    void sendDue(TimePoint now = Clock::now());
    std::optional<TimePoint> dueAt() const { return m_throttle.dueAt(); }

private:
    InstrumentLink& m_instrument;
    AuditioningObserver m_none;
    AuditioningObserver* m_observer = &m_none;
    AuditionThrottle m_throttle;
};

} // namespace quillon
