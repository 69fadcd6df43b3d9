#include "ui/library/program_library_window.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDrag>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "library/patch_view.h"
#include "session/breeding.h"
#include "ui/app/controls_to_come.h"
#include "ui/app/file_dialogs.h"
#include "ui/library/file_list_window.h"
#include "ui/midi/write_window.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {

namespace texts {
const char* const kCaption = "Program Library";
const char* const kSavePrompt = "Save? ";
const char* const kLoadTitle = "Load Program Library";
const char* const kLoadFilter =
    "Program Library (*.1pl)|*.1pl|All Supported Files (*.1pl;*.01w)|*.1pl;*.01w|01w All "
    "Data File  (*.01w)|*.01w|All files (*.*)|*.*|";
const char* const kInsertTitle = "Load File";
const char* const kInsertFilter =
    "Program Library (*.1pl)|*.1pl|All Supported Files "
    "(*.1pl;*.01w;*.01b;*.1pb;*.cop;*.syx)|*.1pl;*.01w;*.01b;*."
    "1pb;*.cop;*.syx|01w All Data File  (*.01w)|*.01w|01w Banks Data File  (*.1pb)|*.1pb|Program Single Bank "
    "(*.1pb)|*.1pb|Change It (*.cop)|*.cop|Raw Sysex (*.syx)|*.syx|All files (*.*)|*.*|";
const char* const kSaveTitle = "Save Program Library";
const char* const kSaveFilter = " Program Library (*.1pl)|*.1pl|";
const char* const kFileTip = "Insert Programs from File";
const char* const kBankTips[] = {"Bank A", "Bank B", "Bank C", "Bank D"};
const char* const kSearchHint = "Search names and multisounds";
const char* const kDuplicatesFound = " %1 entries share their sound with another";
} // namespace texts

// The library's widths in twips, at 15 twips a pixel.
constexpr int kNumberWidth = 390 / 15;
constexpr int kNameWidth = 1400 / 15;
constexpr int kSendWidth = 510 / 15;
constexpr int kWriteWidth = 250 / 15;

// Keeps MIDI input waiting while a file dialog is open.
class InputWaits {
public:
    explicit InputWaits(Session& s) : m_session(s) { m_session.midi().suspendInput(); }
    ~InputWaits() { m_session.midi().resumeInput(); }
    InputWaits(const InputWaits&) = delete;
    InputWaits& operator=(const InputWaits&) = delete;

private:
    Session& m_session;
};

QTableView* makeGrid(QAbstractItemModel* model, const QString& name, bool library, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->verticalHeader()->hide();
    // Fixed rows: the view never measures 100,000 rows to lay them out.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setColumnWidth(ProgramListModel::kNumberColumn, kNumberWidth + 16);
    view->setColumnWidth(ProgramListModel::kNameColumn, kNameWidth + 20);
    view->setColumnWidth(ProgramListModel::kSendColumn, kSendWidth);
    if (library)
        view->setColumnWidth(ProgramListModel::kWriteColumn, kWriteWidth + 8);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Keys play the instrument; only a double click renames.
    view->setEditTriggers(QAbstractItemView::DoubleClicked);
    view->setTabKeyNavigation(false);
    view->setShowGrid(true);
    view->setWordWrap(false);
    view->setAcceptDrops(true);
    view->setDropIndicatorShown(true);
    view->setDragEnabled(!library);
    view->setDragDropMode(library ? QAbstractItemView::DropOnly : QAbstractItemView::DragDrop);
    view->setDefaultDropAction(Qt::CopyAction);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid entered last shows its current row darker than the other.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xC0, 0xC0, 0xC0));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    view->setPalette(palette);
    view->setMinimumWidth(kNumberWidth + kNameWidth + kSendWidth + (library ? kWriteWidth : 0) + 360 / 15 +
                          40);
    return view;
}

} // namespace

