// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/midi/instrument_finder.h"

#include <QMetaObject>

#include "session/instrument_link.h"
#include "session/session.h"

namespace quillon {

InstrumentFinder::InstrumentFinder(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

// The worker captures this, so the destructor waits for it before the object goes.
InstrumentFinder::~InstrumentFinder() {
    if (m_thread.joinable())
        m_thread.join();
}

bool InstrumentFinder::start() {
    if (m_running || !hasSearchablePorts(m_session.catalog()))
        return false;
    // Assigning to a std::thread that is still joinable calls std::terminate, so any earlier
    // thread is joined first.
    if (m_thread.joinable())
        m_thread.join();
    m_running = true;
    MidiIo& midi = m_session.midi();
    // Remembers whether either port was open, so done can reopen them when no instrument is
    // chosen.
    m_reopen = midi.sysexInOpen() || midi.outOpen();
    midi.closePorts();
    m_thread = std::thread([this, &catalog = m_session.catalog()] {
        SearchResult result = searchInstrument(catalog);
        // The result is posted back to the object's thread, so done and everything it touches run
        // there, not on the worker.
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result)]() mutable { done(std::move(result)); },
            Qt::QueuedConnection);
    });
    return true;
}

void InstrumentFinder::done(SearchResult result) {
    // Posting the result is the worker's last step, so this join returns quickly.
    m_thread.join();
    m_running = false;
    m_result = std::move(result);
    if (const FoundInstrument* found = m_result.chosen())
        m_session.instrument().connectTo(*found);
    else if (m_reopen)
        m_session.midi().openPorts();
    m_session.setStatus(searchSummary(m_result));
    emit finished();
}

} // namespace quillon
