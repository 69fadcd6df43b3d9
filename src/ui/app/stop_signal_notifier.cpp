// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/stop_signal_notifier.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/stop_signals.h"

namespace quillon {

StopSignalNotifier::StopSignalNotifier(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_sockets) != 0)
        return; // the signals keep their default action: better than no program
    m_notifier = new QSocketNotifier(m_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignalNotifier::readSignal);
    catchStopSignals(m_sockets[0]);
}

StopSignalNotifier::~StopSignalNotifier() {
    if (m_sockets[0] < 0)
        return;
    releaseStopSignals();
    ::close(m_sockets[0]);
    ::close(m_sockets[1]);
}

void StopSignalNotifier::readSignal() {
    char byte = 0;
    if (::read(m_sockets[1], &byte, 1) == 1)
        emit stopRequested();
}

void closeLikeExit(QPointer<QWidget> window) {
    if (!window)
        return;
    QWidget* inFront = QApplication::activePopupWidget();
    if (!inFront)
        inFront = QApplication::activeModalWidget();
    if (inFront) {
        if (auto* dialog = qobject_cast<QDialog*>(inFront))
            dialog->reject();
        else
            inFront->close();
        // The dialog's event loop returns once this call is over; the window closes on a later pass, by
        // then in the main loop (or in front of the next dialog, which is cancelled the same way).
        QTimer::singleShot(20, window, [window] { closeLikeExit(window); });
        return;
    }
    window->close();
}

} // namespace quillon
