// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/midi/pull_window.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillon {

PullWindow::PullWindow(SessionEvents& events, QWidget* parent)
    : QDialog(parent), m_events(events), m_session(events.session()),
      m_interval(new QSlider(Qt::Horizontal, this)), m_intervalText(new QLabel(this)),
      m_start(new QPushButton(QStringLiteral("Start"), this)), m_received(new QLabel(this)),
      m_progress(new QProgressBar(this)) {
    setObjectName(QStringLiteral("PullB"));
    // "Pull Program " and the caption of the current bank's button.
    setWindowTitle(QStringLiteral("Pull Program ") + QChar('A' + m_session.browser().currentBank()));
    m_interval->setObjectName(QStringLiteral("TimeInV"));
    m_interval->setRange(1, 20);
    m_start->setObjectName(QStringLiteral("SSPanel1"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    auto* interval = new QHBoxLayout;
    interval->addWidget(new QLabel(QStringLiteral("Request delay"), this));
    interval->addWidget(m_interval, 1);
    interval->addWidget(m_intervalText);
    layout->addLayout(interval);
    auto* received = new QHBoxLayout;
    received->addWidget(new QLabel(QStringLiteral("Received:"), this));
    received->addWidget(m_received, 1);
    layout->addLayout(received);
    layout->addWidget(m_progress);
    layout->addWidget(m_start, 0, Qt::AlignRight);

    // Single-shot: pullItemWasSelected restarts the timer for each item, so the delay counts from
    // each selection, not on a fixed beat.
    m_request.setSingleShot(true);
    auto applyInterval = [this](int v) {
        // Step v means 10 * v milliseconds, so 1 gives 10 mS and 20 gives 200 mS.
        m_request.setInterval(10 * v);
        m_intervalText->setText(QStringLiteral("%1 mS").arg(10 * v));
    };
    connect(m_interval, &QSlider::valueChanged, this, applyInterval);
    m_interval->setValue(1);
    // The range already clamped the slider to 1 before the connection existed, so setValue(1)
    // emits nothing. The call sets the timer and text directly.
    applyInterval(1);
    connect(&m_request, &QTimer::timeout, this, [this] { m_session.transfers().pullTimerElapsed(); });
    connect(m_start, &QPushButton::clicked, this, [this] {
        // The one button cancels a running pull and starts one otherwise. On cancel, the timer is
        // stopped so a request already waiting does not fire.
        if (m_session.transfers().pulling()) {
            m_session.transfers().cancelPull();
            m_request.stop();
            m_progress->setValue(0);
            m_start->setText(QStringLiteral("Start"));
        } else {
            m_start->setText(QStringLiteral("Cancel"));
            m_session.transfers().startPull();
        }
    });
    connect(&m_events, &SessionEvents::pullItemWasSelected, this, [this] { m_request.start(); });
    connect(&m_events, &SessionEvents::pullAdvanced, this, [this](int counter, const QString& name) {
        m_received->setText(QString::number(counter) + QStringLiteral(" ") + name);
        m_progress->setValue(counter);
    });
    connect(&m_events, &SessionEvents::pullDone, this, [this] {
        m_start->setText(QStringLiteral("Start"));
        m_received->setText(QStringLiteral("Done..."));
        // accept closes the dialog once the pull is done.
        accept();
    });
}

PullWindow::~PullWindow() {
    // Closing ends the pull; the list shows the bank again and the instrument goes back to its item.
    m_request.stop();
    // Cancelling only when a pull runs keeps a closed or finished pull from being cancelled twice.
    if (m_session.transfers().pulling())
        m_session.transfers().cancelPull();
    m_session.browser().chooseBank(m_session.browser().currentBank());
}

} // namespace quillon