ProgramLibraryWindow::ProgramLibraryWindow(SessionEvents& events, QWidget* parent)
    : QMainWindow(parent), m_events(events), m_session(events.session()),
      m_librarian(events.session().libraries().programs()),
      m_libraryModel(new ProgramListModel(m_librarian, LibraryGrid::Library, this)),
      m_bankModel(new ProgramListModel(m_librarian, LibraryGrid::Bank, this)), m_search(new QLineEdit(this)),
      m_bankLabel(new QLabel(this)), m_status(new QLabel(this)) {
    setObjectName(QStringLiteral("Lib_PR"));
    setWindowFlag(Qt::Window);
    setAcceptDrops(false);
    confirmSave = [this](const QString& text) {
        QApplication::beep();
        QMessageBox box(QMessageBox::Question, QString::fromLatin1(texts::kCaption), text,
                        QMessageBox::Ok | QMessageBox::Cancel, this);
        box.setObjectName(QStringLiteral("MsOK"));
        return box.exec() == QMessageBox::Ok;
    };
    chooseSaveName = [this] {
        return askSaveFileName(this, m_session, QString::fromLatin1(texts::kSaveTitle), QString(),
                               qtFileFilter(texts::kSaveFilter), QStringLiteral("1pl"),
                               QString::fromStdString(m_librarian.browserFolder()));
    };
    openWriteDialog = [this] {
        WriteWindow write(m_events, this);
        write.exec();
    };

    auto* central = new QWidget(this);
    setCentralWidget(central);
    m_libraryView = makeGrid(m_libraryModel, QStringLiteral("GridX"), true, central);
    m_bankView = makeGrid(m_bankModel, QStringLiteral("GridY"), false, central);
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setPlaceholderText(QString::fromLatin1(texts::kSearchHint));
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_libraryModel->setSearchText(text); });

    auto* columns = new QHBoxLayout(central);
    columns->addWidget(buildFilePanel(), 2);
    auto* left = new QVBoxLayout;
    left->addWidget(m_search);
    left->addWidget(m_libraryView, 1);
    columns->addLayout(left, 3);
    auto* right = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    for (int b = 0; b < 4; ++b) {
        auto* button = new QPushButton(QString(QChar('A' + b)), central);
        button->setObjectName(QStringLiteral("BnCom(%1)").arg(b));
        button->setToolTip(QString::fromLatin1(texts::kBankTips[b]));
        button->setFixedWidth(30);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, b] { showBank(b); });
        m_bankButtons[static_cast<std::size_t>(b)] = button;
        buttons->addWidget(button);
    }
    auto* file = new QPushButton(QStringLiteral("File"), central);
    file->setObjectName(QStringLiteral("BfCom"));
    file->setToolTip(QString::fromLatin1(texts::kFileTip));
    file->setFocusPolicy(Qt::NoFocus);
    connect(file, &QPushButton::clicked, this, [this] {
        QString path;
        {
            InputWaits wait(m_session);
            QString filter = qtFileFilter(texts::kInsertFilter).split(QStringLiteral(";;")).value(0);
            path = QFileDialog::getOpenFileName(this, QString::fromLatin1(texts::kInsertTitle), QString(),
                                                qtFileFilter(texts::kInsertFilter), &filter);
        }
        if (!path.isEmpty())
            insertFile(path);
    });
    buttons->addWidget(file);
    buttons->addStretch();
    auto* exit = new QPushButton(QStringLiteral("Exit"), central);
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setFocusPolicy(Qt::NoFocus);
    connect(exit, &QPushButton::clicked, this, &QWidget::hide);
    buttons->addWidget(exit);
    right->addLayout(buttons);
    m_bankLabel->setObjectName(QStringLiteral("bankLabel"));
    m_bankLabel->setCursor(Qt::OpenHandCursor);
    m_bankLabel->installEventFilter(this);
    right->addWidget(m_bankLabel);
    right->addWidget(m_bankView, 1);
    columns->addLayout(right, 2);

    m_status->setObjectName(QStringLiteral("Stat"));
    statusBar()->addWidget(m_status, 1);

    for (QTableView* view : {m_libraryView, m_bankView}) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        const LibraryGrid grid = view == m_libraryView ? LibraryGrid::Library : LibraryGrid::Bank;
        connect(view, &QTableView::clicked, this,
                [this, grid](const QModelIndex& i) { cellClicked(i, grid); });
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
            m_focused = view == m_libraryView ? LibraryGrid::Library : LibraryGrid::Bank;
            refreshEditMenu();
            m_editMenu->exec(view->viewport()->mapToGlobal(at));
        });
    }
    connect(m_libraryModel, &ProgramListModel::bankRowsDropped, this,
            [this](const std::vector<std::size_t>& positions, std::size_t before) {
                m_librarian.addFromBank(positions, before);
                afterEdit();
            });
    connect(m_libraryModel, &ProgramListModel::recordsDropped, this,
            [this](std::vector<ProgramRecord> records, std::size_t before) {
                m_librarian.insert(std::move(records), before);
                afterEdit();
            });
    connect(m_libraryModel, &ProgramListModel::filesDropped, this,
            [this](const QStringList& paths) { loadLibraryFile(paths.front(), LibrarySource::Load, true); });
    connect(m_bankModel, &ProgramListModel::filesDropped, this,
            [this](const QStringList& paths) { insertFile(paths.front()); });
    // The main window's list shows a bank entry renamed here.
    connect(m_bankModel, &ProgramListModel::bankEntryRenamed, &m_events, &SessionEvents::banksReplaced);
    // A bank received or loaded elsewhere shows here at once.
    connect(&m_events, &SessionEvents::banksReplaced, this, [this] {
        if (m_librarian.bankShown() < 4)
            m_librarian.showBank(m_librarian.bankShown());
    });

    buildMenus();
    greyControlsStillToCome(this);
    m_session.libraries().setObserver(this);
    if (!m_librarian.settingsRead())
        m_librarian.readSettings();
    m_librarian.showBank(m_librarian.bankShown() < 4 ? m_librarian.bankShown() : 0);
    programLibraryChanged();
    setMinimumHeight(2610 / 15);
    resize(720, 520);
}

