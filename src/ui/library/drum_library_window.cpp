// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/drum_library_window.h"

#include <QDataStream>
#include <QFileInfo>
#include <QMenu>

#include "ui/app/file_dialogs.h"
#include "ui/drums/drum_kit_editor.h"
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {

namespace drum_library_texts {
// Load and save share one filter; the new-library dialog passes it through qtFileFilter.
const char* const kLoadTitle = "Load Drum Instrument Library";
const char* const kFilter = "Drum Library  (*.drl)|*.drl|";
const char* const kSaveTitle = "Save Drum Instrument Library";
const char* const kNewTitle = "New Drum Instrument Library";
const char* const kCurrentSound = "Current Sound:";
const char* const kAutoDump = "Auto Dump";
} // namespace drum_library_texts

// The insert title and filter are left empty for this library.
LibraryWindowSetup drumSetup() {
    LibraryWindowSetup setup{"DrLib",
                             drum_library_texts::kLoadTitle,
                             drum_library_texts::kFilter,
                             drum_library_texts::kSaveTitle,
                             drum_library_texts::kFilter,
                             "drl",
                             "",
                             "",
                             false,
                             false};
    // Sorting is set after the braced values, which do not include it, and is turned off here.
    setup.sort = false;
    return setup;
}

} // namespace

DrumLibraryWindow::DrumLibraryWindow(SessionEvents& events, QWidget* parent)
    : LibraryWindow(events, events.session().libraries().drums(), drumSetup(), parent),
      m_librarian(events.session().libraries().drums()), m_keys(new QListWidget(this)),
      m_autoDump(new QCheckBox(QString::fromLatin1(drum_library_texts::kAutoDump), this)) {
    // The default asks for a file name with the library filter and "drl" as extension; an empty
    // result means the user cancelled.
    chooseNewName = [this] {
        return askSaveFileName(this, m_session, QString::fromLatin1(drum_library_texts::kNewTitle), QString(),
                               qtFileFilter(drum_library_texts::kFilter), QStringLiteral("drl"));
    };
    // Rows dragged from the drum kit editor arrive as a byte block whose first value is the drum's
    // position as a qint32.
    libraryModel()->acceptForeignRows(QString::fromLatin1(DrumKitEditor::kDrumMimeType));
    connect(libraryModel(), &LibraryListModel::foreignRowsDropped, this, [this](const QByteArray& data) {
        QDataStream in(data);
        // Starts at -1 so that a block too short to hold a position stays out of range and is
        // ignored.
        qint32 position = -1;
        in >> position;
        // The position comes from outside the window, so it is checked against kDrumsPerKit before
        // the librarian adds that drum.
        if (position >= 0 && position < kDrumsPerKit)
            m_librarian.addDrum(position);
    });

    auto* caption = new QLabel(QString::fromLatin1(drum_library_texts::kCurrentSound), centralWidget());
    m_keys->setObjectName(QStringLiteral("CurrentSound"));
    m_autoDump->setObjectName(QStringLiteral("AutoDump"));
    bankSide()->addWidget(caption);
    // The Current Sound list takes the stretch, with its caption above and Auto Dump below.
    bankSide()->addWidget(m_keys, 1);
    bankSide()->addWidget(m_autoDump);

    m_timer.setInterval(kStepMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &DrumLibraryWindow::step);

    // The window registers for kit changes before the first fill, so later changes refill the
    // list; the destructor removes it again.
    m_session.drumKits().addObserver(this);
    finishSetup();
    // The first fill, then the first sound is chosen so cellClicked has a key.
    drumsChanged();
    m_keys->setCurrentRow(0);
    // The recent entries are rebuilt each time the File menu opens, and once now so they show from
    // the start.
    connect(fileMenu(), &QMenu::aboutToShow, this, &DrumLibraryWindow::refreshRecentMenu);
    refreshRecentMenu();
    resize(980, 520);
}

DrumLibraryWindow::~DrumLibraryWindow() {
    m_session.drumKits().removeObserver(this);
}

