#include "ui/midi/receive_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillon {

namespace {
namespace texts {
const char* const kCaption = "Quillon";
const char* const kOptions[5] = {"All Global, Drum, Combi, Program Data", "All Program Data",
                                 "All Combination Data", "All Global, Drum, Combi, Program, Sequencer Data",
                                 "Sequencer Data"};
const char* const kReceived = "Received Bytes:";
} // namespace texts
} // namespace

ReceiveWindow::ReceiveWindow(SessionEvents& events, int preselect, QWidget* parent)
    : QDialog(parent), m_events(events), m_session(events.session()), m_group(new QButtonGroup(this)),
      m_start(new QPushButton(QStringLiteral("Start"), this)),
      m_exit(new QPushButton(QStringLiteral("Exit"), this)), m_progress(new QProgressBar(this)),
      m_counter(new QLabel(QStringLiteral("0"), this)), m_status(new QLabel(this)) {
    setObjectName(QStringLiteral("MidiRec"));
    setWindowTitle(QString::fromLatin1(texts::kCaption));
    m_start->setObjectName(QStringLiteral("SStart"));
    m_exit->setObjectName(QStringLiteral("SSExit"));
    m_counter->setObjectName(QStringLiteral("SSRec"));
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_status->setObjectName(QStringLiteral("RecStatus"));
    m_status->setMinimumWidth(320);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("<b>Receive from the 01W</b>"), this);
    layout->addWidget(title);
    m_group->setExclusive(true);
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(texts::kOptions[i]), this);
        box->setObjectName(QStringLiteral("Option%1").arg(i));
        m_group->addButton(box, i);
        m_options[static_cast<std::size_t>(i)] = box;
        layout->addWidget(box);
    }
    auto* counter = new QHBoxLayout;
    counter->addWidget(new QLabel(QString::fromLatin1(texts::kReceived), this));
    counter->addWidget(m_counter, 1);
    layout->addLayout(counter);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_exit);
    layout->addLayout(buttons);

    m_handshake.setSingleShot(true);
    m_handshake.setInterval(500);
    connect(&m_handshake, &QTimer::timeout, this, [this] { m_session.handshakeElapsed(); });
    connect(m_group, &QButtonGroup::idClicked, this, &ReceiveWindow::choose);
    connect(m_start, &QPushButton::clicked, this, &ReceiveWindow::start);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_events, &SessionEvents::receiveStateChanged, this, &ReceiveWindow::refresh);

    m_session.openReceiveWindow();
    m_options[0]->setChecked(true);
    const bool was = m_session.suppressEvents;
    m_session.suppressEvents = false;
    choose(std::clamp(preselect, 0, 4));
    m_session.suppressEvents = was;
    refresh();
}

ReceiveWindow::~ReceiveWindow() {
    m_handshake.stop();
    // An unfinished dump is dropped: what is still on its way can never complete.
    m_session.midi().clearPending();
    m_session.closeReceiveWindow();
}

void ReceiveWindow::choose(int option) {
    m_options[static_cast<std::size_t>(option)]->setChecked(true);
    m_session.setReceiveChoice(option);
}

void ReceiveWindow::start() {
    m_session.startReceive();
    m_handshake.start();
}

void ReceiveWindow::refresh() {
    const ReceiveState& r = m_session.receive();
    m_start->setEnabled(r.startEnabled);
    m_progress->setMaximum(std::max(1, r.progressMaximum));
    m_progress->setValue(std::min(r.progress, m_progress->maximum()));
    m_counter->setText(QString::number(r.byteCounter));
    m_status->setText(QString::fromStdString(r.status));
}

} // namespace quillon
