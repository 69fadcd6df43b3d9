// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "midi/send_pacer.h"

namespace quillon {

// Sends the values a control is moved through at the pace of the MIDI wire: what comes before the wire
// is free waits, a newer value replaces it, and the one still waiting goes out as soon as the wire is free.
class PacedSender : public QObject {
    Q_OBJECT
public:
    explicit PacedSender(QObject* parent = nullptr);

    // A new edit starts at `value`, which the instrument has; `send` runs for each value to be sent.
    void start(int value, std::function<void(int)> send);
    // The control moves on to `value`: sent now, or when the wire is free.
    void moved(int value);
    // The control came to rest at `value`: sent now unless the instrument has it.
    void settled(int value);
    // Sends the value that waited for the wire, if the wire is free by now (the pacing timer's work).
    void sendWaiting();
    // The value the instrument will have once nothing waits.
    int latest() const { return m_latest; }

    // The clock the pacing reads (tests set their own).
    void setClock(std::function<SendPacer::TimePoint()> clock) { m_clock = std::move(clock); }

private:
    void send(std::optional<int> value);

    SendPacer m_pacer;
    std::function<void(int)> m_send;
    std::function<SendPacer::TimePoint()> m_clock = [] { return SendPacer::Clock::now(); };
    QTimer m_waitTimer;
    int m_latest = 0;
};

} // namespace quillon
