// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/library_window.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "ui/app/file_dialogs.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {

namespace library_texts {
// %1 is filled in savePrompt with the library file's name without its folders, or with the
// librarian's base caption while the library has no file.
const char* const kSavePrompt = "Save changes to %1?";
const char* const kSave = "Save";
const char* const kDontSave = "Don't Save";
const char* const kCancel = "Cancel";
const char* const kSearchHint = "Search names";
// %1 takes the library model's marked count once findDuplicates has handed it the librarian's
// marks.
const char* const kDuplicatesFound = " %1 entries share their sound with another";
} // namespace library_texts

// Twips to pixels, at 15 twips a pixel.
constexpr int pixels(int twips) {
    // Integer division truncates: 360 twips give 24 pixels, 555 give 37, and anything under 15
    // gives 0.
    return twips / 15;
}

// A grid that takes every drop as a copy: a file dropped here is only read, and a file manager that offered
// a move must never delete it afterwards. The item view would otherwise refuse a proposed move, or turn the
// copy it was given back into the move proposed.
class LibraryGridView : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        asCopy(event, [&] { QTableView::dragEnterEvent(event); });
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        asCopy(event, [&] { QTableView::dragMoveEvent(event); });
    }
    void dropEvent(QDropEvent* event) override {
        asCopy(event, [&] { QTableView::dropEvent(event); });
    }

private:
    // A source that offers no copy at all is refused outright. Copy is set before the base handler
    // runs so the handler sees it, and set again after so any action the handler wrote back is
    // replaced by Copy.
    template <typename Handle> static void asCopy(QDropEvent* event, Handle handle) {
        if (!(event->possibleActions() & Qt::CopyAction)) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::CopyAction);
        handle();
        event->setDropAction(Qt::CopyAction);
    }
};

// The rename box over a name cell: no more characters than the name holds, and only those the instrument
// shows as typed.
class NameDelegate : public QStyledItemDelegate {
public:
    // The view passed as parent owns the delegate; the librarian is held by reference and the
    // model by pointer, so both must outlive it.
    NameDelegate(Librarian& librarian, LibraryListModel* model, QObject* parent)
        : QStyledItemDelegate(parent), m_librarian(librarian), m_model(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a QLineEdit editor is limited; any other editor the base delegate makes is returned
        // unchanged.
        if (auto* box = qobject_cast<QLineEdit*>(editor)) {
            // The view row is turned into a librarian position by positionOf and is never used as
            // a position itself.
            const QString stored =
                nameToText(m_librarian.nameOf(m_model->grid(), m_model->positionOf(index.row())));
            // The box's length limit is the stored name's size in QString units. The lambda
            // captures the name by value, so it stays valid after createEditor returns.
            makeNameBox(box, static_cast<int>(stored.size()), [stored] { return stored; });
        }
        return editor;
    }

private:
    Librarian& m_librarian;
    LibraryListModel* m_model;
};

// Builds one grid. With library true the grid only takes drops; otherwise it can also start drags
// of its rows. The sum of the column widths plus a margin becomes the view's minimum width. For
// example, a Number and a Name column of 1500 twips each give 64 + (100 + 16) + (100 + 20) = 300
// pixels.
QTableView* makeGrid(LibraryListModel* model, const std::vector<LibraryColumn>& columns, const QString& name,
                     bool library, QWidget* parent) {
    auto* view = new LibraryGridView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->verticalHeader()->hide();
    // Fixed rows: the view never measures 100,000 rows to lay them out.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height follows the font, so a 16-pixel font line gives 20-pixel rows.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The margin before any column: pixels(360) is 24, so the width starts at 64.
    int width = pixels(360) + 40;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const LibraryColumn& column = columns[c];
        // Room for the sort of text each kind shows beside its nominal width.
        int extra = 0;
        // Other kinds of column get no extra room.
        if (column.kind == LibraryColumnKind::Number)
            extra = 16;
        else if (column.kind == LibraryColumnKind::Name || column.kind == LibraryColumnKind::Text)
            extra = 20;
        else if (column.kind == LibraryColumnKind::Write)
            extra = 8;
        // A column with no width of its own (zero or less) gets 555 twips, which is 37 pixels,
        // plus its extra.
        const int w = pixels(column.widthTwips > 0 ? column.widthTwips : 555) + extra;
        view->setColumnWidth(static_cast<int>(c), w);
        width += w;
    }
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Keys play the instrument; only a double click renames.
    view->setEditTriggers(QAbstractItemView::DoubleClicked);
    // Tab moves the focus out of the grid instead of moving between cells.
    view->setTabKeyNavigation(false);
    view->setShowGrid(true);
    view->setWordWrap(false);
    view->setAcceptDrops(true);
    view->setDropIndicatorShown(true);
    // The library grid only receives drops. The other grid can also be dragged from.
    view->setDragEnabled(!library);
    view->setDragDropMode(library ? QAbstractItemView::DropOnly : QAbstractItemView::DragDrop);
    // Copy is the default action, so a drag started from a grid never asks to move its rows.
    view->setDefaultDropAction(Qt::CopyAction);
    // Right clicks emit customContextMenuRequested, which the constructor answers with the Edit
    // menu.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid entered last shows its current row darker than the other.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xC0, 0xC0, 0xC0));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    view->setPalette(palette);
    view->setMinimumWidth(width);
    return view;
}

} // namespace