void DrumLibraryWindow::drumsChanged() {
    // The current row is kept across the refill; -1 (no row) is taken as 0.
    const int row = std::max(m_keys->currentRow(), 0);
    const std::vector<std::string> lines = m_session.drumKits().drumList();
    // The list is rebuilt only when the number of sounds changes; otherwise the texts are replaced
    // in place so the selection stays.
    if (m_keys->count() != static_cast<int>(lines.size())) {
        m_keys->clear();
        for (const std::string& line : lines)
            m_keys->addItem(nameToText(line));
    } else {
        for (std::size_t i = 0; i < lines.size(); ++i)
            m_keys->item(static_cast<int>(i))->setText(nameToText(lines[i]));
    }
    // Clamped to the new length: row 7 with 4 sounds becomes 3; with no sounds, count - 1 is -1
    // and the selection is cleared.
    m_keys->setCurrentRow(std::min(row, m_keys->count() - 1));
    // The drum sounds' names may have changed with the card names; rows, current row and marks stay.
    libraryModel()->refreshTexts();
}

void DrumLibraryWindow::hideEvent(QHideEvent* event) {
    // A Dump left running would go on editing a kit nobody looks at, even after a switch of mode.
    m_timer.stop();
    // The timer stops first, so no step can run after the dump is cancelled.
    m_librarian.cancelDump();
    LibraryWindow::hideEvent(event);
}

void DrumLibraryWindow::refreshRecentMenu() {
    // The previous recent entries, separator included, leave the menu; deleteLater is used because
    // a recent entry's own triggered handler calls this.
    for (QAction* a : m_recentActions) {
        fileMenu()->removeAction(a);
        a->deleteLater();
    }
    m_recentActions.clear();
    const auto& paths = m_librarian.recent().paths();
    // At most kRecentShown entries, preceded by a separator only when at least one path exists;
    // the label gives each entry the digit mnemonic i + 1.
    for (std::size_t i = 0; i < paths.size() && i < DrumLibrarian::kRecentShown; ++i) {
        if (i == 0)
            m_recentActions << fileMenu()->addSeparator();
        const QString path = QString::fromStdString(paths[i]);
        QAction* a = fileMenu()->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
        a->setObjectName(QStringLiteral("mnuRecent(%1)").arg(i));
        // The path is captured by value so the action stays valid after the recent list changes.
        connect(a, &QAction::triggered, this, [this, path] {
            // The user may cancel when asked to save the current library, and then nothing loads.
            if (!savePrompt())
                return;
            m_librarian.loadRecent(path.toStdString());
            refreshRecentMenu();
        });
        m_recentActions << a;
    }
}

void DrumLibraryWindow::newLibrary() {
    if (!savePrompt())
        return;
    // The new library's file is chosen only after the save prompt has passed, and a cancelled
    // choice leaves the library as it was.
    const QString path = chooseNewName();
    if (path.isEmpty())
        return;
    m_librarian.newLibrary(path.toStdString());
}

void DrumLibraryWindow::cellClicked(LibraryGrid grid, std::size_t position, LibraryColumnKind kind) {
    const int key = m_keys->currentRow();
    // Only the library grid reacts, and only while a sound is chosen under Current Sound.
    if (grid != LibraryGrid::Library || key < 0)
        return;
    // Dump, or an audition while Auto Dump is checked, starts a stepped dump; the flag tells the
    // librarian it came from an audition. The timer runs only if the dump started.
    if (kind == LibraryColumnKind::Dump || (kind == LibraryColumnKind::Audition && m_autoDump->isChecked())) {
        if (m_librarian.startDump(position, key, kind == LibraryColumnKind::Audition))
            m_timer.start();
    } else if (kind == LibraryColumnKind::Audition) {
        // A plain audition plays the chosen sound without changing the kit; other column kinds do
        // nothing, and the base class is not called.
        m_librarian.play(key);
    }
}

void DrumLibraryWindow::step() {
    // The timer stops once dumpStep reports that no steps are left.
    if (!m_librarian.dumpStep())
        m_timer.stop();
}

} // namespace quillon
