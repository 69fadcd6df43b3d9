// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/perform/program_select_window.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "perform/song_setup.h"
#include "session/bank_browser.h"
#include "ui/widgets/column_list.h"
#include "ui/widgets/list_choice.h"
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {
namespace program_select_texts {
const char* const kCaption = "Program Select Chn: ";
const char* const kListTip = "Program ";
const char* const kExit = "Exit";
const char* const kBankCaptions[2] = {"A", "B"};
} // namespace program_select_texts
// This style marks the bank button of the bank now shown. The other button's style sheet is
// cleared.
const char* const kChosenBank = "color: #1d5fbf; font-weight: bold;";
} // namespace

ProgramSelectWindow::ProgramSelectWindow(SessionEvents& events, QWidget* parent)
    : QDialog(parent), m_session(events.session()), m_channels(new QListWidget(this)),
      m_programs(new QListWidget(this)),
      m_exit(new QPushButton(QString::fromLatin1(program_select_texts::kExit), this)) {
    setObjectName(QStringLiteral("SeqSel"));
    m_channels->setObjectName(QStringLiteral("ChnList"));
    m_programs->setObjectName(QStringLiteral("PrgList"));
    // Adjust lays the items out again when the list is resized, which the multi-column view below
    // relies on.
    m_programs->setResizeMode(QListView::Adjust);
    m_channels->setMinimumWidth(230);
    m_exit->setObjectName(QStringLiteral("ExitCom"));
    auto* bankRow = new QHBoxLayout;
    // The two bank buttons only change which bank is listed. A program is sent only when a row is
    // chosen in the list.
    for (int b = 0; b < 2; ++b) {
        auto* button = new QPushButton(QString::fromLatin1(program_select_texts::kBankCaptions[b]), this);
        button->setObjectName(QStringLiteral("BankCom(%1)").arg(b));
        button->setMaximumWidth(40);
        bankRow->addWidget(button);
        m_banks[static_cast<std::size_t>(b)] = button;
        connect(button, &QPushButton::clicked, this, [this, b] { showBank(b); });
    }
    bankRow->addStretch();
    bankRow->addWidget(m_exit);
    auto* right = new QVBoxLayout;
    right->addLayout(bankRow);
    right->addWidget(m_programs, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_channels);
    layout->addLayout(right, 1);

    connect(m_channels, &QListWidget::currentRowChanged, this, [this](int row) {
        // m_filling is set while the lists are filled from code, so their row changes are not sent
        // back to the session. A row of -1 arrives when the list is cleared.
        if (m_filling || row < 0)
            return;
        m_session.songSetup().setCurrentChannel(row);
        showChannel(row);
    });
    new ListChoice(m_programs, [this](int row) {
        // The channel's program is sent from the bank shown now, so choosing row 37 with bank B
        // shown sends bank 1, program 37.
        if (!m_filling)
            m_session.songSetup().sendChannelProgram(m_session.songSetup().currentChannel(), m_bank, row);
    });
    // Exit only hides the dialog. The same window is shown again later and refreshed by showEvent.
    connect(m_exit, &QPushButton::clicked, this, &QWidget::hide);
    connect(&events, &SessionEvents::songSetupWasChanged, this, [this] {
        // While the dialog is hidden, song changes are skipped, because showEvent refreshes
        // everything when it next appears.
        if (isVisible())
            refreshChannelEntries();
    });
}

void ProgramSelectWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    refresh();
}

void ProgramSelectWindow::refresh() {
    // The entries are filled before the bank is chosen. showChannel then picks the bank from the
    // current channel's stored program.
    refreshChannelEntries();
    showChannel(m_session.songSetup().currentChannel());
}

void ProgramSelectWindow::refreshChannelEntries() {
    const SongSetupControls& song = m_session.songSetup();
    m_filling = true;
    // Items are rebuilt only when the count is wrong. Otherwise their texts are updated in place.
    if (m_channels->count() != kSongChannels) {
        m_channels->clear();
        for (int ch = 0; ch < kSongChannels; ++ch)
            m_channels->addItem(QString());
    }
    for (int ch = 0; ch < kSongChannels; ++ch)
        m_channels->item(ch)->setText(nameToText(song.channelEntry(ch)));
    // Selecting the row here does not set the channel again, because m_filling is still true.
    m_channels->setCurrentRow(song.currentChannel());
    m_filling = false;
    setWindowTitle(QString::fromLatin1(program_select_texts::kCaption) +
                   QString::number(song.currentChannel() + 1));
}

void ProgramSelectWindow::showChannel(int channel) {
    // A stored program holds the bank in its hundreds and the program number in the remainder.
    // Program 137 shows bank 1 (B).
    const int program = m_session.songSetup().setup().programs[static_cast<std::size_t>(channel)];
    setWindowTitle(QString::fromLatin1(program_select_texts::kCaption) + QString::number(channel + 1));
    showBank(program / 100);
}

void ProgramSelectWindow::showBank(int bank) {
    // m_bank is set first, because a choice from the list uses it as the bank to send.
    m_bank = bank;
    for (int b = 0; b < 2; ++b)
        m_banks[static_cast<std::size_t>(b)]->setStyleSheet(b == bank ? QString::fromLatin1(kChosenBank)
                                                                      : QString());
    // Clearing and refilling the list fires row changes, which m_filling keeps from sending
    // programs.
    m_filling = true;
    m_programs->clear();
    std::vector<std::string> names;
    for (const ProgramRecord& p : m_session.model().programs[static_cast<std::size_t>(bank)])
        names.push_back(recordName(p));
    for (const std::string& line : bankListLines(names))
        m_programs->addItem(nameToText(line));
    // All hundred in view: five columns of twenty.
    showAllInColumns(m_programs, 5);
    m_programs->setToolTip(QString::fromLatin1(program_select_texts::kListTip) +
                           QString::fromLatin1(program_select_texts::kBankCaptions[bank]));
    // The channel's own bank shows its program chosen, whichever way the user came back to it.
    const SongSetupControls& song = m_session.songSetup();
    const int program = song.setup().programs[static_cast<std::size_t>(song.currentChannel())];
    // The row is selected only when the shown bank is the channel's own. With program 37 stored
    // and bank B shown, nothing is selected.
    m_programs->setCurrentRow(program / 100 == bank ? program % 100 : -1);
    if (m_programs->currentItem())
        m_programs->scrollToItem(m_programs->currentItem());
    m_filling = false;
}

} // namespace quillon