// Both models are parented to the window and read the one librarian, each for its own grid. The
// four dialog functions are filled here and can be replaced after construction. Menus, the Exit
// button and the observer link are not made here: the kind's constructor must call finishSetup
// once its own controls exist.
LibraryWindow::LibraryWindow(SessionEvents& events, Librarian& librarian, const LibraryWindowSetup& setup,
                             QWidget* parent)
    : QMainWindow(parent), m_events(events), m_session(events.session()), m_base(librarian), m_setup(setup),
      m_libraryModel(new LibraryListModel(librarian, LibraryGrid::Library, this)),
      m_bankModel(new LibraryListModel(librarian, LibraryGrid::Bank, this)), m_search(new QLineEdit(this)),
      m_bankLabel(new QLabel(this)), m_status(new QLabel(this)) {
    setObjectName(QString::fromLatin1(setup.objectName));
    // Qt::Window keeps this a separate top-level window even when it has a parent.
    setWindowFlag(Qt::Window);
    // Only the two grids take drops, not the window around them.
    setAcceptDrops(false);
    // Beeps, then asks modally. The buttons get new texts but keep their standard roles, so exec's
    // result maps straight to a SaveAnswer. Escape or closing the box falls into the default
    // branch and counts as Cancel.
    askToSave = [this](const QString& text) {
        QApplication::beep();
        QMessageBox box(QMessageBox::Question, nameToText(m_base.promptCaption()), text,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
        box.setObjectName(QStringLiteral("MsOK"));
        box.button(QMessageBox::Save)->setText(QString::fromLatin1(library_texts::kSave));
        box.button(QMessageBox::Discard)->setText(QString::fromLatin1(library_texts::kDontSave));
        box.button(QMessageBox::Cancel)->setText(QString::fromLatin1(library_texts::kCancel));
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Save:
            return SaveAnswer::Save;
        case QMessageBox::Discard:
            return SaveAnswer::DontSave;
        default:
            return SaveAnswer::Cancel;
        }
    };
    // Opens in the librarian's browser folder with no proposed name; an empty result means the
    // dialog was cancelled.
    chooseSaveName = [this] {
        return askSaveFileName(this, m_session, QString::fromLatin1(m_setup.saveTitle), QString(),
                               qtFileFilter(m_setup.saveFilter), QString::fromLatin1(m_setup.saveExtension),
                               QString::fromStdString(m_base.browserFolder()));
    };
    chooseLoadName = [this] { return askOpen(QString::fromLatin1(m_setup.loadTitle), m_setup.loadFilter); };
    chooseInsertName = [this] {
        return askOpen(QString::fromLatin1(m_setup.insertTitle), m_setup.insertFilter);
    };

    auto* central = new QWidget(this);
    setCentralWidget(central);
    // Only the library grid is built with library set to true, so only the list beside it can be
    // dragged from.
    m_libraryView = makeGrid(m_libraryModel, m_base.columns(LibraryGrid::Library), QStringLiteral("GridX"),
                             true, central);
    m_bankView =
        makeGrid(m_bankModel, m_base.columns(LibraryGrid::Bank), QStringLiteral("GridY"), false, central);
    // Each grid gets its own delegate bound to its own model, so a rename reads that grid's stored
    // name.
    m_libraryView->setItemDelegate(new NameDelegate(m_base, m_libraryModel, m_libraryView));
    m_bankView->setItemDelegate(new NameDelegate(m_base, m_bankModel, m_bankView));
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setPlaceholderText(QString::fromLatin1(library_texts::kSearchHint));
    m_search->setClearButtonEnabled(true);
    // Only the library model is filtered; the list beside it is never searched.
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_libraryModel->setSearchText(text); });

    auto* columns = new QHBoxLayout(central);
    // The layouts are kept for kinds that add controls. The library side takes 3 parts of the
    // width and the bank side 2.
    m_panels = columns;
    auto* left = new QVBoxLayout;
    left->addWidget(m_search);
    left->addWidget(m_libraryView, 1);
    columns->addLayout(left, 3);
    m_bankSide = new QVBoxLayout;
    m_bankButtonRow = new QHBoxLayout;
    m_bankSide->addLayout(m_bankButtonRow);
    m_bankLabel->setObjectName(QStringLiteral("bankLabel"));
    m_bankLabel->setCursor(Qt::OpenHandCursor);
    // Mouse presses on the label reach eventFilter, which starts a drag of the whole bank.
    m_bankLabel->installEventFilter(this);
    m_bankSide->addWidget(m_bankLabel);
    m_bankSide->addWidget(m_bankView, 1);
    columns->addLayout(m_bankSide, 2);
    // Without a bank grid its widgets still exist and stay wired up below; they are only hidden.
    if (!setup.bankGrid) {
        m_bankLabel->hide();
        m_bankView->hide();
    }

    m_status->setObjectName(QStringLiteral("Stat"));
    statusBar()->addWidget(m_status, 1);

    // Both the view and its viewport are filtered: focus events arrive at the view, mouse events
    // at the viewport.
    for (QTableView* view : {m_libraryView, m_bankView}) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        LibraryListModel* model = view == m_libraryView ? m_libraryModel : m_bankModel;
        // Clicks are passed on as the librarian's position and the column's kind. An invalid
        // index, such as a click below the last row, is ignored.
        connect(view, &QTableView::clicked, this, [this, model](const QModelIndex& i) {
            if (i.isValid())
                cellClicked(model->grid(), model->positionOf(i.row()), model->kindOf(i.column()));
        });
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
            // The grid right-clicked is the one the pop-up and the keys after it act on.
            view->setFocus(Qt::MouseFocusReason);
            m_focused = view == m_libraryView ? LibraryGrid::Library : LibraryGrid::Bank;
            refreshEditItems();
            // exec blocks until the menu closes. Its items were just refreshed for the grid that
            // was right-clicked.
            m_editMenu->exec(view->viewport()->mapToGlobal(at));
        });
        // A change of current row turns Copy, Cut and Delete on or off.
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &LibraryWindow::refreshEditItems);
    }
    connect(m_libraryModel, &LibraryListModel::bankRowsDropped, this,
            [this](const std::vector<std::size_t>& positions, std::size_t before) {
                // The bank entries that were dropped go into the library in front of the position
                // `before`.
                m_base.addFromBank(positions, before);
                // afterEdit may save at once, or ask for a file name when the library has none.
                afterEdit();
            });
    connect(m_libraryModel, &LibraryListModel::filesDropped, this,
            [this](const QStringList& paths) { loadLibraryFile(paths.front(), LibrarySource::Load, true); });
    connect(m_bankModel, &LibraryListModel::filesDropped, this,
            [this](const QStringList& paths) { insertFile(paths.front()); });
    // The main window's list shows a bank entry renamed here.
    connect(m_bankModel, &LibraryListModel::bankEntryRenamed, &m_events, &SessionEvents::banksReplaced);
    // A bank received or loaded elsewhere shows here at once.
    connect(&m_events, &SessionEvents::banksReplaced, this, [this] {
        // showBank is called again with the same number only when the shown bank is not the file
        // bank, so that bank's list is read anew.
        if (m_base.bankShown() != m_base.fileBank())
            m_base.showBank(m_base.bankShown());
    });
}

