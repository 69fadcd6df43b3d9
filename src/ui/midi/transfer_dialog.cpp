// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/midi/transfer_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillon {

namespace {
// Each caption's index is also its button id in m_group and its slot in m_options, so option(i),
// the id reported by idClicked and this table always refer to the same choice.
const char* const kOptions[5] = {"All Global, Drum, Combi, Program Data", "All Program Data",
                                 "All Combination Data", "All Global, Drum, Combi, Program, Sequencer Data",
                                 "Sequencer Data"};
} // namespace

// Only subclasses build it. Here only Exit is connected; each subclass connects Start, the option
// group and the handshake timer to its own slots.
TransferDialog::TransferDialog(const QString& heading, const QString& counterCaption, QWidget* parent)
    : QDialog(parent), m_group(new QButtonGroup(this)),
      m_start(new QPushButton(QStringLiteral("Start"), this)),
      m_exit(new QPushButton(QStringLiteral("Exit"), this)), m_progress(new QProgressBar(this)),
      m_counter(new QLabel(QStringLiteral("0"), this)), m_status(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Quillon"));
    m_start->setObjectName(QStringLiteral("SStart"));
    m_exit->setObjectName(QStringLiteral("SSExit"));
    m_counter->setObjectName(QStringLiteral("SSRec"));
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setTextVisible(false);
    m_status->setMinimumWidth(320);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(heading), this));
    // With an exclusive group the five check boxes act like radio buttons: checking one unchecks
    // whichever was checked before.
    m_group->setExclusive(true);
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(kOptions[i]), this);
        box->setObjectName(QStringLiteral("choice%1").arg(i));
        m_group->addButton(box, i);
        m_options[static_cast<std::size_t>(i)] = box;
        layout->addWidget(box);
    }
    // The caption passed in (received or sent bytes) sits left of m_counter, which takes the spare
    // width.
    auto* counter = new QHBoxLayout;
    counter->addWidget(new QLabel(counterCaption, this));
    counter->addWidget(m_counter, 1);
    layout->addLayout(counter);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_exit);
    layout->addLayout(buttons);

    // One shot of 500 ms. A subclass starts it after asking the instrument for a handshake and
    // reads the answer when it fires.
    m_handshake.setSingleShot(true);
    m_handshake.setInterval(500);
    // Qt calls slots in the order they were connected, so this accept runs before any Exit handler
    // a subclass adds in its own constructor.
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace quillon
