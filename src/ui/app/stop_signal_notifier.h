// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

namespace quillon {

// Brings SIGINT, SIGTERM and SIGHUP into the event loop: the signal handler writes to one end of a socket
// pair and a QSocketNotifier on the other end emits stopRequested() on the UI thread, where it is safe to
// shut down. One per program.
class StopSignalNotifier : public QObject {
    Q_OBJECT
public:
    explicit StopSignalNotifier(QObject* parent = nullptr);
    ~StopSignalNotifier() override;

signals:
    void stopRequested();

private:
    void readSignal();

    int m_sockets[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};

// Closes `window` as File > Exit does. Modal windows in front of it are cancelled first, and the window
// closes only once their event loops have returned, so no code after a dialog's exec() runs on a session
// that has already shut down.
void closeLikeExit(QPointer<QWidget> window);

} // namespace quillon