ProgramLibraryWindow::~ProgramLibraryWindow() {
    m_session.libraries().setObserver(nullptr);
}

QAction* ProgramLibraryWindow::addItem(QMenu* menu, const QString& objectName, const QString& caption,
                                       const QKeySequence& shortcut) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(objectName);
    a->setShortcut(shortcut);
    return a;
}

QAction* ProgramLibraryWindow::action(const QString& name) const {
    return findChild<QAction*>(name);
}

void ProgramLibraryWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    connect(addItem(file, QStringLiteral("mnuNew"), QStringLiteral("&New"),
                    QKeySequence(QStringLiteral("Ctrl+N"))),
            &QAction::triggered, this, [this] {
                savePrompt();
                m_librarian.newLibrary();
            });
    connect(addItem(file, QStringLiteral("mnuLoad"), QStringLiteral("&Load Library"),
                    QKeySequence(QStringLiteral("Ctrl+O"))),
            &QAction::triggered, this, [this] {
                savePrompt();
                QString path;
                {
                    InputWaits wait(m_session);
                    path = QFileDialog::getOpenFileName(this, QString::fromLatin1(texts::kLoadTitle),
                                                        QString::fromStdString(m_librarian.browserFolder()),
                                                        qtFileFilter(texts::kLoadFilter));
                }
                if (!path.isEmpty() && m_librarian.loadFile(path.toStdString(), LibrarySource::Load))
                    m_librarian.setBrowserFolder(QFileInfo(path).absolutePath().toStdString());
            });
    connect(addItem(file, QStringLiteral("mnuProgramFileList"), QStringLiteral("01W File List")),
            &QAction::triggered, this, [this] {
                fileList()->show();
                fileList()->raise();
            });
    QMenu* fromBank = file->addMenu(QStringLiteral("Load From Bank"));
    fromBank->setObjectName(QStringLiteral("mnuFromBank"));
    for (int b = 0; b < 4; ++b)
        connect(addItem(fromBank, QStringLiteral("mnuFromBank(%1)").arg(b),
                        QString::fromLatin1(texts::kBankTips[b])),
                &QAction::triggered, this, [this, b] {
                    if (renaming())
                        return;
                    savePrompt();
                    m_librarian.loadFromBank(b);
                });
    connect(addItem(fromBank, QStringLiteral("mnuTopOffspring"), QStringLiteral("&Top Off-Spring")),
            &QAction::triggered, this, &ProgramLibraryWindow::addTopOffspring);
    connect(addItem(file, QStringLiteral("mnuSaveAs"), QStringLiteral("&Save Library As..."),
                    QKeySequence(QStringLiteral("Ctrl+A"))),
            &QAction::triggered, this, &ProgramLibraryWindow::saveAs);
    connect(addItem(file, QStringLiteral("mnuSave"), QStringLiteral("Save"),
                    QKeySequence(QStringLiteral("Ctrl+S"))),
            &QAction::triggered, this, &ProgramLibraryWindow::save);
    QAction* autoSave = addItem(file, QStringLiteral("mnuAutoSave"), QStringLiteral("Auto Save"));
    autoSave->setCheckable(true);
    connect(autoSave, &QAction::toggled, this, [this](bool on) { m_librarian.setAutoSave(on); });
    connect(addItem(file, QStringLiteral("mnuDisplayPatchView"), QStringLiteral("&Display In Patch View")),
            &QAction::triggered, this, [this] {
                const std::string caption = m_librarian.caption();
                emit patchViewRequested(
                    nameToText(caption),
                    nameToText(patchViewText(caption, patchViewEntries(m_librarian.library().records()))));
            });
    file->addSeparator();
    connect(addItem(file, QStringLiteral("mnuExit"), QStringLiteral("&Exit")), &QAction::triggered, this,
            &QWidget::hide);

    m_editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    m_editMenu->setObjectName(QStringLiteral("mnuEdit"));
    connect(addItem(m_editMenu, QStringLiteral("mnuCopy"), QStringLiteral("&Copy"),
                    QKeySequence(QStringLiteral("Ctrl+C"))),
            &QAction::triggered, this, &ProgramLibraryWindow::copy);
    connect(addItem(m_editMenu, QStringLiteral("mnuPasteAdd"), QStringLiteral("&Paste Add"),
                    QKeySequence(QStringLiteral("Ctrl+V"))),
            &QAction::triggered, this, &ProgramLibraryWindow::pasteAdd);
    connect(addItem(m_editMenu, QStringLiteral("mnuCut"), QStringLiteral("C&ut"),
                    QKeySequence(QStringLiteral("Ctrl+X"))),
            &QAction::triggered, this, &ProgramLibraryWindow::cut);
    connect(addItem(m_editMenu, QStringLiteral("mnuDelete"), QStringLiteral("&Delete"),
                    QKeySequence(QStringLiteral("Shift+Del"))),
            &QAction::triggered, this, &ProgramLibraryWindow::remove);
    connect(addItem(m_editMenu, QStringLiteral("mnuSort"), QStringLiteral("Sort")), &QAction::triggered, this,
            &ProgramLibraryWindow::sort);
    m_editMenu->addSeparator();
    connect(addItem(m_editMenu, QStringLiteral("mnuUndo"), QStringLiteral("&Undo"), QKeySequence::Undo),
            &QAction::triggered, this, &ProgramLibraryWindow::undo);
    connect(addItem(m_editMenu, QStringLiteral("mnuRedo"), QStringLiteral("&Redo"), QKeySequence::Redo),
            &QAction::triggered, this, &ProgramLibraryWindow::redo);
    m_editMenu->addSeparator();
    connect(addItem(m_editMenu, QStringLiteral("mnuFindDuplicates"), QStringLiteral("Find Duplicates")),
            &QAction::triggered, this, &ProgramLibraryWindow::findDuplicates);
    connect(addItem(m_editMenu, QStringLiteral("mnuRemoveDuplicates"), QStringLiteral("Remove Duplicates")),
            &QAction::triggered, this, &ProgramLibraryWindow::removeDuplicates);
    connect(addItem(m_editMenu, QStringLiteral("mnuCompareEntries"), QStringLiteral("Compare...")),
            &QAction::triggered, this, &ProgramLibraryWindow::compare);
    connect(m_editMenu, &QMenu::aboutToShow, this, &ProgramLibraryWindow::refreshEditMenu);
    connect(file, &QMenu::aboutToShow, this, [this] {
        action(QStringLiteral("mnuAutoSave"))->setChecked(m_librarian.autoSave());
        action(QStringLiteral("mnuTopOffspring"))->setEnabled(!m_session.breeding().topPrograms.empty());
    });

    QAction* showFiles = menuBar()->addAction(QStringLiteral("&Show Files"));
    showFiles->setObjectName(QStringLiteral("mnuShowFiles"));
    connect(showFiles, &QAction::triggered, this, [this] {
        const bool show = !m_filePanel->isVisible();
        if (show)
            showFolder(QString::fromStdString(m_librarian.browserFolder()));
        m_filePanel->setVisible(show);
    });
}

