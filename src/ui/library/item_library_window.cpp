// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/item_library_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMenuBar>

#include "ui/library/file_list_window.h"
#include "ui/library/library_file_browser.h"
#include "ui/midi/write_window.h"

namespace quillon {

namespace {
// Indexed by bank number 0 to 3: each text is the tooltip of a bank button and the text of the
// matching Load From Bank item, so both loops of four read it with the same index.
const char* const kBankTips[] = {"Bank A", "Bank B", "Bank C", "Bank D"};
} // namespace

ItemLibraryWindow::ItemLibraryWindow(SessionEvents& events, Librarian& librarian,
                                     const LibraryWindowSetup& setup, Kind kind, QWidget* parent)
    : LibraryWindow(events, librarian, setup, parent), m_kind(std::move(kind)) {
    // The dialog runs modally through exec, so cellClicked goes on only after it closes; tests can
    // replace this member before any click.
    openWriteDialog = [this] {
        WriteWindow write(m_events, this);
        write.exec();
    };
    // For b from 0 to 3 the label is 'A' plus b (0 gives A, 3 gives D) and the object name is
    // BnCom(b); the lambda captures b by value, so each button shows its own bank.
    for (int b = 0; b < 4; ++b) {
        QPushButton* button = addBankButton(QString(QChar('A' + b)), QStringLiteral("BnCom(%1)").arg(b),
                                            QString::fromLatin1(kBankTips[b]));
        button->setFixedWidth(30);
        connect(button, &QPushButton::clicked, this, [this, b] { showBank(b); });
        m_bankButtons[static_cast<std::size_t>(b)] = button;
    }
    QPushButton* file =
        addBankButton(QStringLiteral("File"), QStringLiteral("BfCom"), QString::fromLatin1(m_kind.fileTip));
    connect(file, &QPushButton::clicked, this, [this] {
        // An empty path from chooseInsertName means no file was chosen, and nothing is inserted.
        if (const QString path = chooseInsertName(); !path.isEmpty())
            insertFile(path);
    });
    // The browser lists files of the library's save extension. It hands each folder it shows to
    // m_base to keep, and passes a clicked file to loadBrowserFile.
    m_browser = new LibraryFileBrowser(
        QStringLiteral("*.") + QString::fromLatin1(setup.saveExtension),
        [this](const QString& folder) { m_base.setBrowserFolder(folder.toStdString()); },
        [this](const QString& path) { loadBrowserFile(path); }, centralWidget());
    m_browser->hide();
    // At index 0 of panels, the hidden browser sits before the grids once shown.
    panels()->insertWidget(0, m_browser);
    // Records of the Kind's MIME type dropped on the library grid go to insertRecords with the
    // entry they were dropped before, and afterEdit follows each insertion.
    libraryModel()->acceptForeignRows(QString::fromLatin1(m_kind.recordMimeType));
    connect(libraryModel(), &LibraryListModel::foreignRowsDropped, this,
            [this](const QByteArray& records, std::size_t before) {
                m_kind.insertRecords(records, before);
                afterEdit();
            });
    finishSetup();
    QAction* compareEntries =
        addItem(editMenu(), QStringLiteral("mnuCompareEntries"), QStringLiteral("Compare..."));
    connect(compareEntries, &QAction::triggered, this, &ItemLibraryWindow::compare);
    connect(editMenu(), &QMenu::aboutToShow, this,
            [this, compareEntries] { compareEntries->setEnabled(m_base.count(LibraryGrid::Library) > 0); });
    QAction* showFiles = menuBar()->addAction(QStringLiteral("&Show Files"));
    showFiles->setObjectName(QStringLiteral("mnuShowFiles"));
    connect(showFiles, &QAction::triggered, this, [this] {
        const bool show = !m_browser->isVisible();
        if (show)
            showFolder(QString::fromStdString(m_base.browserFolder()));
        // The panel comes beside the grids, which keep their width (showing it may already have widened
        // the window to its new minimum, so the width before counts).
        const int before = width();
        m_browser->setVisible(show);
        // A maximized or full-screen window keeps the size the screen gives it, so no resize is
        // needed.
        if (isMaximized() || isFullScreen())
            return;
        // The smaller minimum without the panel holds at once, so the window can give its room back.
        centralWidget()->layout()->activate();
        layout()->activate();
        // Example: a 720-pixel window with a 256-pixel browser and a spacing of 6 grows to 982
        // when the browser is shown, and returns to 720 when it is hidden.
        resize(before + (show ? 1 : -1) * (m_browser->width() + panels()->spacing()), height());
    });
    resize(720, 520);
}

void ItemLibraryWindow::showFolder(const QString& folder) {
    m_browser->showFolder(folder, QString::fromStdString(m_session.dataFolder().string()));
}

void ItemLibraryWindow::browserFolderChanged(const QString& folder) {
    LibraryWindow::browserFolderChanged(folder);
    // A browser on show follows at once: a file just saved appears in it.
    if (m_browser->isVisible())
        showFolder(folder);
}

void ItemLibraryWindow::loadBrowserFile(const QString& path) {
    // The wait cursor is restored before the early return, whether or not the load succeeded.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool loaded = loadLibraryFile(path, LibrarySource::BrowserLoad);
    QApplication::restoreOverrideCursor();
    if (!loaded)
        return;
    const QFileInfo file(path);
    setStatus(QStringLiteral(" ") + QLocale::system().toString(file.lastModified(), QLocale::ShortFormat) +
              QStringLiteral("  Size: ") + QString::number(file.size()) + QStringLiteral(" bytes"));
}

void ItemLibraryWindow::compare() {
    if (m_base.count(LibraryGrid::Library) == 0)
        return;
    const QModelIndex current = libraryView()->currentIndex();
    // positionOf maps the current row to its place in the whole library, so a search that hides
    // rows still names the right entry. With no current row, entry 0 is used.
    const int entry = current.isValid() ? static_cast<int>(libraryModel()->positionOf(current.row())) : 0;
    const QModelIndex beside = bankView()->currentIndex();
    // Only a bankShown of 0 to 3 with a current row names "Bank A" to "Bank D". Otherwise the
    // second side is the edit buffer, entry 0.
    if (m_base.bankShown() < 4 && beside.isValid())
        emit compareRequested(m_kind.compareKind, QStringLiteral("Library"), entry,
                              QStringLiteral("Bank %1").arg(QChar('A' + m_base.bankShown())),
                              static_cast<int>(bankModel()->positionOf(beside.row())));
    else
        emit compareRequested(m_kind.compareKind, QStringLiteral("Library"), entry,
                              QStringLiteral("Edit Buffer"), 0);
}

void ItemLibraryWindow::addLoadCommands(QMenu* file) {
    connect(addItem(file, QString::fromLatin1(m_kind.fileListAction), QStringLiteral("01W File List")),
            &QAction::triggered, this, [this] {
                // Showing the list replaces nothing; its Load asks before it does.
                fileList()->show();
                fileList()->raise();
            });
    QMenu* fromBank = file->addMenu(QStringLiteral("Load From Bank"));
    fromBank->setObjectName(QStringLiteral("mnuFromBank"));
    for (int b = 0; b < 4; ++b)
        connect(
            addItem(fromBank, QStringLiteral("mnuFromBank(%1)").arg(b), QString::fromLatin1(kBankTips[b])),
            &QAction::triggered, this, [this, b] {
                // Nothing loads while a name is being edited, or when savePrompt returns false.
                if (renaming() || !savePrompt())
                    return;
                m_kind.loadFromBank(b);
            });
    QAction* top = addItem(fromBank, QStringLiteral("mnuTopOffspring"), QStringLiteral("&Top Off-Spring"));
    connect(top, &QAction::triggered, this, [this] { m_kind.appendTopOffspring(); });
    // Top Off-Spring is enabled afresh from hasTopOffspring each time the File menu opens.
    connect(file, &QMenu::aboutToShow, this, [this, top] { top->setEnabled(m_kind.hasTopOffspring()); });
}

FileListWindow* ItemLibraryWindow::fileList() {
    // Made once and parented to this window. Its loader loads with LibrarySource::Load and returns
    // whether the file loaded.
    if (!m_fileList)
        m_fileList = new FileListWindow(
            m_base.recent(),
            [this](const QString& path) { return loadLibraryFile(path, LibrarySource::Load); },
            m_kind.searchKinds, this);
    return m_fileList;
}

void ItemLibraryWindow::cellClicked(LibraryGrid grid, std::size_t position, LibraryColumnKind kind) {
    // The base class handles the click first; W on the library grid then sends, writes and updates
    // the bank view.
    LibraryWindow::cellClicked(grid, position, kind);
    if (kind == LibraryColumnKind::Write && grid == LibraryGrid::Library) {
        m_base.send(grid, position);
        openWriteDialog();
        // The written entry shows in the bank it went to.
        if (m_base.bankShown() != m_base.fileBank())
            m_base.showBank(m_base.bankShown());
    }
}

} // namespace quillon
