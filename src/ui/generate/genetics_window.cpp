// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generate/genetics_window.h"

#include <QFocusEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMetaMethod>
#include <QVBoxLayout>
#include <chrono>

#include "session/session.h"
#include "ui/app/file_dialogs.h"
#include "ui/generate/patch_compare_window.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/name_text.h"

namespace quillon {

// m_breeding is the session's breeding state, shared by every Genetics window built on this
// session.
GeneticsWindow::GeneticsWindow(SessionEvents& events, const Texts& texts, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_events(events), m_session(events.session()),
      m_breeding(events.session().breeding()), m_texts(texts) {
    setObjectName(QString::fromLatin1(texts.objectName));
    setWindowTitle(QStringLiteral("Genetics"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* outer = new QVBoxLayout(central);
    // No progress bar: a litter is bred in a few milliseconds, so it would never move.
    m_columns = new QHBoxLayout;
    outer->addLayout(m_columns, 1);

    m_autoDump = new QCheckBox(QStringLiteral("Auto Dump"), central);
    m_autoDump->setObjectName(QStringLiteral("AutoDump"));
    // Both auto options start on; the subclass decides where to place them.
    m_autoDump->setChecked(true);
    m_autoEdit = new QCheckBox(QStringLiteral("Auto Edit"), central);
    m_autoEdit->setObjectName(QStringLiteral("AutoEdit"));
    m_autoEdit->setChecked(true);

    // The Kids column is built here but added to the layout by the subclass through kidsColumn().
    m_kidsColumn = new QVBoxLayout;
    m_kidsColumn->addWidget(new QLabel(QStringLiteral("The Kids:"), central));
    m_kids = new RecordList(QStringLiteral("Kids"), QStringLiteral("Resultant Offspring"), central);
    m_kidsColumn->addWidget(m_kids, 3);
    m_kidsColumn->addWidget(new QLabel(QStringLiteral("Top Offspring:"), central));
    m_top = new RecordList(QStringLiteral("TheBest"), QStringLiteral("Drag selected Kids here. "), central);
    m_kidsColumn->addWidget(m_top, 2);
    // Both lists share these handlers and are told apart by the role each lambda captures.
    for (RecordList* list : {m_kids, m_top}) {
        const List role = roleOf(list);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this, [this, role](const QPoint& at) {
            if (role == List::Top)
                popUpTop(at);
            else
                popUpKids(at);
        });
        connect(list, &QListWidget::currentRowChanged, this, [this, role](int row) { audition(role, row); });
        connect(list, &RecordList::currentClickedAgain, this, [this, role](int row) { audition(role, row); });
        // Dragging a row carries that record's bytes under the mime type given in texts.
        list->setDragSource(texts.recordMime, [this, role](int row) { return bytes(role, row); });
    }
    // A Kid dropped on the Top list is kept there.
    m_top->acceptDropsFrom(m_kids, [this](int row) { keepKid(row); });

    m_rename = new QLineEdit(central);
    m_rename->setObjectName(QStringLiteral("Rename"));
    m_rename->setToolTip(QString::fromLatin1(texts.renameTip));
    // The rename editor takes at most 10 characters and stays hidden until startRename places it
    // over a row. The event filter closes it when it loses focus.
    m_rename->setMaxLength(10);
    m_rename->hide();
    m_rename->installEventFilter(this);
    // A single rename is applied on every keystroke; Return ends the edit.
    connect(m_rename, &QLineEdit::textEdited, this, &GeneticsWindow::renameEdited);
    connect(m_rename, &QLineEdit::returnPressed, this, &GeneticsWindow::renameFinished);
}

// The constructor does not call this, so each subclass must call it. Compare uses the currently
// selected Kid.
void GeneticsWindow::buildMenus(bool blankEntry) {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    m_librarian = menuBar()->addAction(QStringLiteral("&LIBRARIAN"));
    m_librarian->setObjectName(QStringLiteral("mnuLibrarian"));
    connect(m_librarian, &QAction::triggered, this, &GeneticsWindow::librarianRequested);
    if (blankEntry)
        menuBar()->addAction(QString())->setEnabled(false);
    QAction* compare = menuBar()->addAction(QStringLiteral("&Compare"));
    compare->setObjectName(QStringLiteral("mnuCompare"));
    connect(compare, &QAction::triggered, this, [this] { compareWithMommy(m_kids->currentRow()); });
}

// Enabling is checked again on every show, so a connection made after construction still takes
// effect.
void GeneticsWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The library of this kind may not be there to open (the main window connects the ones it has).
    if (m_librarian)
        m_librarian->setEnabled(
            isSignalConnected(QMetaMethod::fromSignal(&GeneticsWindow::librarianRequested)));
}

void GeneticsWindow::refresh() {
    refillKids();
    refillTop();
}

// Every refill emits breedingListsChanged so that other views follow.
void GeneticsWindow::refillKids() {
    m_kids->setLines(lines(List::Kids));
    emit m_events.breedingListsChanged();
}

void GeneticsWindow::refillTop() {
    m_top->setLines(lines(List::Top));
    emit m_events.breedingListsChanged();
}

// A drop that carries no row, -1, is ignored.
void GeneticsWindow::keepKid(int row) {
    if (row < 0)
        return;
    keep(row);
    refillTop();
}

void GeneticsWindow::clearTop() {
    clearKept();
    refillTop();
}

// The row is checked against the role's size. Trailing spaces are trimmed: "Piano     " becomes
// "Piano", and a name of only spaces gives npos + 1 = 0, which erases it all. The editor is at
// least 120 wide and 6 pixels taller than the row.
void GeneticsWindow::startRename(RecordList* list, int row) {
    const List role = roleOf(list);
    if (row < 0 || static_cast<std::size_t>(row) >= size(role))
        return;
    m_renaming = list;
    m_renameRow = row;
    m_renameAll = false;
    std::string text = name(role, row);
    text.erase(text.find_last_not_of(' ') + 1);
    m_rename->setText(nameToText(text));
    const QRect r = list->visualItemRect(list->item(row));
    m_rename->setGeometry(
        QRect(list->mapTo(centralWidget(), r.topLeft()), QSize(std::max(r.width(), 120), r.height() + 6)));
    m_rename->show();
    m_rename->raise();
    m_rename->setFocus();
}

// Rename-all mode is set only if startRename accepted the row and made the Kids list the one being
// renamed.
void GeneticsWindow::startRenameAll(int row) {
    startRename(m_kids, row);
    m_renameAll = m_renaming == m_kids;
}

// In rename-all mode nothing is applied while typing; the name reaches all Kids only when Return
// is pressed.
void GeneticsWindow::renameEdited(const QString& text) {
    if (!m_renaming || m_renameAll)
        return;
    const List role = roleOf(m_renaming);
    rename(role, m_renameRow, textToName(text));
    // Only the edited item is updated, not the whole list, so the editor stays over its row.
    if (QListWidgetItem* item = m_renaming->item(m_renameRow))
        item->setText(nameToText(lines(role)[static_cast<std::size_t>(m_renameRow)]));
    emit m_events.breedingListsChanged();
}

// In rename-all mode the text goes to every Kid and the list is refilled; a single rename was
// already applied while typing.
void GeneticsWindow::renameFinished() {
    if (m_renameAll) {
        renameAllKids(textToName(m_rename->text()));
        refillKids();
    }
    endRename();
}

void GeneticsWindow::endRename() {
    m_renaming = nullptr;
    m_renameAll = false;
    m_rename->hide();
}

// Losing focus closes the editor; a rename-all then ends without being applied.
bool GeneticsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_rename && event->type() == QEvent::FocusOut && m_rename->isVisible())
        endRename();
    return QMainWindow::eventFilter(watched, event);
}