QWidget* ProgramLibraryWindow::buildFilePanel() {
    m_filePanel = new QWidget(this);
    m_filePanel->setObjectName(QStringLiteral("FilePanel"));
    auto* layout = new QVBoxLayout(m_filePanel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Vertical, m_filePanel);
    m_folderModel = new QFileSystemModel(this);
    m_folderModel->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_folderModel->setRootPath(QString());
    m_folders = new QTreeView(split);
    m_folders->setObjectName(QStringLiteral("Dir1"));
    m_folders->setModel(m_folderModel);
    m_folders->setHeaderHidden(true);
    for (int column = 1; column < m_folderModel->columnCount(); ++column)
        m_folders->hideColumn(column);
    m_folders->setMinimumHeight(990 / 15);
    connect(m_folders, &QTreeView::clicked, this,
            [this](const QModelIndex& i) { showFolder(m_folderModel->filePath(i)); });
    m_browserFiles = new QListWidget(split);
    m_browserFiles->setObjectName(QStringLiteral("File1"));
    connect(m_browserFiles, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { loadBrowserFile(item->data(Qt::UserRole).toString()); });
    split->addWidget(m_folders);
    split->addWidget(m_browserFiles);
    split->setChildrenCollapsible(false);
    layout->addWidget(split);
    m_filePanel->hide();
    return m_filePanel;
}