// Order matters. The stretch follows any bank buttons the kind added, so those sit left and Exit
// sits far right. The menus are built before the observer is set and before the two refresh calls,
// so the Edit actions those calls enable already exist.
void LibraryWindow::finishSetup() {
    m_bankButtonRow->addStretch();
    auto* exit = new QPushButton(QStringLiteral("Exit"), centralWidget());
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setFocusPolicy(Qt::NoFocus);
    // Exit only hides the window; the librarian and any unsaved changes remain.
    connect(exit, &QPushButton::clicked, this, &QWidget::hide);
    m_bankButtonRow->addWidget(exit);

    buildMenus();
    m_base.setObserver(this);
    // Settings are read only if the librarian has not read them yet.
    if (!m_base.settingsRead())
        m_base.readSettings();
    // Shows the bank that was shown before; when that is the file bank, bank 0 is shown instead.
    if (m_setup.bankGrid)
        m_base.showBank(m_base.bankShown() != m_base.fileBank() ? m_base.bankShown() : 0);
    // Both refreshes are called directly, so the grids, label, title and Edit items are filled
    // before the librarian reports any change.
    bankListChanged();
    libraryChanged();
    // 2610 twips at 15 a pixel is 174 pixels.
    setMinimumHeight(2610 / 15);
}

