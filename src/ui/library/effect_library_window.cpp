// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/effect_library_window.h"

#include <QEvent>

#include "session/effects_editing.h"
#include "ui/library/file_list_window.h"
#include "ui/library/file_search_window.h"
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {

namespace effect_library_texts {
// Load and save share one filter; the insert dialog only opens all-data files.
const char* const kLoadTitle = "Load Ai2 Effect Library";
const char* const kFilter = "Effect Library  (*.kfx)|*.kfx|";
const char* const kSaveTitle = "Save Ai2 Effect Library";
const char* const kInsertTitle = "Load File";
const char* const kInsertFilter = "01w All Data File  (*.01w)|*.01w|";
const char* const kInsertTip = "Insert FX from File";
// Tooltips indexed by bank letter, four for program banks and four for combination banks.
const char* const kProgramTips[] = {"Prog Bank A", "Prog Bank B", "Prog Bank C", "Prog Bank D"};
const char* const kCombiTips[] = {"Combi Bank A", "Combi Bank B", "Combi Bank C", "Combi Bank D"};
// The placement label shows this text until an entry is clicked.
const char* const kFirstPlacement = "SERIAL";
const char* const kAllDataSearch = "*.01w 01W All Data File";
} // namespace effect_library_texts

const LibraryWindowSetup kEffectSetup{"Lib_FX",
                                      effect_library_texts::kLoadTitle,
                                      effect_library_texts::kFilter,
                                      effect_library_texts::kSaveTitle,
                                      effect_library_texts::kFilter,
                                      "kfx",
                                      effect_library_texts::kInsertTitle,
                                      effect_library_texts::kInsertFilter,
                                      true,
                                      false};

} // namespace

EffectLibraryWindow::EffectLibraryWindow(SessionEvents& events, QWidget* parent)
    : LibraryWindow(events, events.session().libraries().effects(), kEffectSetup, parent),
      m_librarian(events.session().libraries().effects()) {
    // Eight bank buttons: b below kFirstCombiBank is a program bank, and letter is its place
    // within its group. With kFirstCombiBank of 4, b = 6 is combination bank C, named "BcCom(2)".
    for (int b = 0; b < 8; ++b) {
        const bool program = b < EffectLibrarian::kFirstCombiBank;
        const int letter = b % EffectLibrarian::kFirstCombiBank;
        // A group caption goes in front of the first button of each group.
        if (letter == 0)
            bankButtons()->addWidget(
                new QLabel(program ? QStringLiteral("Prog") : QStringLiteral("Combi"), centralWidget()));
        QPushButton* button =
            addBankButton(QString(QChar('A' + letter)),
                          (program ? QStringLiteral("BnCom(%1)") : QStringLiteral("BcCom(%1)")).arg(letter),
                          QString::fromLatin1(program ? effect_library_texts::kProgramTips[letter]
                                                      : effect_library_texts::kCombiTips[letter]));
        // letter indexes the four-entry tip and button arrays, so it has to stay below four.
        button->setFixedWidth(26);
        // showBank gets the running index b from 0 to 7, not the letter.
        connect(button, &QPushButton::clicked, this, [this, b] { showBank(b); });
        (program ? m_programButtons : m_combiButtons)[static_cast<std::size_t>(letter)] = button;
    }
    // File asks for a file and inserts its effects beside the library; an empty path means the
    // dialog was cancelled.
    QPushButton* file = addBankButton(QStringLiteral("File"), QStringLiteral("BfCom(0)"),
                                      QString::fromLatin1(effect_library_texts::kInsertTip));
    connect(file, &QPushButton::clicked, this, [this] {
        if (const QString path = chooseInsertName(); !path.isEmpty())
            insertFile(path);
    });
    // Find opens the search window, created on first use and then reused.
    m_searchButton = addBankButton(QStringLiteral("Find"), QStringLiteral("BfCom(1)"),
                                   QString::fromLatin1(effect_library_texts::kInsertTip));
    connect(m_searchButton, &QPushButton::clicked, this, [this] {
        fileSearch()->show();
        fileSearch()->raise();
    });

    // Three labels: effect 1, effect 2 and placement; the placement label gets no stretch, the
    // other two share the width.
    auto* labels = new QHBoxLayout;
    for (std::size_t i = 0; i < m_effectLabels.size(); ++i) {
        auto* label = new QLabel(centralWidget());
        label->setObjectName(QStringLiteral("fxLabel(%1)").arg(i));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setToolTip(QStringLiteral("Double click: Effects Editor"));
        // The window filters the labels' events to catch double clicks, see eventFilter.
        label->installEventFilter(this);
        labels->addWidget(label, i == 2 ? 0 : 1);
        m_effectLabels[i] = label;
    }
    m_effectLabels[2]->setText(QString::fromLatin1(effect_library_texts::kFirstPlacement));
    // The labels' row goes at index 1 of the bank side.
    bankSide()->insertLayout(1, labels);
    finishSetup();
    resize(980, 520);
}

void EffectLibraryWindow::addLoadCommands(QMenu* file) {
    // The file list's Load replaces the library through loadLibraryFile as a normal load.
    connect(addItem(file, QStringLiteral("mnuEffectFileList"), QStringLiteral("01W File List")),
            &QAction::triggered, this, [this] {
                // Showing the list replaces nothing; its Load asks before it does.
                fileList()->show();
                fileList()->raise();
            });
}

FileListWindow* EffectLibraryWindow::fileList() {
    // Created on first use and parented to this window, so it lives as long as the window.
    if (!m_fileList)
        m_fileList = new FileListWindow(
            m_librarian.recent(),
            [this](const QString& path) { return loadLibraryFile(path, LibrarySource::Load); },
            {QStringLiteral("*.kfx AI2 Effects File")}, this);
    return m_fileList;
}

FileSearchWindow* EffectLibraryWindow::fileSearch() {
    if (!m_fileSearch)
        m_fileSearch = new FileSearchWindow(
            {QString::fromLatin1(effect_library_texts::kAllDataSearch)},
            [this](const QStringList& paths) {
                // Only the first chosen file is inserted, and an empty choice does nothing.
                if (!paths.isEmpty())
                    insertFile(paths.front());
            },
            this);
    return m_fileSearch;
}

void EffectLibraryWindow::cellClicked(LibraryGrid grid, std::size_t position, LibraryColumnKind kind) {
    // The labels are updated before the base class handles the click; if fewer than three names
    // come back, the remaining labels keep their earlier text.
    const auto names = m_librarian.effectTexts(grid, position);
    for (std::size_t i = 0; i < names.size() && i < m_effectLabels.size(); ++i)
        m_effectLabels[i]->setText(nameToText(names[i]));
    LibraryWindow::cellClicked(grid, position, kind);
    // effectsSent follows only a Send, after the base class has carried it out.
    if (kind == LibraryColumnKind::Send)
        emit effectsSent();
}

bool EffectLibraryWindow::eventFilter(QObject* watched, QEvent* event) {
    // A double click on any of the three labels is consumed here; all other events go to the base
    // class.
    if (event->type() == QEvent::MouseButtonDblClick &&
        std::find(m_effectLabels.begin(), m_effectLabels.end(), watched) != m_effectLabels.end()) {
        emit effectsEditorRequested();
        return true;
    }
    return LibraryWindow::eventFilter(watched, event);
}

} // namespace quillon