void ProgramLibraryWindow::showFolder(const QString& folder) {
    const QString shown = folder.isEmpty() || !QFileInfo(folder).isDir()
                              ? QString::fromStdString(m_session.dataFolder().string())
                              : QFileInfo(folder).absoluteFilePath();
    m_librarian.setBrowserFolder(shown.toStdString());
    const QModelIndex at = m_folderModel->index(shown);
    m_folders->setCurrentIndex(at);
    m_folders->scrollTo(at);
    refreshBrowserFiles();
}

void ProgramLibraryWindow::refreshBrowserFiles() {
    m_browserFiles->clear();
    const QDir folder(QString::fromStdString(m_librarian.browserFolder()));
    const QStringList names = folder.entryList({QStringLiteral("*.1pl"), QStringLiteral("*.1PL")},
                                               QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        // Shown without its extension.
        auto* item = new QListWidgetItem(name.chopped(4), m_browserFiles);
        item->setData(Qt::UserRole, folder.absoluteFilePath(name));
    }
}

void ProgramLibraryWindow::loadBrowserFile(const QString& path) {
    savePrompt();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_keepCurrent = 0;
    m_keepCurrentSet = true;
    const bool loaded = m_librarian.loadFile(path.toStdString(), LibrarySource::BrowserLoad);
    QApplication::restoreOverrideCursor();
    if (!loaded)
        return;
    const QFileInfo file(path);
    setStatus(QStringLiteral(" ") + QLocale::system().toString(file.lastModified(), QLocale::ShortFormat) +
              QStringLiteral("  Size: ") + QString::number(file.size()) + QStringLiteral(" bytes"));
}