// Unhooks the observer first, so the librarian keeps no pointer to a window being destroyed.
LibraryWindow::~LibraryWindow() {
    m_base.setObserver(nullptr);
}

// The object name lets action() and refreshEditItems find the item later; an empty shortcut leaves
// it without one.
QAction* LibraryWindow::addItem(QMenu* menu, const QString& objectName, const QString& caption,
                                const QKeySequence& shortcut) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(objectName);
    a->setShortcut(shortcut);
    return a;
}

// findChild searches all descendants by object name and returns null for a command the setup left
// out, such as mnuSort or mnuAutoSave.
QAction* LibraryWindow::action(const QString& name) const {
    return findChild<QAction*>(name);
}

// The button never takes focus, so clicking it leaves the grid focused and m_focused unchanged.
QPushButton* LibraryWindow::addBankButton(const QString& caption, const QString& objectName,
                                          const QString& tip) {
    auto* button = new QPushButton(caption, centralWidget());
    button->setObjectName(objectName);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);
    m_bankButtonRow->addWidget(button);
    return button;
}

QString LibraryWindow::askOpen(const QString& title, const char* filter) {
    return askOpenFileName(this, m_session, title, qtFileFilter(filter));
}

// Each item gets an object name, which is how refreshEditItems, action() and tests reach it. Sort
// and Auto Save exist only when the setup asks for them.
void LibraryWindow::buildMenus() {
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    QMenu* file = m_fileMenu;
    connect(addItem(file, QStringLiteral("mnuNew"), QStringLiteral("&New"),
                    QKeySequence(QStringLiteral("Ctrl+N"))),
            &QAction::triggered, this, [this] { newLibrary(); });
    connect(addItem(file, QStringLiteral("mnuLoad"), QStringLiteral("&Load Library"),
                    QKeySequence(QStringLiteral("Ctrl+O"))),
            &QAction::triggered, this, [this] {
                // The prompt comes before the dialog, so cancelling either one leaves the library
                // as it is.
                if (!savePrompt())
                    return;
                const QString path = chooseLoadName();
                // The browser folder changes only after a load that succeeded.
                if (!path.isEmpty() && m_base.loadFile(path.toStdString(), LibrarySource::Load))
                    browserFolderChanged(QFileInfo(path).absolutePath());
            });
    // The kind's own commands go right after Load Library.
    addLoadCommands(file);
    connect(addItem(file, QStringLiteral("mnuSaveAs"), QStringLiteral("&Save Library As..."),
                    QKeySequence(QStringLiteral("Ctrl+A"))),
            &QAction::triggered, this, &LibraryWindow::saveAs);
    connect(addItem(file, QStringLiteral("mnuSave"), QStringLiteral("Save"),
                    QKeySequence(QStringLiteral("Ctrl+S"))),
            &QAction::triggered, this, &LibraryWindow::save);
    // The check mark is read from the librarian each time the File menu opens. If that changes its
    // state, toggled fires and writes the same value back to the librarian.
    if (m_setup.autoSave) {
        QAction* autoSave = addItem(file, QStringLiteral("mnuAutoSave"), QStringLiteral("Auto Save"));
        autoSave->setCheckable(true);
        connect(autoSave, &QAction::toggled, this, [this](bool on) { m_base.setAutoSave(on); });
        connect(file, &QMenu::aboutToShow, this,
                [this, autoSave] { autoSave->setChecked(m_base.autoSave()); });
    }
    connect(addItem(file, QStringLiteral("mnuDisplayPatchView"), QStringLiteral("&Display In Patch View")),
            &QAction::triggered, this, [this] {
                emit patchViewRequested(nameToText(m_base.caption()), nameToText(m_base.patchViewText()));
            });
    file->addSeparator();
    // Exit hides the window, as the Exit button does.
    connect(addItem(file, QStringLiteral("mnuExit"), QStringLiteral("&Exit")), &QAction::triggered, this,
            &QWidget::hide);

    m_editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    m_editMenu->setObjectName(QStringLiteral("mnuEdit"));
    connect(addItem(m_editMenu, QStringLiteral("mnuCopy"), QStringLiteral("&Copy"),
                    QKeySequence(QStringLiteral("Ctrl+C"))),
            &QAction::triggered, this, &LibraryWindow::copy);
    connect(addItem(m_editMenu, QStringLiteral("mnuPasteAdd"), QStringLiteral("&Paste Add"),
                    QKeySequence(QStringLiteral("Ctrl+V"))),
            &QAction::triggered, this, &LibraryWindow::pasteAdd);
    connect(addItem(m_editMenu, QStringLiteral("mnuCut"), QStringLiteral("C&ut"),
                    QKeySequence(QStringLiteral("Ctrl+X"))),
            &QAction::triggered, this, &LibraryWindow::cut);
    connect(addItem(m_editMenu, QStringLiteral("mnuDelete"), QStringLiteral("&Delete"),
                    QKeySequence(QStringLiteral("Shift+Del"))),
            &QAction::triggered, this, &LibraryWindow::remove);
    // Without sort in the setup no mnuSort exists, and refreshEditItems skips it.
    if (m_setup.sort)
        connect(addItem(m_editMenu, QStringLiteral("mnuSort"), QStringLiteral("Sort")), &QAction::triggered,
                this, &LibraryWindow::sort);
    m_editMenu->addSeparator();
    connect(addItem(m_editMenu, QStringLiteral("mnuUndo"), QStringLiteral("&Undo"), QKeySequence::Undo),
            &QAction::triggered, this, &LibraryWindow::undo);
    QAction* redoItem = addItem(m_editMenu, QStringLiteral("mnuRedo"), QStringLiteral("&Redo"));
    // The desktop's own Redo key, and both of the usual ones whatever the desktop: Ctrl+Y and Ctrl+Shift+Z.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const char* key : {"Ctrl+Y", "Ctrl+Shift+Z"})
        if (!redoKeys.contains(QKeySequence(QString::fromLatin1(key))))
            redoKeys << QKeySequence(QString::fromLatin1(key));
    redoItem->setShortcuts(redoKeys);
    connect(redoItem, &QAction::triggered, this, &LibraryWindow::redo);
    m_editMenu->addSeparator();
    connect(addItem(m_editMenu, QStringLiteral("mnuFindDuplicates"), QStringLiteral("Find Duplicates")),
            &QAction::triggered, this, &LibraryWindow::findDuplicates);
    connect(addItem(m_editMenu, QStringLiteral("mnuRemoveDuplicates"), QStringLiteral("Remove Duplicates")),
            &QAction::triggered, this, &LibraryWindow::removeDuplicates);
    // The items are refreshed again as the menu opens, which also catches clipboard changes made
    // while the window was inactive.
    connect(m_editMenu, &QMenu::aboutToShow, this, &LibraryWindow::refreshEditItems);
}