void GeneticsWindow::saveTopAsLibrary() {
    const QString path =
        askSaveFileName(this, m_session, QString::fromLatin1(m_texts.libraryTitle), QString(),
                        qtFileFilter(m_texts.libraryFilter), QString::fromLatin1(m_texts.libraryExtension));
    if (!path.isEmpty())
        reportWrite(saveKept(path.toStdString()), path);
}

void GeneticsWindow::reportWrite(bool written, const QString& path) {
    // The top offspring live only for the run: a user must know when they did not reach the disk.
    if (!written)
        messageBox(this, QStringLiteral("Could not write\r\n") + path);
}

// The compare window is created once, on first use, and reused afterwards. A missing selection
// (-1) becomes row 0 on either side.
void GeneticsWindow::compareWithMommy(int kidRow) {
    if (!m_compare)
        m_compare = new PatchCompareWindow(m_events, this);
    m_compare->setKind(m_texts.compareKind);
    m_compare->setSide(0, QStringLiteral("Mommy"), std::max(0, mommyRow()));
    m_compare->setSide(1, QStringLiteral("Kids"), std::max(0, kidRow));
    m_compare->show();
    m_compare->raise();
}

// A right-click outside any item does nothing. The clicked row becomes current first, which also
// plays it through currentRowChanged.
void GeneticsWindow::popUpKids(const QPoint& at) {
    QListWidgetItem* item = m_kids->itemAt(at);
    if (!item)
        return;
    const int row = m_kids->row(item);
    m_kids->setCurrentRow(row);
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("&Copy ") + item->text()), &QAction::triggered, this,
            [this, row] { copyToClipboard(List::Kids, row); });
    connect(menu.addAction(QStringLiteral("&Rename ")), &QAction::triggered, this,
            [this, row] { startRename(m_kids, row); });
    connect(menu.addAction(QStringLiteral("Rename All")), &QAction::triggered, this,
            [this, row] { startRenameAll(row); });
    addKidsItems(menu, row);
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("Compare with Mommy")), &QAction::triggered, this,
            [this, row] { compareWithMommy(row); });
    menu.exec(m_kids->viewport()->mapToGlobal(at));
}

// The Top menu acts on the current row, not the row under the pointer, and does not open when
// nothing is selected.
void GeneticsWindow::popUpTop(const QPoint& at) {
    const int row = m_top->currentRow();
    if (row < 0)
        return;
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("&Rename")), &QAction::triggered, this,
            [this, row] { startRename(m_top, row); });
    connect(menu.addAction(QStringLiteral("&Copy ") + m_top->item(row)->text()), &QAction::triggered, this,
            [this, row] { copyToClipboard(List::Top, row); });
    connect(menu.addAction(QStringLiteral("C&lear Top Offspring")), &QAction::triggered, this,
            &GeneticsWindow::clearTop);
    connect(menu.addAction(QString::fromLatin1(m_texts.saveLibraryItem)), &QAction::triggered, this,
            &GeneticsWindow::saveTopAsLibrary);
    addTopItems(menu);
    menu.exec(m_top->viewport()->mapToGlobal(at));
}

} // namespace quillon