FileListWindow* ProgramLibraryWindow::fileList() {
    if (!m_fileList)
        m_fileList = new FileListWindow(
            m_librarian.recent(),
            [this](const QString& path) { return loadLibraryFile(path, LibrarySource::Load); },
            {QStringLiteral("*.1pl Program Library "), QStringLiteral("*.01w 01W All Data File")}, this);
    return m_fileList;
}

void ProgramLibraryWindow::refreshEditMenu() {
    const bool library = m_focused == LibraryGrid::Library;
    QTableView* view = library ? m_libraryView : m_bankView;
    const bool current = view->currentIndex().isValid();
    const auto enable = [this](const char* name, bool on) {
        action(QString::fromLatin1(name))->setEnabled(on);
    };
    enable("mnuCopy", current);
    enable("mnuPasteAdd", library && m_librarian.canPaste());
    enable("mnuCut", library && current);
    enable("mnuDelete", library && current);
    enable("mnuSort", library);
    enable("mnuUndo", library && m_librarian.library().canUndo());
    enable("mnuRedo", library && m_librarian.library().canRedo());
    enable("mnuFindDuplicates", library && !m_librarian.library().empty());
    enable("mnuRemoveDuplicates", library && !m_librarian.library().empty());
    enable("mnuCompareEntries", !m_librarian.library().empty());
}

void ProgramLibraryWindow::programLibraryChanged() {
    std::size_t keep = 0;
    bool hadCurrent = false;
    if (m_keepCurrentSet) {
        keep = m_keepCurrent;
        hadCurrent = true;
        m_keepCurrentSet = false;
    } else if (m_libraryView->currentIndex().isValid()) {
        keep = m_libraryModel->positionOf(m_libraryView->currentIndex().row());
        hadCurrent = true;
    }
    const int column = std::max(m_libraryView->currentIndex().column(), 0);
    m_libraryModel->refresh();
    if (hadCurrent && !m_librarian.library().empty()) {
        const int row = m_libraryModel->rowOf(std::min(keep, m_librarian.library().size() - 1));
        if (row >= 0)
            m_libraryView->setCurrentIndex(m_libraryModel->index(row, column));
    }
    QString caption = nameToText(m_librarian.caption());
    if (m_librarian.library().modified())
        caption += QStringLiteral(" *");
    setWindowTitle(caption);
}

void ProgramLibraryWindow::programBankListChanged() {
    m_bankModel->refresh();
    m_bankLabel->setText(QString::fromStdString(m_librarian.bankLabel()));
    m_bankLabel->setToolTip(QString::fromStdString(m_librarian.bankFile()));
}

void ProgramLibraryWindow::programLibraryStatus(const std::string& text) {
    setStatus(nameToText(text));
}

void ProgramLibraryWindow::showMessage(const std::string& text) {
    messageBox(this, nameToText(text));
}

void ProgramLibraryWindow::setStatus(const QString& text) {
    m_status->setText(text);
}

bool ProgramLibraryWindow::renaming() const {
    // A rename in progress is the name box open over a cell.
    for (const QTableView* view : {m_libraryView, m_bankView})
        for (const QLineEdit* box : view->findChildren<QLineEdit*>())
            if (box->isVisible())
                return true;
    return false;
}

void ProgramLibraryWindow::savePrompt() {
    if (!m_librarian.library().modified())
        return;
    if (confirmSave(QString::fromLatin1(texts::kSavePrompt) + nameToText(m_librarian.caption())))
        save();
}

bool ProgramLibraryWindow::loadLibraryFile(const QString& path, LibrarySource source, bool quiet) {
    savePrompt();
    m_keepCurrent = 0;
    m_keepCurrentSet = true;
    return m_librarian.loadFile(path.toStdString(), source, quiet);
}

void ProgramLibraryWindow::insertFile(const QString& path) {
    m_librarian.insertFile(path.toStdString());
}