// Kept up to date with every change of the library, the focused grid, its current row and the clipboard, not
// only when the menu opens: a greyed action ignores its shortcut.
void LibraryWindow::refreshEditItems() {
    // With the bank grid focused, every Edit command except Copy is greyed.
    const bool library = m_focused == LibraryGrid::Library;
    QTableView* view = library ? m_libraryView : m_bankView;
    const bool current = view->currentIndex().isValid();
    // The duplicate commands need at least one library entry, whatever the current row.
    const bool entries = m_base.count(LibraryGrid::Library) > 0;
    const auto enable = [this](const char* name, bool on) {
        if (QAction* a = action(QString::fromLatin1(name)))
            a->setEnabled(on);
    };
    enable("mnuCopy", current);
    enable("mnuPasteAdd", library && m_base.canPaste());
    enable("mnuCut", library && current);
    enable("mnuDelete", library && current);
    enable("mnuSort", library);
    enable("mnuUndo", library && m_base.canUndo());
    enable("mnuRedo", library && m_base.canRedo());
    enable("mnuFindDuplicates", library && entries);
    enable("mnuRemoveDuplicates", library && entries);
}

// Chooses the entry to keep current. A position a command stored in m_keepCurrent wins; otherwise
// the current row's position from before the refresh is used. The flag is cleared on use, so a
// stored position applies to one change only.
void LibraryWindow::libraryChanged() {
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
    // The column is read before the refresh. Without a current index it is -1, which becomes 0.
    const int column = std::max(m_libraryView->currentIndex().column(), 0);
    m_libraryModel->refresh();
    const std::size_t size = m_base.count(LibraryGrid::Library);
    if (hadCurrent && size > 0) {
        // The kept position is clamped to the last entry: after entries 8 and 9 of 10 are removed,
        // keep 8 becomes 7. If rowOf gives a value below zero the entry has no row in the grid,
        // and then nothing is made current.
        const int row = m_libraryModel->rowOf(std::min(keep, size - 1));
        if (row >= 0)
            makeCurrent(m_libraryModel->index(row, column));
    }
    QString caption = nameToText(m_base.caption());
    // The title ends in " *" while the library has unsaved changes.
    if (m_base.modified())
        caption += QStringLiteral(" *");
    setWindowTitle(caption);
    // Other windows hear of every library change through SessionEvents.
    emit m_events.libraryEntriesChanged();
    refreshEditItems();
}

