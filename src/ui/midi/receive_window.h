// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "ui/app/session_events.h"
#include "ui/midi/transfer_dialog.h"

namespace quillon {

// The receive window: what to fetch, Start (with the 500 ms handshake), the progress of the transfer and
// Exit. The program stays usable while data comes in; leaving drops an unfinished dump.
class ReceiveWindow : public TransferDialog {
    Q_OBJECT
public:
    ReceiveWindow(SessionEvents& events, int preselect, QWidget* parent = nullptr);
    ~ReceiveWindow() override;

    void start();
    QString receivedBytes() const { return m_counter->text(); }

private:
    void refresh();
    void choose(int option);

    SessionEvents& m_events;
    Session& m_session;
    QTimer m_ticks;
};

} // namespace quillon