void ProgramLibraryWindow::showBank(int bank) {
    m_librarian.showBank(bank);
}

void ProgramLibraryWindow::save() {
    if (m_librarian.save() == LibrarySaveResult::NeedsName)
        saveAs();
}

void ProgramLibraryWindow::saveAs() {
    const QString path = chooseSaveName();
    if (path.isEmpty())
        return;
    if (m_librarian.saveAs(path.toStdString()) == LibrarySaveResult::Saved)
        m_librarian.setBrowserFolder(QFileInfo(path).absolutePath().toStdString());
}

void ProgramLibraryWindow::shutDown() {
    savePrompt();
    m_librarian.writeSettings();
}

void ProgramLibraryWindow::afterEdit() {
    if (m_librarian.saveIfAutomatic() == LibrarySaveResult::NeedsName)
        saveAs();
}

std::vector<std::size_t> ProgramLibraryWindow::selectedPositions(QTableView* view,
                                                                 ProgramListModel* model) const {
    std::vector<int> rows;
    for (const QModelIndex& i : view->selectionModel()->selectedRows())
        rows.push_back(i.row());
    if (rows.empty() && view->currentIndex().isValid())
        rows.push_back(view->currentIndex().row());
    std::sort(rows.begin(), rows.end());
    std::vector<std::size_t> positions;
    for (int row : rows)
        positions.push_back(model->positionOf(row));
    return positions;
}

void ProgramLibraryWindow::pasteToLibrary() {
    m_focused = LibraryGrid::Library;
    pasteAdd();
}

void ProgramLibraryWindow::copy() {
    if (renaming())
        return;
    const bool library = m_focused == LibraryGrid::Library;
    QTableView* view = library ? m_libraryView : m_bankView;
    ProgramListModel* model = library ? m_libraryModel : m_bankModel;
    if (!view->currentIndex().isValid())
        return;
    m_librarian.copy(m_focused, model->positionOf(view->currentIndex().row()),
                     selectedPositions(view, model));
}

void ProgramLibraryWindow::pasteAdd() {
    if (renaming() || m_focused != LibraryGrid::Library || !m_librarian.canPaste())
        return;
    const QModelIndex current = m_libraryView->currentIndex();
    const std::size_t before = current.isValid() ? m_libraryModel->positionOf(current.row()) : 0;
    const std::size_t added = m_librarian.pasteAdd(before);
    // The entry that was current stays current, now further down.
    if (current.isValid()) {
        const int row = m_libraryModel->rowOf(before + added);
        if (row >= 0)
            m_libraryView->setCurrentIndex(m_libraryModel->index(row, std::max(current.column(), 0)));
    }
    afterEdit();
}

void ProgramLibraryWindow::remove() {
    if (renaming() || m_focused != LibraryGrid::Library || !m_libraryView->currentIndex().isValid())
        return;
    const auto positions = selectedPositions(m_libraryView, m_libraryModel);
    m_keepCurrent = positions.empty() ? 0 : positions.front();
    m_keepCurrentSet = true;
    m_librarian.remove(positions);
    afterEdit();
}

void ProgramLibraryWindow::cut() {
    if (m_focused != LibraryGrid::Library)
        return;
    copy();
    remove();
}

void ProgramLibraryWindow::sort() {
    if (renaming() || m_focused != LibraryGrid::Library)
        return;
    m_keepCurrent = 0;
    m_keepCurrentSet = true;
    m_librarian.sort();
}

void ProgramLibraryWindow::undo() {
    m_librarian.undo();
}

void ProgramLibraryWindow::redo() {
    m_librarian.redo();
}

void ProgramLibraryWindow::findDuplicates() {
    auto marks = m_librarian.findDuplicates();
    m_libraryModel->setMarks(std::move(marks));
    setStatus(QString::fromLatin1(texts::kDuplicatesFound).arg(m_libraryModel->markedCount()));
}

void ProgramLibraryWindow::addTopOffspring() {
    if (renaming())
        return;
    m_librarian.append(m_session.breeding().topPrograms);
}