void LibraryWindow::makeCurrent(const QModelIndex& index) {
    // The entry alone is selected. The view's own setCurrentIndex would read the keys still held: after
    // Ctrl+V it would add the row to the selection, and the next Cut would take two entries.
    m_libraryView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
}

// The label shows the bank's text and its tooltip shows the bank's file.
void LibraryWindow::bankListChanged() {
    m_bankModel->refresh();
    m_bankLabel->setText(QString::fromStdString(m_base.bankLabel()));
    m_bankLabel->setToolTip(QString::fromStdString(m_base.bankFile()));
    refreshEditItems();
}

void LibraryWindow::libraryStatus(const std::string& text) {
    setStatus(nameToText(text));
}

void LibraryWindow::showMessage(const std::string& text) {
    messageBox(this, nameToText(text));
}

void LibraryWindow::setStatus(const QString& text) {
    m_status->setText(text);
}

bool LibraryWindow::renaming() const {
    // A rename in progress is the name box open over a cell.
    for (const QTableView* view : {m_libraryView, m_bankView})
        for (const QLineEdit* box : view->findChildren<QLineEdit*>())
            if (box->isVisible())
                return true;
    // No visible name box in either grid means no rename is in progress.
    return false;
}

bool LibraryWindow::savePrompt() {
    if (!m_base.modified())
        return true;
    // The library by its file's name; an untitled one by its kind.
    const std::string& path = m_base.path();
    // An untitled library shows its base caption; otherwise only the file name is shown, so
    // a/b/strings.lib shows as strings.lib.
    const QString name =
        path.empty() ? nameToText(m_base.baseCaption()) : QFileInfo(QString::fromStdString(path)).fileName();
    switch (askToSave(QString::fromLatin1(library_texts::kSavePrompt).arg(name))) {
    case SaveAnswer::Save:
        // save may fall through to Save As. Its false result, from a failure or a cancelled
        // dialog, stops the command.
        return save();
    case SaveAnswer::DontSave:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

bool LibraryWindow::loadLibraryFile(const QString& path, LibrarySource source, bool quiet) {
    if (!savePrompt())
        return false;
    // Set before loadFile, so the change the load causes makes position 0 current instead of the
    // old library's row.
    m_keepCurrent = 0;
    m_keepCurrentSet = true;
    return m_base.loadFile(path.toStdString(), source, quiet);
}

void LibraryWindow::insertFile(const QString& path) {
    m_base.insertFile(path.toStdString());
}

void LibraryWindow::showBank(int bank) {
    m_base.showBank(bank);
}

void LibraryWindow::newLibrary() {
    if (savePrompt())
        m_base.newLibrary();
}

bool LibraryWindow::save() {
    // NeedsName means the library has no file yet, and the Save As dialog is used instead.
    switch (m_base.save()) {
    case LibrarySaveResult::Saved:
        return true;
    case LibrarySaveResult::NeedsName:
        return saveAs();
    case LibrarySaveResult::Failed:
        break;
    }
    return false;
}

bool LibraryWindow::saveAs() {
    const QString path = chooseSaveName();
    // A cancelled dialog or a failed write leaves the browser folder where it was.
    if (path.isEmpty() || m_base.saveAs(path.toStdString()) != LibrarySaveResult::Saved)
        return false;
    browserFolderChanged(QFileInfo(path).absolutePath());
    return true;
}

void LibraryWindow::browserFolderChanged(const QString& folder) {
    m_base.setBrowserFolder(folder.toStdString());
}

void LibraryWindow::writeSettings() {
    m_base.writeSettings();
}

void LibraryWindow::afterEdit() {
    // Only NeedsName leads to anything: an automatic save of an untitled library opens Save As.
    // Other results are ignored here.
    if (m_base.saveIfAutomatic() == LibrarySaveResult::NeedsName)
        saveAs();
}

// The selected rows are sorted ascending and then mapped to positions; with nothing selected, the
// current row alone is used. For example, rows 5 and 2 selected give the positions of rows 2 then
// 5. The result is empty when there is no current row either.
std::vector<std::size_t> LibraryWindow::selectedPositions(QTableView* view, LibraryListModel* model) const {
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

void LibraryWindow::pasteToLibrary() {
    // Forces the library as the target, so Paste Add runs whatever grid had focus.
    m_focused = LibraryGrid::Library;
    pasteAdd();
}

void LibraryWindow::copy() {
    // While a name is being edited, Copy does nothing.
    if (renaming())
        return;
    const bool library = m_focused == LibraryGrid::Library;
    QTableView* view = library ? m_libraryView : m_bankView;
    LibraryListModel* model = library ? m_libraryModel : m_bankModel;
    if (!view->currentIndex().isValid())
        return;
    // Both the current entry's position and the selected positions go to the librarian.
    m_base.copy(m_focused, model->positionOf(view->currentIndex().row()), selectedPositions(view, model));
    refreshEditItems();
}

void LibraryWindow::pasteAdd() {
    if (renaming() || m_focused != LibraryGrid::Library || !m_base.canPaste())
        return;
    const QModelIndex current = m_libraryView->currentIndex();
    // Pastes in front of the current entry, or at position 0 when there is none.
    const std::size_t before = current.isValid() ? m_libraryModel->positionOf(current.row()) : 0;
    const std::size_t added = m_base.pasteAdd(before);
    // The entry that was current stays current, now further down.
    if (current.isValid()) {
        // For example, with the current entry at position 4 and 3 entries pasted, it is now at 7,
        // and that row is made current.
        const int row = m_libraryModel->rowOf(before + added);
        if (row >= 0)
            makeCurrent(m_libraryModel->index(row, std::max(current.column(), 0)));
    }
    afterEdit();
}

void LibraryWindow::remove() {
    if (renaming() || m_focused != LibraryGrid::Library || !m_libraryView->currentIndex().isValid())
        return;
    const auto positions = selectedPositions(m_libraryView, m_libraryModel);
    // The first selected position stays current: after entries 3 to 5 are removed, the entry that
    // followed them has moved up to 3.
    m_keepCurrent = positions.empty() ? 0 : positions.front();
    m_keepCurrentSet = true;
    m_base.remove(positions);
    afterEdit();
}

void LibraryWindow::cut() {
    if (m_focused != LibraryGrid::Library)
        return;
    // Copy, then remove the same selection; both do nothing while renaming.
    copy();
    remove();
}

void LibraryWindow::sort() {
    if (renaming() || m_focused != LibraryGrid::Library)
        return;
    // After sorting, the first entry becomes current.
    m_keepCurrent = 0;
    m_keepCurrentSet = true;
    m_base.sort();
}

// Undo and Redo do no check of their own; their greyed actions keep them from firing with the bank
// grid focused.
void LibraryWindow::undo() {
    m_base.undo();
}

void LibraryWindow::redo() {
    m_base.redo();
}

void LibraryWindow::findDuplicates() {
    // The librarian's marks replace the model's, and the status reports how many rows the model
    // now counts as marked.
    auto marks = m_base.findDuplicates();
    m_libraryModel->setMarks(std::move(marks));
    setStatus(QString::fromLatin1(library_texts::kDuplicatesFound).arg(m_libraryModel->markedCount()));
}

void LibraryWindow::removeDuplicates() {
    m_base.removeDuplicates();
}

void LibraryWindow::cellClicked(LibraryGrid grid, std::size_t position, LibraryColumnKind kind) {
    // Here only Send columns act; clicks on other kinds of column do nothing.
    if (kind == LibraryColumnKind::Send)
        m_base.send(grid, position);
}

void LibraryWindow::dragBankLabel() {
    // An empty bank starts no drag. Column 0 of each row stands for the whole row in the mime
    // data.
    if (m_base.count(LibraryGrid::Bank) == 0)
        return;
    QModelIndexList rows;
    for (int row = 0; row < m_bankModel->rowCount(); ++row)
        rows << m_bankModel->index(row, 0);
    auto* drag = new QDrag(m_bankLabel);
    drag->setMimeData(m_bankModel->mimeData(rows));
    // exec blocks until the drop ends. It offers copy only, which the library grid accepts.
    drag->exec(Qt::CopyAction);
}

// Three jobs in turn. Focus events for both grids are tracked and never consumed. A left press on
// the bank label is consumed. The swap drag on the library viewport is handled last.
bool LibraryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == m_libraryView || watched == m_bankView)) {
        m_focused = watched == m_libraryView ? LibraryGrid::Library : LibraryGrid::Bank;
        refreshEditItems();
    }
    if (watched == m_bankLabel && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        dragBankLabel();
        // Consuming the press keeps the label from handling it further.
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
                m_libraryModel->kindOf(at.column()) == LibraryColumnKind::Number &&
                m_base.count(LibraryGrid::Library) > 1) {
                // Swapping needs a left press in a Number column and at least two entries. The
                // press is consumed, so the view starts no selection drag or rename.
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
                        return nameToText(
                            m_base.nameOf(LibraryGrid::Library, m_libraryModel->positionOf(row)));
                    };
                    // For example, dragging from Piano over Strings shows " Piano <-> Strings".
                    setStatus(QStringLiteral(" ") + name(m_swapFrom) + QStringLiteral(" <-> ") +
                              name(over.row()));
                }
                // Every move during a swap is consumed, including moves over no row.
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_swapFrom >= 0) {
                const int from = m_swapFrom;
                // Cleared first, so the release ends the swap whatever happens after.
                m_swapFrom = -1;
                m_libraryView->viewport()->unsetCursor();
                const QModelIndex to = m_libraryView->indexAt(mouse->position().toPoint());
                // A release off the rows or back on the starting row ends the swap without
                // swapping.
                if (to.isValid() && to.row() != from) {
                    // The destination position stays current, so after a drag from row 2 to row 6
                    // the current row stays 6, which now holds the dragged entry.
                    m_keepCurrent = m_libraryModel->positionOf(to.row());
                    m_keepCurrentSet = true;
                    m_base.swap(m_libraryModel->positionOf(from), m_libraryModel->positionOf(to.row()));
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

void LibraryWindow::changeEvent(QEvent* event) {
    // The base handler runs first, and the refresh waits until finishSetup has built the menus,
    // which sets m_editMenu.
    QMainWindow::changeEvent(event);
    // Another window may have filled the clipboard meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_editMenu)
        refreshEditItems();
}

void LibraryWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Each time the window appears, a shown bank other than the file bank is read again, as in the
    // banksReplaced handler.
    if (m_setup.bankGrid && m_base.bankShown() != m_base.fileBank())
        m_base.showBank(m_base.bankShown());
}

} // namespace quillon
