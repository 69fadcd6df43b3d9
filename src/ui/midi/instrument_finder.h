// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <thread>

#include "midi/instrument_search.h"

namespace quillon {

class Session;

// Runs the search for the 01W on a thread of its own, so that the windows go on answering during its
// wait, and connects to the one 01W it finds. The session's ports are closed while the search asks every
// port, and opened again as they were when it finds no single 01W.
class InstrumentFinder : public QObject {
    Q_OBJECT
public:
    explicit InstrumentFinder(Session& session, QObject* parent = nullptr);
    ~InstrumentFinder() override;

    // False, and nothing happens, while a search runs or when there is no port to search.
    bool start();
    bool running() const { return m_running; }
    const SearchResult& result() const { return m_result; }

signals:
    void finished();

private:
    void done(SearchResult result);

    Session& m_session;
    std::thread m_thread;
    bool m_running = false;
    bool m_reopen = false;
    SearchResult m_result;
};

} // namespace quillon