void ProgramLibraryWindow::removeDuplicates() {
    m_librarian.removeDuplicates();
}

void ProgramLibraryWindow::compare() {
    if (m_librarian.library().empty())
        return;
    const QModelIndex current = m_libraryView->currentIndex();
    const int entry = current.isValid() ? static_cast<int>(m_libraryModel->positionOf(current.row())) : 0;
    const QModelIndex beside = m_bankView->currentIndex();
    if (m_librarian.bankShown() < 4 && beside.isValid())
        emit compareRequested(QStringLiteral("Library"), entry,
                              QStringLiteral("Bank %1").arg(QChar('A' + m_librarian.bankShown())),
                              static_cast<int>(m_bankModel->positionOf(beside.row())));
    else
        emit compareRequested(QStringLiteral("Library"), entry, QStringLiteral("Edit Buffer"), 0);
}

void ProgramLibraryWindow::cellClicked(const QModelIndex& index, LibraryGrid grid) {
    if (!index.isValid())
        return;
    ProgramListModel* model = grid == LibraryGrid::Library ? m_libraryModel : m_bankModel;
    const std::size_t position = model->positionOf(index.row());
    if (index.column() == ProgramListModel::kSendColumn) {
        m_librarian.send(grid, position);
    } else if (index.column() == ProgramListModel::kWriteColumn && grid == LibraryGrid::Library) {
        m_librarian.send(grid, position);
        openWriteDialog();
        // The written program shows in the bank it went to.
        if (m_librarian.bankShown() < 4)
            m_librarian.showBank(m_librarian.bankShown());
    }
}

void ProgramLibraryWindow::dragBankLabel() {
    if (m_librarian.bankList().empty())
        return;
    QModelIndexList rows;
    for (int row = 0; row < m_bankModel->rowCount(); ++row)
        rows << m_bankModel->index(row, 0);
    auto* drag = new QDrag(m_bankLabel);
    drag->setMimeData(m_bankModel->mimeData(rows));
    drag->exec(Qt::CopyAction);
}

bool ProgramLibraryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == m_libraryView || watched == m_bankView))
        m_focused = watched == m_libraryView ? LibraryGrid::Library : LibraryGrid::Bank;
    if (watched == m_bankLabel && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        dragBankLabel();
        return true;
    }
    // Swapping two entries: press in the number column, release over another row.
    // Only mouse events are cast: the viewport also gets polish, paint and other events here.
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (mouse && watched == m_libraryView->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const QModelIndex at = m_libraryView->indexAt(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton && at.isValid() &&
                at.column() == ProgramListModel::kNumberColumn && m_librarian.library().size() > 1) {
                m_swapFrom = at.row();
                m_libraryView->setCurrentIndex(at);
                m_libraryView->viewport()->setCursor(Qt::SizeVerCursor);
                m_focused = LibraryGrid::Library;
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (m_swapFrom >= 0) {
                const QModelIndex over = m_libraryView->indexAt(mouse->position().toPoint());
                if (over.isValid()) {
                    const auto name = [this](int row) {
                        return nameToText(recordName(m_librarian.library()[m_libraryModel->positionOf(row)]));
                    };
                    setStatus(QStringLiteral(" ") + name(m_swapFrom) + QStringLiteral(" <-> ") +
                              name(over.row()));
                }
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_swapFrom >= 0) {
                const int from = m_swapFrom;
                m_swapFrom = -1;
                m_libraryView->viewport()->unsetCursor();
                const QModelIndex to = m_libraryView->indexAt(mouse->position().toPoint());
                if (to.isValid() && to.row() != from) {
                    m_keepCurrent = m_libraryModel->positionOf(to.row());
                    m_keepCurrentSet = true;
                    m_librarian.swap(m_libraryModel->positionOf(from), m_libraryModel->positionOf(to.row()));
                }
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void ProgramLibraryWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_librarian.bankShown() < 4)
        m_librarian.showBank(m_librarian.bankShown());
}

} // namespace quillon
