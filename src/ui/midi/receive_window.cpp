// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/midi/receive_window.h"

namespace quillon {

ReceiveWindow::ReceiveWindow(SessionEvents& events, int preselect, QWidget* parent)
    : TransferDialog(QStringLiteral("Receive from the 01W"), QStringLiteral("Received Bytes:"), parent),
      m_events(events), m_session(events.session()) {
    setObjectName(QStringLiteral("MidiRec"));
    m_status->setObjectName(QStringLiteral("RecStatus"));
    // The handshake timer only forwards its timeout; the transfers decide what happens next.
    connect(&m_handshake, &QTimer::timeout, this, [this] { m_session.transfers().handshakeElapsed(); });
    connect(m_group, &QButtonGroup::idClicked, this, &ReceiveWindow::choose);
    connect(m_start, &QPushButton::clicked, this, &ReceiveWindow::start);
    connect(&m_events, &SessionEvents::receiveStateChanged, this, &ReceiveWindow::refresh);
    // While a dump is on its way the counter and the bar move on their own (the estimate runs on time).
    m_ticks.setInterval(100);
    connect(&m_ticks, &QTimer::timeout, this, &ReceiveWindow::refresh);

    // The receive window is opened in the transfers before the choice and the first refresh touch
    // its state; the destructor closes it again.
    m_session.transfers().openReceiveWindow();
    m_options[0]->setChecked(true);
    // The preselection is clamped to the five options, so 7 chooses option 4 and -2 chooses option
    // 0.
    choose(std::clamp(preselect, 0, 4));
    refresh();
}

ReceiveWindow::~ReceiveWindow() {
    m_ticks.stop();
    m_handshake.stop();
    // An unfinished dump is dropped: what is still on its way can never complete.
    m_session.midi().clearPending();
    m_session.transfers().closeReceiveWindow();
}

void ReceiveWindow::choose(int option) {
    m_options[static_cast<std::size_t>(option)]->setChecked(true);
    m_session.transfers().setReceiveChoice(option);
}

void ReceiveWindow::start() {
    m_session.transfers().startReceive();
    // The handshake timer starts only after the receive has been started.
    m_handshake.start();
}

void ReceiveWindow::refresh() {
    const ReceiveState& r = m_session.transfers().receive();
    const ReceiveView view = m_session.transfers().receiveView();
    m_start->setEnabled(r.startEnabled);
    // The maximum is at least 1 because a zero maximum with zero minimum turns a QProgressBar into
    // a busy indicator. The value is then clamped to the maximum.
    m_progress->setMaximum(std::max(1, view.maximum));
    m_progress->setValue(std::min(view.value, m_progress->maximum()));
    m_counter->setText(QString::number(view.bytes));
    m_status->setText(QString::fromStdString(r.status));
    // The ticks run only while askedAt is set. isActive prevents a restart on every refresh, which
    // would keep pushing the next tick back.
    if (r.askedAt && !m_ticks.isActive())
        m_ticks.start();
    else if (!r.askedAt)
        m_ticks.stop();
}

} // namespace quillon
