// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/midi/write_window.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "session/exports.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/name_text.h"

namespace quillon {

// The constructor reads the name box and the current bank and number from the session's browser.
// It writes them back only in write().
WriteWindow::WriteWindow(SessionEvents& events, QWidget* parent)
    : QDialog(parent), m_events(events), m_session(events.session()), m_list(new QListWidget(this)),
      m_name(new QLineEdit(this)), m_target(new QLabel(this)),
      m_cubase(new QCheckBox(QStringLiteral("Update Cubase Script"), this)) {
    setObjectName(QStringLiteral("writec"));
    m_list->setObjectName(QStringLiteral("places"));
    m_target->setObjectName(QStringLiteral("target"));
    m_name->setToolTip(QStringLiteral("Rename"));
    // The box takes the 10 characters a name keeps, so what it shows is what is stored.
    makeNameBox(m_name, static_cast<int>(kNameSize),
                [this] { return nameToText(m_session.browser().nameBox()); });
    m_cubase->setObjectName(QStringLiteral("cubaseScript"));
    // Kept for the run: the script follows every write while it is on.
    m_cubase->setChecked(m_session.exports().updateScriptAfterWrite);
    connect(m_cubase, &QCheckBox::toggled, this,
            [this](bool on) { m_session.exports().updateScriptAfterWrite = on; });
    // If that family is missing, the TypeWriter hint still picks a fixed-width font, so list
    // columns and name characters line up.
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::TypeWriter);
    m_list->setFont(mono);
    m_name->setFont(mono);
    // The width is kNameSize + 1 advances of 'W' plus 16 px. With a 10-character name that is 11
    // glyph widths, so a full name still leaves room for the cursor and frame.
    m_name->setMinimumWidth(
        QFontMetrics(mono).horizontalAdvance(QString(static_cast<int>(kNameSize) + 1, QLatin1Char('W'))) +
        16);

    auto* layout = new QVBoxLayout(this);
    auto* banks = new QHBoxLayout;
    // Four checkable, auto-exclusive buttons for banks A to D. chooseBank() also sets their
    // checked state itself, so a bank chosen from code shows the same way as a click.
    for (int b = 0; b < 4; ++b) {
        auto* button = new QPushButton(QString(QChar('A' + b)), this);
        button->setObjectName(QStringLiteral("SSbnk(%1)").arg(b));
        button->setToolTip(QStringLiteral("Bank"));
        button->setCheckable(true);
        button->setAutoExclusive(true);
        connect(button, &QPushButton::clicked, this, [this, b] { chooseBank(b); });
        m_banks[static_cast<std::size_t>(b)] = button;
        banks->addWidget(button);
    }
    banks->addStretch();
    banks->addWidget(m_name);
    layout->addLayout(banks);
    layout->addWidget(new QLabel(QStringLiteral("Select New Location:"), this));
    layout->addWidget(m_list, 1);
    layout->addWidget(m_target);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cubase);
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* write = new QPushButton(QStringLiteral("Write"), this);
    write->setObjectName(QStringLiteral("write"));
    write->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(write);
    layout->addLayout(buttons);
    resize(420, 520);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(write, &QPushButton::clicked, this, &WriteWindow::write);
    // Clearing the list moves the current row to -1, which is skipped here. The letter comes from
    // m_bank, which chooseBank() sets before refilling, so the label names the new bank.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_target->setText(QStringLiteral("  >>> ") + QChar('A' + m_bank) + QStringLiteral(": ") +
                              m_list->item(row)->text());
    });
    // The title uses nameToText of the stored name. The box gets nameForBox of it, so the two can
    // differ in form.
    const QString name = nameToText(m_session.browser().nameBox());
    m_name->setText(nameForBox(m_session.browser().nameBox()));
    setWindowTitle(QStringLiteral("Write ") + name);
    // This comes last, after the row signal is connected, so its setCurrentRow already fills the
    // target label.
    chooseBank(m_session.browser().currentBank());
}

void WriteWindow::chooseBank(int bank) {
    // Out-of-range banks are clamped to 0..3. For example, 5 selects D and -1 selects A.
    m_bank = std::clamp(bank, 0, 3);
    for (int b = 0; b < 4; ++b) {
        m_banks[static_cast<std::size_t>(b)]->setChecked(b == m_bank);
        // Besides the check state, red text marks the chosen bank.
        m_banks[static_cast<std::size_t>(b)]->setStyleSheet(b == m_bank ? QStringLiteral("color: red;")
                                                                        : QString());
    }
    m_list->clear();
    for (const std::string& line : bankListLines(m_session.browser().bankNames(m_bank)))
        m_list->addItem(nameToText(line));
    // The same program number stays selected when switching banks, and the list scrolls so that
    // row sits at the top.
    m_list->setCurrentRow(m_session.browser().currentNumber());
    m_list->scrollToItem(m_list->currentItem(), QAbstractItemView::PositionAtTop);
}

void WriteWindow::write() {
    // The typed name is put back into the browser's name box before the write to memory is asked
    // for.
    m_session.browser().setNameBox(textToName(m_name->text()));
    // With no row selected (-1) the write goes to place 0 of the bank.
    m_session.transfers().writeToMemory(m_bank, std::max(0, m_list->currentRow()));
    // afterWrite() may give no result. A message appears only when there is a result and its
    // script was not written.
    if (const auto script = m_session.exports().afterWrite(); script && !script->written)
        messageBox(this, QString::fromStdString(script->message));
    accept();
}

} // namespace quillon
