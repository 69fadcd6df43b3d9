// SPDX-License-Identifier: GPL-3.0-or-later
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "files/file_io.h"
#include "model/all_data.h"
#include "model/dump_codec.h"
#include "model/initial_records.h"
#include "test_app.h"
#include "ui/app/bank_panel.h"
#include "ui/app/gui_setup.h"
#include "ui/drums/drum_kit_editor.h"
#include "ui/editors/effects_editor.h"
#include "ui/generate/patch_compare_window.h"
#include "ui/library/combi_library_window.h"
#include "ui/library/drum_library_window.h"
#include "ui/library/effect_library_window.h"
#include "ui/library/file_list_window.h"
#include "ui/library/file_search_window.h"
#include "ui/library/patch_view_window.h"
#include "ui/library/program_library_window.h"
#include "ui/midi/write_window.h"
#include "virtual01w/virtual_01w.h"

namespace quillon {

namespace {

// Builds a test program from initialProgram() with the given name; everything else is left as
// initialProgram() made it, so records built here differ from one another only in name and in the
// byte set from `sound`.
ProgramRecord named(const std::string& name, Byte sound) {
    ProgramRecord p = initialProgram();
    setRecordName(p, name);
    p[10] = 0; // SINGLE: oscillator 1 alone
    p[12] = 5; // "Hard EP", no piano in its name
    p[13] = 0;
    p[40] = sound;
    return p;
}

// Reads the name column of every row the model shows, in display order, so a filtered or sorted
// view is read as the user sees it. Trimming drops the padding of the fixed-width name, so a name
// held as "Organ     " compares as "Organ".
std::vector<std::string> shownNames(LibraryListModel* model) {
    std::vector<std::string> names;
    for (int row = 0; row < model->rowCount(); ++row)
        names.push_back(model->data(model->index(row, LibraryListModel::kNameColumn), Qt::DisplayRole)
                            .toString()
                            .trimmed()
                            .toStdString());
    return names;
}

// Returns the cell's centre in viewport coordinates, which is where QTest mouse events sent to
// view->viewport() must be aimed; an invalid index gives an empty rect and so a meaningless point.
QPoint cellCentre(QTableView* view, int row, int column) {
    return view->visualRect(view->model()->index(row, column)).center();
}

// The four library windows of one Quillon, made as their commands make them.
std::vector<LibraryWindow*> allLibraries(App& app) {
    // The order is program, combination, effect, drum; loops over this list rely on it, for
    // example to pair each window with its file extension.
    return {app.window->programLibrary(), app.window->combiLibrary(), app.window->effectLibrary(),
            app.window->drumLibrary()};
}

// Answers the next question window by clicking one of its buttons, keeping its title, text and buttons.
class PromptClicker : public QObject {
public:
    // The 10 ms timer keeps firing while a modal box runs its own event loop, so the box is
    // answered from inside exec() and the command that opened it can return. The timer stops only
    // when the clicker is destroyed, so each clicker is made just before the command it answers
    // and lives only as long as that command's check.
    explicit PromptClicker(QString button) : m_button(std::move(button)) {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Ticks with no modal message box up do nothing, which is why the clicker can be made
            // before the box exists.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            text = box->text();
            buttons.clear();
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                buttons << b->text();
                if (b->text() == m_button)
                    chosen = b;
            }
            // Sorted so tests compare the set of button texts and not their on-screen order, which
            // Qt lays out differently by platform.
            buttons.sort();
            // Clicking the button lets the box return that button's role; with no button of that
            // text the box is ended as Cancel, so a wrong label still closes the prompt.
            if (chosen)
                QTest::mouseClick(chosen, Qt::LeftButton);
            else
                box->done(QMessageBox::Cancel);
        });
        m_timer.start(10);
    }
    // Title, text and buttons of the last box seen; all stay empty if no box was up while the
    // clicker lived.
    QString title;
    QString text;
    QStringList buttons;

private:
    QString m_button;
    QTimer m_timer;
};

// Opens the Edit menu as a pop-up over a grid by a right click at `at`, and closes it again, choosing the
// item `choose` on the way when one is named.
bool rightClickMenu(QTableView* view, QPoint at, const QString& choose = {}) {
    // The single-shot timer is queued before the event is sent and runs at the next event-loop
    // pass. `opened` is read straight after sendEvent, so it is true only if the pop-up was up and
    // handled during that call, as happens when the menu runs its own event loop.
    bool opened = false;
    QTimer::singleShot(0, view, [&opened, choose] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        opened = true;
        // findChild matches the action's object name, such as "mnuCopy", not its text; Return on
        // the active action triggers it, while Escape closes the menu without choosing.
        if (QAction* item = choose.isEmpty() ? nullptr : menu->findChild<QAction*>(choose)) {
            menu->setActiveAction(item);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    // The event carries both the viewport-local point and its global position, the two a
    // context-menu handler may read.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    // The window the pop-up came from is active again, as a desktop makes it.
    view->window()->activateWindow();
    QApplication::setActiveWindow(view->window());
    // True only if the menu was seen and the grid's window became active again, so key clicks sent
    // afterwards reach the grid.
    return opened && QTest::qWaitForWindowActive(view->window());
}

// The first column a click neither sends, writes, dumps nor plays from, nor swaps by.
int quietColumn(LibraryListModel* model) {
    // Scans the columns from the left and returns the first name or text column; column 0 is the
    // fallback when none qualifies.
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->kindOf(c) == LibraryColumnKind::Name || model->kindOf(c) == LibraryColumnKind::Text)
            return c;
    return 0;
}

// Quillon on the Virtual 01W in program mode, with the program library open on a library of four.
struct LibraryApp {
    // Each step needs the one before: the toolbar switches to program mode so the library command
    // opens the program library, and the file is written before it is loaded. `ok` is false if any
    // step fails, and every test checks it first.
    LibraryApp() {
        ok = app.start();
        app.window->action(QStringLiteral("tbar1.programs"))->trigger();
        app.window->action(QStringLiteral("Toolbar1.library"))->trigger();
        window = app.window->programLibrary();
        // The window's own prompt is kept in realPrompt before being replaced. The replacement
        // records each question in `prompts` and answers with `answer`, without showing a dialog.
        realPrompt = window->askToSave;
        window->askToSave = [this](const QString& text) {
            prompts << text;
            return answer;
        };
        // "four.1pl" holds Bass, piano 1, Organ and Piano 2 in that order; the mixed case of the
        // two piano names is what the search and sort tests read.
        path = app.file("four.1pl").string();
        writeFileAtomically(
            path, concatRecords(std::vector<ProgramRecord>{named("Bass", 1), named("piano 1", 2),
                                                           named("Organ", 3), named("Piano 2", 4)}));
        ok = ok && window->isVisible() && window->loadLibraryFile(QString::fromStdString(path));
    }
    ProgramLibrarian& librarian() { return window->librarian(); }

    App app;
    ProgramLibraryWindow* window = nullptr;
    std::string path;
    QStringList prompts;
    // Don't Save by default, so a command that asks before replacing the library goes ahead
    // without saving.
    LibraryWindow::SaveAnswer answer = LibraryWindow::SaveAnswer::DontSave;
    std::function<LibraryWindow::SaveAnswer(const QString&)> realPrompt;
    bool ok = false;
};

} // namespace

class LibraryWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so every App started by a test finds the resources loaded.
    void initTestCase() { initQuillonResources(); }
    void sendAndWriteReachTheInstrument();
    void rowsAndTheLabelDropFromTheBankGrid();
    void searchSortDeleteAndUndo();
    void renameInPlaceAndSwapByTheNumberColumn();
    void duplicatesAreMarkedAndRemoved();
    void replacingAModifiedLibraryAsksFirst();
    void aStoppedSavePromptReplacesNothing();
    void everyLibraryAsksSaveDontSaveOrCancel();
    void editKeysWorkAfterTheMenuWasOpened();
    void patchViewListsTheLibraryAndPrintsToPdf();
    void fileListLoadsAndForgetsMissingFiles();
    void fileSearchFindsAddsAndCancels();
    void selectionsNeverQueueDumps();
    void compareOpensFromTheLibraryAndTheBankList();
    void fileBrowserLoadsTheFileClicked();
    void fileBrowserComesBesideTheGridsWideEnoughToRead();
    void allDataFileListLoadsOnlyAllDataFiles();
    void combinationLibrarySendsWritesInsertsAndSaves();
    void effectLibraryInsertsAllDataAndSendsOnlyTheEffects();
    void drumLibraryTakesDrumsFromTheKitEditorAndDumpsThemBack();
};

// Row 2 is Organ; a click in the Send column must reach both the virtual instrument's edit buffer
// and the session's current program. QTRY_COMPARE retries the instrument read until it matches or
// times out.
void LibraryWindowTest::sendAndWriteReachTheInstrument() {
    LibraryApp l;
    QVERIFY(l.ok);
    QCOMPARE(l.window->windowTitle(), QString::fromStdString("Program Library - " + l.path));
    QTest::mouseClick(l.window->libraryView()->viewport(), Qt::LeftButton, {},
                      cellCentre(l.window->libraryView(), 2, LibraryListModel::kSendColumn));
    QTRY_COMPARE(
        l.app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().editProgram); }),
        std::string("Organ     "));
    // The session's copy is compared without waiting once the instrument has been seen to change.
    QCOMPARE(recordName(l.app.session->model().currentProgram), std::string("Organ     "));

    // "W" sends the entry, then the write dialog stores it; the bank shown beside the library follows.
    l.window->openWriteDialog = [&l] {
        // The dialog made here is driven by code: bank B, slot 12, Write, then a wait for the
        // status line, so the W click returns only after the write has finished.
        WriteWindow write(l.app.window->events(), l.window);
        write.bankButton(1)->click();
        write.list()->setCurrentRow(12);
        write.write();
        QTRY_COMPARE(l.app.window->statusText(), QStringLiteral(" WRITE COMPLETED"));
    };
    // Bank B is shown beside the library so the grid there holds the slot the write lands in.
    l.window->bankButton(1)->click();
    QCOMPARE(l.window->bankLabel()->text(), QStringLiteral("Programs Bank B:"));
    // Row 0 is Bass; the W column first sends the entry, then calls openWriteDialog.
    QTest::mouseClick(l.window->libraryView()->viewport(), Qt::LeftButton, {},
                      cellCentre(l.window->libraryView(), 0, LibraryListModel::kWriteColumn));
    QCOMPARE(
        l.app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().programs[1][12]); }),
        std::string("Bass      "));
    // The bank grid is read right after the write, so it must show the new name without a reload.
    QCOMPARE(shownNames(l.window->bankModel())[12], std::string("Bass"));
}

void LibraryWindowTest::rowsAndTheLabelDropFromTheBankGrid() {
    LibraryApp l;
    QVERIFY(l.ok);
    l.window->bankButton(1)->click();
    const auto& bankB = l.app.session->model().programs[1];
    LibraryListModel* bank = l.window->bankModel();
    LibraryListModel* library = l.window->libraryModel();
    // Row 5 of bank B dropped on library row 1 lands before entry 1.
    std::unique_ptr<QMimeData> row(bank->mimeData({bank->index(5, 1)}));
    QVERIFY(library->dropMimeData(row.get(), Qt::CopyAction, -1, -1, library->index(1, 1)));
    // The four entries from the file plus the one dropped make 5.
    QCOMPARE(l.librarian().library().size(), 5u);
    QCOMPARE(l.librarian().library()[1], bankB[5]);
    QVERIFY(l.librarian().library().modified());

    // The whole bank, as dragging the label carries it, appended below the last row.
    QModelIndexList all;
    // Bank B has 100 rows; dropped on an invalid parent they are appended, so 5 + 100 = 105
    // entries and the last, index 104, is bank row 99.
    for (int r = 0; r < bank->rowCount(); ++r)
        all << bank->index(r, 0);
    std::unique_ptr<QMimeData> rows(bank->mimeData(all));
    QVERIFY(library->dropMimeData(rows.get(), Qt::CopyAction, -1, -1, {}));
    QCOMPARE(l.librarian().library().size(), 105u);
    QCOMPARE(l.librarian().library()[104], bankB[99]);

    // A file dropped on the bank grid is shown there.
    auto files = std::make_unique<QMimeData>();
    files->setUrls({QUrl::fromLocalFile(QString::fromStdString(l.path))});
    // A dropped file URL replaces what the bank grid shows, and the label names the file as the
    // source instead of a bank letter.
    QVERIFY(bank->dropMimeData(files.get(), Qt::CopyAction, -1, -1, {}));
    QCOMPARE(l.window->bankLabel()->text(), QStringLiteral("Programs From File:"));
    QCOMPARE(shownNames(bank), (std::vector<std::string>{"Bass", "piano 1", "Organ", "Piano 2"}));
}

void LibraryWindowTest::searchSortDeleteAndUndo() {
    LibraryApp l;
    QVERIFY(l.ok);
    LibraryListModel* model = l.window->libraryModel();
    // "PIAN" matches both "piano 1" and "Piano 2", so the search ignores case.
    QTest::keyClicks(l.window->searchBox(), QStringLiteral("PIAN"));
    QCOMPARE(shownNames(model), (std::vector<std::string>{"piano 1", "Piano 2"}));
    // Row 1 of the filtered view is Piano 2; its number column shows 3, its place in the whole
    // library, not its row in the filtered view.
    QCOMPARE(model->data(model->index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("3"));

    // Delete while filtered takes the entry the user sees, not the one at that place in the library.
    l.window->libraryView()->setFocus();
    // Row 1 of the filtered view is entry 3 of the library, Piano 2, and that is the entry
    // removed.
    l.window->libraryView()->setCurrentIndex(model->index(1, 1));
    l.window->action(QStringLiteral("mnuDelete"))->trigger();
    QCOMPARE(shownNames(model), (std::vector<std::string>{"piano 1"}));
    // Clearing the box lifts the filter; Piano 2 is gone and the other three keep their order.
    l.window->searchBox()->clear();
    QCOMPARE(shownNames(model), (std::vector<std::string>{"Bass", "piano 1", "Organ"}));

    // Sorting gives Bass, Organ, piano 1: the lower-case name does not come first.
    l.window->action(QStringLiteral("mnuSort"))->trigger();
    QCOMPARE(shownNames(model), (std::vector<std::string>{"Bass", "Organ", "piano 1"}));
    // The first Undo takes back the sort, the second takes back the delete, and Redo deletes Piano
    // 2 again, so undo and redo walk one history in order.
    l.window->action(QStringLiteral("mnuUndo"))->trigger();
    QCOMPARE(shownNames(model), (std::vector<std::string>{"Bass", "piano 1", "Organ"}));
    l.window->action(QStringLiteral("mnuUndo"))->trigger();
    QCOMPARE(shownNames(model), (std::vector<std::string>{"Bass", "piano 1", "Organ", "Piano 2"}));
    l.window->action(QStringLiteral("mnuRedo"))->trigger();
    QCOMPARE(shownNames(model), (std::vector<std::string>{"Bass", "piano 1", "Organ"}));
}

void LibraryWindowTest::renameInPlaceAndSwapByTheNumberColumn() {
    LibraryApp l;
    QVERIFY(l.ok);
    QTableView* view = l.window->libraryView();
    const QModelIndex name = l.window->libraryModel()->index(2, LibraryListModel::kNameColumn);
    view->setCurrentIndex(name);
    // edit() opens the delegate's editor as a QLineEdit child of the view, which findChild then
    // picks up.
    view->edit(name);
    auto* box = view->findChild<QLineEdit*>();
    QVERIFY(box);
    // The box takes what the instrument shows as typed, and no more than the name holds.
    QCOMPARE(box->maxLength(), 10);
    box->clear();
    // Each character goes in as its own key press, as if typed. Worked: "Caf" is taken, "é" and
    // "µ" are dropped while the spaces around them stay, "Organ" brings the text to 10 characters,
    // and " Deluxe" is refused by maxLength, leaving "Caf  Organ".
    for (const QChar c : QStringLiteral("Caf\u00e9 \u00b5 Organ Deluxe")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
    QCOMPARE(box->text(), QStringLiteral("Caf  Organ"));
    // Return commits the editor; QTRY_COMPARE waits for the new name to reach the librarian.
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_COMPARE(recordName(l.librarian().library()[2]), std::string("Caf  Organ"));

    // A name changed in bank A shows in the main window's list at once.
    QTableView* bank = l.window->bankView();
    // Row 3 of bank A is renamed through the bank grid beside the library.
    const QModelIndex bankName = l.window->bankModel()->index(3, LibraryListModel::kNameColumn);
    bank->edit(bankName);
    auto* bankBox = bank->findChild<QLineEdit*>();
    QVERIFY(bankBox);
    bankBox->setText(QStringLiteral("Renamed"));
    QTest::keyClick(bankBox, Qt::Key_Return);
    // A list item is the two-digit number, two spaces and the name padded to ten characters, so
    // "Renamed" is followed by three spaces.
    QTRY_COMPARE(l.app.window->bankPanel()->programList()->item(3)->text(), QStringLiteral("03  Renamed   "));

    // A press in the number column of row 0 and a move to row 3 start a swap; while the button is
    // still down the status line names both entries, each padded to ten characters.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 0, 0));
    QTest::mouseMove(view->viewport(), cellCentre(view, 3, 0));
    QCOMPARE(l.window->statusLabel()->text(), QStringLiteral(" Bass       <-> Piano 2   "));
    // Releasing over row 3 swaps Bass and Piano 2; rows 1 and 2 stay where they were.
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 3, 0));
    QCOMPARE(shownNames(l.window->libraryModel()),
             (std::vector<std::string>{"Piano 2", "piano 1", "Caf  Organ", "Bass"}));
    // Pressing a name only selects.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 0, 1));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 1, 1));
    QCOMPARE(recordName(l.librarian().library()[0]), std::string("Piano 2   "));
}

void LibraryWindowTest::duplicatesAreMarkedAndRemoved() {
    LibraryApp l;
    QVERIFY(l.ok);
    // The copy of entry 1 differs from it in its name and at one byte, yet the test expects both
    // rows to be marked as duplicates.
    ProgramRecord same = l.librarian().library()[1];
    setRecordName(same, "Same Sound");
    same[142] = 99;
    l.librarian().append({same});
    l.window->action(QStringLiteral("mnuFindDuplicates"))->trigger();
    LibraryListModel* model = l.window->libraryModel();
    // A marked row has a background colour; row 0, Bass, has none.
    QVERIFY(model->data(model->index(1, 1), Qt::BackgroundRole).isValid());
    QVERIFY(model->data(model->index(4, 1), Qt::BackgroundRole).isValid());
    QVERIFY(!model->data(model->index(0, 1), Qt::BackgroundRole).isValid());
    // Removing duplicates drops the later copy at row 4 and keeps the first, leaving the original
    // four; Undo brings back all five rows.
    l.window->action(QStringLiteral("mnuRemoveDuplicates"))->trigger();
    QCOMPARE(shownNames(model), (std::vector<std::string>{"Bass", "piano 1", "Organ", "Piano 2"}));
    l.window->action(QStringLiteral("mnuUndo"))->trigger();
    QCOMPARE(model->rowCount(), 5);
}

void LibraryWindowTest::replacingAModifiedLibraryAsksFirst() {
    LibraryApp l;
    QVERIFY(l.ok);
    // Swapping two entries is enough to make the library modified, so the drop below must ask
    // first.
    l.librarian().swap(0, 1);
    auto files = std::make_unique<QMimeData>();
    files->setUrls({QUrl::fromLocalFile(QString::fromStdString(l.path))});
    LibraryListModel* library = l.window->libraryModel();
    // The question names the file by its file name only. The recorded answer is Don't Save, so the
    // file is loaded anyway and the library is unmodified again.
    QVERIFY(library->dropMimeData(files.get(), Qt::CopyAction, -1, -1, {}));
    QCOMPARE(l.prompts, QStringList{QStringLiteral("Save changes to four.1pl?")});
    QVERIFY(!l.librarian().library().modified());

    // Loading a bank makes an untitled library; Save then asks for a name instead of overwriting the file.
    l.window->action(QStringLiteral("mnuFromBank(0)"))->trigger();
    QCOMPARE(l.window->windowTitle(), QStringLiteral("Program Library *"));
    const std::string saved = l.app.file("bank a.1pl").string();
    // With no path to save to, Save asks chooseSaveName for one, and gets `saved`.
    l.window->chooseSaveName = [&saved] { return QString::fromStdString(saved); };
    l.window->action(QStringLiteral("mnuSave"))->trigger();
    // All 100 programs go to the new file, while four.1pl keeps its four.
    QCOMPARE(readWholeFile(saved)->size(), 100u * kProgramSize);
    QCOMPARE(readWholeFile(l.path)->size(), 4u * kProgramSize);
    QCOMPARE(l.window->statusLabel()->text(), QString::fromStdString(" Saved: " + saved));

    // Closing the program with unsaved changes asks once more.
    l.librarian().swap(0, 1);
    l.prompts.clear();
    l.app.window->close();
    QCOMPARE(l.prompts.size(), 1);
}

// Every command that would replace a library with unsaved changes stops, and replaces nothing, when the
// prompt is cancelled, when the save it asked for fails, or when the Save As that save needed is cancelled.
void LibraryWindowTest::aStoppedSavePromptReplacesNothing() {
    LibraryApp l;
    QVERIFY(l.ok);
    // Messages shown while the commands run are collected in messages.texts, which is cleared
    // before each command.
    MessageCatcher messages;
    using Answer = LibraryWindow::SaveAnswer;
    const std::string other = l.app.file("other.1pl").string();
    // "other.1pl" holds one program; each command below would replace the library with something
    // else if it were let through.
    QVERIFY(writeFileAtomically(other, concatRecords(std::vector<ProgramRecord>{named("Other", 9)})));
    const std::string lockedFolder = l.app.file("locked").string();
    const std::string locked = lockedFolder + "/four.1pl";
    // Load and save names are answered without dialogs: Load picks "other.1pl", and Save As gets
    // an empty name, which the cancelled Save As rounds need.
    l.window->chooseLoadName = [&other] { return QString::fromStdString(other); };
    l.window->chooseSaveName = [] { return QString(); };
    // The file browser is shown on the data folder so the file browser command has an item named
    // "other" to click.
    l.window->action(QStringLiteral("mnuShowFiles"))->trigger();
    l.window->showFolder(l.app.folder);
    QListWidget* browser = l.window->fileBrowser()->files();
    FileListWindow* list = l.window->fileList();

    // Each entry pairs a name, used in failure messages, with a command that would replace the
    // library. Closing Quillon is among them; as every stop keeps the main window open, it can run
    // again in the next round.
    const std::vector<std::pair<const char*, std::function<void()>>> commands{
        {"New", [&] { l.window->action(QStringLiteral("mnuNew"))->trigger(); }},
        {"Load Library", [&] { l.window->action(QStringLiteral("mnuLoad"))->trigger(); }},
        {"a drop",
         [&] {
             QMimeData files;
             files.setUrls({QUrl::fromLocalFile(QString::fromStdString(other))});
             l.window->libraryModel()->dropMimeData(&files, Qt::CopyAction, -1, -1, {});
         }},
        {"the file browser",
         [&] {
             const auto items = browser->findItems(QStringLiteral("other"), Qt::MatchExactly);
             QCOMPARE(items.size(), 1);
             QTest::mouseClick(browser->viewport(), Qt::LeftButton, {},
                               browser->visualItemRect(items.front()).center());
         }},
        {"the file list",
         [&] {
             l.librarian().recent().add(other);
             list->refresh();
             const auto items = list->list()->findItems(QString::fromStdString(other), Qt::MatchExactly);
             QCOMPARE(items.size(), 1);
             list->list()->setCurrentItem(items.front());
             QTest::mouseClick(list->loadButton(), Qt::LeftButton);
         }},
        {"Load From Bank", [&] { l.window->action(QStringLiteral("mnuFromBank(1)"))->trigger(); }},
        {"closing Quillon", [&] { l.app.window->close(); }},
    };
    enum class Stop { Cancel, FailedSave, CancelledSaveAs };
    // Every command runs under every stop, 3 × 7 = 21 rounds, each starting from a library freshly
    // loaded or built from a bank.
    for (Stop stop : {Stop::Cancel, Stop::FailedSave, Stop::CancelledSaveAs})
        for (const auto& [name, command] : commands) {
            // `what` names the command and the stop, for example "a drop after a failed save", so
            // a failing check says which round broke.
            const QByteArray what = QByteArray(name) + " after " +
                                    QByteArray(stop == Stop::Cancel       ? "Cancel"
                                               : stop == Stop::FailedSave ? "a failed save"
                                                                          : "a cancelled Save As");
            // Don't Save during setup, so the load below replaces the previous round's
            // still-modified library without saving it.
            l.answer = Answer::DontSave;
            if (stop == Stop::Cancel) {
                QVERIFY(l.window->loadLibraryFile(QString::fromStdString(l.path)));
            } else if (stop == Stop::FailedSave) {
                // Saved where a file has since taken the folder's place: the write fails, even for root.
                std::filesystem::create_directories(lockedFolder);
                // The file is copied into the folder and loaded from there, so the library's path
                // lies inside that folder.
                QVERIFY(writeFileAtomically(locked, *readWholeFile(l.path)));
                QVERIFY(l.window->loadLibraryFile(QString::fromStdString(locked)));
                std::filesystem::remove_all(lockedFolder);
                // The folder is then replaced by a plain 3-byte file at the same path, so a later
                // save to locked/four.1pl cannot create its file.
                QVERIFY(writeFileAtomically(lockedFolder, Bytes(3)));
            } else {
                // A bank load leaves an untitled library, so the Save answered below needs Save
                // As, and chooseSaveName returns an empty name.
                l.window->action(QStringLiteral("mnuFromBank(0)"))->trigger();
            }
            // The swap makes the library modified; records, path and title are taken after it, so
            // the checks compare with the state the prompt must keep.
            l.librarian().swap(0, 1);
            const std::vector<ProgramRecord> records = l.librarian().library().records();
            const std::string path = l.librarian().library().path();
            const QString title = l.window->windowTitle();
            l.prompts.clear();
            messages.texts.clear();
            // Cancel stops at the prompt itself; the other two stops answer Save and fail in the
            // save that follows.
            l.answer = stop == Stop::Cancel ? Answer::Cancel : Answer::Save;

            command();
            // Exactly one prompt, and the library's records, path, modified flag and title all
            // unchanged; the main window still shown proves a close was refused too.
            QVERIFY2(l.prompts.size() == 1, what.constData());
            QVERIFY2(l.librarian().library().records() == records, what.constData());
            QVERIFY2(l.librarian().library().path() == path, what.constData());
            QVERIFY2(l.librarian().library().modified(), what.constData());
            QVERIFY2(l.window->windowTitle() == title, what.constData());
            QVERIFY2(l.app.window->isVisible(), what.constData());
            // A failed save shows one message naming the locked path; the 3-byte file is then
            // removed so the next round's create_directories can make the folder again.
            if (stop == Stop::FailedSave) {
                QTRY_COMPARE(messages.texts.size(), 1);
                QVERIFY2(messages.texts.front().contains(QString::fromStdString(locked)), what.constData());
                std::filesystem::remove(lockedFolder);
            }
        }

    // Saved, the command goes on.
    l.answer = Answer::DontSave;
    // The answer is Save this time, so New writes the swapped library back to four.1pl and then
    // empties the window.
    QVERIFY(l.window->loadLibraryFile(QString::fromStdString(l.path)));
    l.librarian().swap(0, 1);
    l.answer = Answer::Save;
    l.window->action(QStringLiteral("mnuNew"))->trigger();
    QVERIFY(l.librarian().library().empty());
    QCOMPARE(readWholeFile(l.path)->size(), 4u * kProgramSize);
    // After the swap piano 1 leads the file; names are held padded to ten characters, so only the
    // first seven are compared.
    QCOMPARE(recordName(programsFromFile(*readWholeFile(l.path), LibrarySource::Load)->front()).substr(0, 7),
             std::string("piano 1"));

    // A second Quillon started read-only asks too (library files live wherever the user keeps them), but
    // leaves the data folder's settings files alone.
    const auto settings = l.app.file(kProgramLibrarySettingsFile);
    // The settings file is deleted first, so its absence after the close shows nothing wrote it.
    std::filesystem::remove(settings);
    // Read-only mode still asks about the library, and with Don't Save the main window closes.
    l.app.session->setReadOnly(true);
    l.librarian().append({named("Kept", 5)});
    l.prompts.clear();
    l.answer = Answer::DontSave;
    l.app.window->close();
    QCOMPARE(l.prompts.size(), 1);
    QVERIFY(!l.app.window->isVisible());
    QVERIFY(!std::filesystem::exists(settings));
}

// The question itself, in all four libraries: "Save changes to" the library's file, or the untitled library,
// with Save, Don't Save and Cancel. The drum library's recent files ask it too.
void LibraryWindowTest::everyLibraryAsksSaveDontSaveOrCancel() {
    App app;
    QVERIFY(app.start());
    DrumLibraryWindow* drums = app.window->drumLibrary();
    // A drum library with one drum is saved to kit.drl, giving the drum library a recent file for
    // the mnuRecent(0) command below; chooseNewName answers the name the drum library's New asks
    // for.
    const std::string kit = app.file("kit.drl").string();
    drums->librarian().addDrum(0);
    QCOMPARE(drums->librarian().saveAs(kit), LibrarySaveResult::Saved);
    drums->chooseNewName = [&app] { return QString::fromStdString(app.file("new.drl").string()); };
    for (LibraryWindow* window : allLibraries(app)) {
        window->show();
        Librarian& librarian = window->librarianBase();
        const QByteArray what = window->objectName().toLatin1();
        // Each library is made modified its own way: the drum library by adding drum 1, the others
        // by copying entries 0 and 1 of bank 0.
        if (window == drums) {
            drums->librarian().addDrum(1);
        } else {
            librarian.showBank(0);
            librarian.addFromBank({0, 1}, 0);
        }
        QVERIFY2(librarian.modified(), what.constData());
        const std::size_t entries = librarian.count(LibraryGrid::Library);
        // The expected name is the file name without its folder when the library has a path,
        // otherwise the caption of an untitled library.
        const QString name = librarian.path().empty()
                                 ? QString::fromStdString(librarian.baseCaption())
                                 : QFileInfo(QString::fromStdString(librarian.path())).fileName();
        std::vector<QAction*> commands{window->action(QStringLiteral("mnuNew"))};
        // refreshRecentMenu builds the recent-file actions, so mnuRecent(0) can be found only
        // after it.
        if (window == drums) {
            drums->refreshRecentMenu();
            commands.push_back(drums->findChild<QAction*>(QStringLiteral("mnuRecent(0)")));
            QVERIFY(commands.back());
        }
        for (QAction* command : commands) {
            // Each command is cancelled: title, text and the three buttons are checked, and the
            // library keeps its entries and stays modified.
            PromptClicker cancel(QStringLiteral("Cancel"));
            command->trigger();
            QCOMPARE(cancel.title, QString::fromStdString(librarian.promptCaption()));
            QCOMPARE(cancel.text, QStringLiteral("Save changes to %1?").arg(name));
            QCOMPARE(cancel.buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Don't Save"),
                                                  QStringLiteral("Save")}));
            QVERIFY2(librarian.count(LibraryGrid::Library) == entries, what.constData());
            QVERIFY2(librarian.modified(), what.constData());
        }
        // The clicker is made before the trigger because the prompt blocks inside it; Don't Save
        // lets New go through, leaving an empty, unmodified library.
        PromptClicker dontSave(QStringLiteral("Don't Save"));
        window->action(QStringLiteral("mnuNew"))->trigger();
        QVERIFY2(librarian.count(LibraryGrid::Library) == 0, what.constData());
        QVERIFY2(!librarian.modified(), what.constData());
    }
}

// The Edit menu's keys act whatever the menu showed when it was last opened: opened over the list beside
// the library, with no current row, nothing to take back and perhaps nothing copied, in all four libraries.
void LibraryWindowTest::editKeysWorkAfterTheMenuWasOpened() {
    App app;
    QVERIFY(app.start());
    // One extension per library, in the order allLibraries returns them.
    const char* const extensions[] = {".1pl", ".1cl", ".kfx", ".drl"};
    std::size_t index = 0;
    for (LibraryWindow* window : allLibraries(app)) {
        const QByteArray what = window->objectName().toLatin1();
        Librarian& librarian = window->librarianBase();
        QTableView* view = window->libraryView();
        LibraryListModel* model = window->libraryModel();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // A library of three, read from its file: nothing to take back.
        const bool bankGrid = window->bankView()->isVisibleTo(window);
        if (bankGrid) {
            librarian.showBank(0);
            librarian.addFromBank({0, 1, 2}, 0);
        } else
            for (int drum = 0; drum < 3; ++drum)
                app.window->drumLibrary()->librarian().addDrum(drum);
        // Saving and reloading leaves three entries with no undo history.
        const std::string file = app.file("three").string() + extensions[index++];
        QVERIFY2(librarian.saveAs(file) == LibrarySaveResult::Saved, what.constData());
        QVERIFY2(librarian.loadFile(file, LibrarySource::Load), what.constData());
        QVERIFY2(!librarian.canUndo(), what.constData());
        const std::size_t three = librarian.count(LibraryGrid::Library);
        QVERIFY2(three == 3, what.constData());

        // The pop-up opened over an empty place of the library grid, then closed.
        view->setFocus();
        // With no current index and a right click near the bottom-left of the viewport, the menu
        // opens over no row and shows Delete disabled; the keys below must work anyway.
        view->setCurrentIndex({});
        QVERIFY2(rightClickMenu(view, QPoint(5, view->viewport()->height() - 5)), what.constData());
        QVERIFY2(!window->action(QStringLiteral("mnuDelete"))->isEnabled(), what.constData());

        // Shift+Del on a row clicked, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z.
        const int column = quietColumn(model);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 0, column));
        // Worked count: Shift+Del takes 3 to 2, Ctrl+Z back to 3, Ctrl+Y to 2; Ctrl+Z then
        // Ctrl+Shift+Z ends at 2, so Ctrl+Shift+Z redoes as Ctrl+Y does.
        QTest::keyClick(view, Qt::Key_Delete, Qt::ShiftModifier);
        QVERIFY2(librarian.count(LibraryGrid::Library) == 2, what.constData());
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(librarian.count(LibraryGrid::Library) == 3, what.constData());
        QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY2(librarian.count(LibraryGrid::Library) == 2, what.constData());
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(librarian.count(LibraryGrid::Library) == 2, what.constData());

        // Ctrl+C, Ctrl+V and Ctrl+X on a row clicked.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 0, column));
        // Ctrl+C then Ctrl+V pastes a copy, 2 to 3; Ctrl+X takes the row out again, 3 to 2.
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(librarian.count(LibraryGrid::Library) == 3, what.constData());
        QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
        QVERIFY2(librarian.count(LibraryGrid::Library) == 2, what.constData());

        // Copy chosen in the pop-up over the list beside the library, then Ctrl+V in the library grid.
        if (bankGrid) {
            QTableView* bank = window->bankView();
            QTest::mouseClick(bank->viewport(), Qt::LeftButton, {},
                              cellCentre(bank, 0, quietColumn(window->bankModel())));
            // Copy chosen from the bank grid's pop-up puts a bank row on the clipboard, and Ctrl+V
            // in the library grid adds it, 2 to 3.
            QVERIFY2(rightClickMenu(bank, cellCentre(bank, 0, 0), QStringLiteral("mnuCopy")),
                     what.constData());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 0, column));
            QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
            QVERIFY2(librarian.count(LibraryGrid::Library) == 3, what.constData());
        }
        // Hidden so the next window in the loop can become the active one.
        window->hide();
    }
}

void LibraryWindowTest::patchViewListsTheLibraryAndPrintsToPdf() {
    LibraryApp l;
    QVERIFY(l.ok);
    l.window->action(QStringLiteral("mnuDisplayPatchView"))->trigger();
    PatchViewWindow* view = l.app.window->patchView();
    QVERIFY(view->isVisible());
    QCOMPARE(view->windowTitle(), QString::fromStdString("Patch View - Program Library - " + l.path));
    const QString text = view->textBox()->toPlainText();
    // The text starts with the library's caption and a blank line, then each entry as a two-digit
    // number, two spaces and the padded name.
    QVERIFY(text.startsWith(QString::fromStdString("Program Library - " + l.path + "\n\n00  Bass      \n")));
    QVERIFY(text.contains(QStringLiteral("\n02  Organ     \n")));
    // Showing bank B replaces the library text and retitles the window.
    view->showProgramBank(1);
    QCOMPARE(view->windowTitle(), QStringLiteral("Patch View - Program Bank B"));

    // No printer needed: the text goes to a PDF file.
    const QString pdf = QString::fromStdString(l.app.file("patches.pdf").string());
    QVERIFY(view->printToPdf(pdf));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Every PDF file begins with "%PDF", which is enough to show a PDF was written.
    QCOMPARE(file.read(4), QByteArray("%PDF"));
}

void LibraryWindowTest::fileListLoadsAndForgetsMissingFiles() {
    LibraryApp l;
    QVERIFY(l.ok);
    const std::string gone = l.app.file("gone.1pl").string();
    // The missing file is put in the recent list ahead of four.1pl, so the list shows two rows
    // with it at row 0.
    l.librarian().recent().add(gone);
    l.window->action(QStringLiteral("mnuProgramFileList"))->trigger();
    FileListWindow* list = l.window->fileList();
    QCOMPARE(list->list()->count(), 2);
    QCOMPARE(list->list()->item(0)->text(), QString::fromStdString(gone));
    // Load stays disabled until a row is chosen.
    QVERIFY(!list->loadButton()->isEnabled());

    MessageCatcher messages;
    list->list()->setCurrentRow(0);
    QVERIFY(list->loadButton()->isEnabled());
    // Loading a missing file shows "Can't Find" with its path and drops it from the recent list,
    // leaving only four.1pl.
    list->loadSelected();
    QCOMPARE(messages.texts, QStringList{QString::fromStdString("Can't Find\n" + gone)});
    QCOMPARE(l.librarian().recent().paths(), std::vector<std::string>{l.path});

    // After New, row 0 is four.1pl, and loading it brings back four entries.
    l.librarian().newLibrary();
    list->list()->setCurrentRow(0);
    list->loadSelected();
    QCOMPARE(l.librarian().library().size(), 4u);
}

void LibraryWindowTest::fileSearchFindsAddsAndCancels() {
    LibraryApp l;
    QVERIFY(l.ok);
    QDir(l.app.folder).mkpath(QStringLiteral("deep/er"));
    // A 172-byte .1pl two folders down; with four.1pl at the top, the search should find two
    // files.
    writeFileAtomically(l.app.file("deep/er/more.1pl"), Bytes(172));
    QStringList added;
    // The first filter gives both the window title and the pattern searched for.
    FileSearchWindow search(
        {QStringLiteral("*.1pl Program Library "), QStringLiteral("*.01w 01W All Data File")},
        [&added](const QStringList& paths) { added << paths; });
    QCOMPARE(search.windowTitle(), QStringLiteral("Find: *.1pl Program Library "));
    search.setFolder(l.app.folder);
    // While searching, Search is disabled and Exit reads Cancel; QTRY_VERIFY waits until
    // searching() turns false.
    search.startSearch();
    QVERIFY(!search.searchButton()->isEnabled());
    QCOMPARE(search.exitButton()->text(), QStringLiteral("Cancel"));
    QTRY_VERIFY(!search.searching());
    QCOMPARE(search.found()->count(), 2);
    QCOMPARE(search.statusLabel()->text(), QStringLiteral(" 2 Files Found."));
    QCOMPARE(search.searchButton()->text(), QStringLiteral("&Reset"));
    // Item 0 is the deeper file; Add passes the selected paths to the callback.
    search.found()->item(0)->setSelected(true);
    search.addButton()->click();
    QCOMPARE(added, QStringList{QString::fromStdString(l.app.file("deep/er/more.1pl").string())});

    // After Reset the search starts again, and Cancel stops it at once and gives Exit back its
    // label.
    search.reset();
    search.startSearch();
    search.exitButton()->click(); // Cancel
    QVERIFY(!search.searching());
    QCOMPARE(search.exitButton()->text(), QStringLiteral("E&xit"));

    // Escape puts the window away and stops its search with it.
    search.reset();
    search.show();
    search.startSearch();
    QVERIFY(search.searching());
    QTest::keyClick(&search, Qt::Key_Escape);
    QVERIFY(!search.isVisible());
    QVERIFY(!search.searching());
}

void LibraryWindowTest::selectionsNeverQueueDumps() {
    LibraryApp l;
    QVERIFY(l.ok);
    Auditioning& auditioning = l.app.session->auditioning();
    DataModel& m = l.app.session->model();
    // Counts, among messages sent from position `from` on, those the test treats as program dumps
    // by their length and one header byte.
    const auto dumpsSince = [&l](std::size_t from) {
        return std::count_if(l.app.sent->begin() + static_cast<std::ptrdiff_t>(from), l.app.sent->end(),
                             [](const Bytes& msg) { return msg.size() == 203 && msg[4] == 0x40; });
    };
    const auto instrumentPlays = [&l] {
        return l.app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().editProgram); });
    };
    // A dump still on the wire for a second: every selection made meanwhile waits, replacing the one
    // before it, and only the last goes out once the wire is free.
    const auto busyWire = [&] {
        // The dump goes to auditioning with a due time one second ahead, so the wire counts as
        // busy.
        auditioning.send(buildProgramDump(initialProgram(), m.globalChannel),
                         AuditionThrottle::Clock::now() + std::chrono::seconds(1));
    };

    // Arrowing down bank C, whose programs live on the computer and are sent as dumps.
    setRecordName(m.programs[2][20], "Twenty");
    BankPanel* panel = l.app.window->bankPanel();
    panel->bankButton(2)->click();
    QListWidget* list = panel->programList();
    list->setCurrentRow(0);
    busyWire();
    // `before` marks where this part's messages begin in the sent list.
    std::size_t before = l.app.sent->size();
    list->setFocus();
    // Twenty Down presses move from row 0 to row 20; while the wire is busy none sends, and once
    // dueAt() is empty exactly one dump went out, for the last row, "Twenty".
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 20);
    QCOMPARE(dumpsSince(before), 0);
    QTRY_VERIFY(!auditioning.dueAt().has_value());
    QCOMPARE(dumpsSince(before), 1);
    QTRY_COMPARE(instrumentPlays(), std::string("Twenty    "));

    // Clicking "Send" down the library.
    busyWire();
    before = l.app.sent->size();
    // Four Send clicks in a row also end in one dump, for the last row, Piano 2.
    for (int row = 0; row < 4; ++row)
        QTest::mouseClick(l.window->libraryView()->viewport(), Qt::LeftButton, {},
                          cellCentre(l.window->libraryView(), row, LibraryListModel::kSendColumn));
    QCOMPARE(dumpsSince(before), 0);
    QTRY_VERIFY(!auditioning.dueAt().has_value());
    QCOMPARE(dumpsSince(before), 1);
    QTRY_COMPARE(instrumentPlays(), std::string("Piano 2   "));
}

void LibraryWindowTest::compareOpensFromTheLibraryAndTheBankList() {
    LibraryApp l;
    QVERIFY(l.ok);
    // Library entry 2 against entry 7 of bank B shown beside it.
    ProgramRecord& b7 = l.app.session->model().programs[1][7];
    // Entry 7 of bank B becomes a copy of library entry 2 with one byte changed. Worked: 87
    // becomes 63 and anything else becomes 87, so the byte differs whatever it held.
    b7 = l.librarian().library()[2];
    b7[50] = static_cast<Byte>(b7[50] == 87 ? 63 : 87);
    l.window->bankButton(1)->click();
    l.window->bankView()->setCurrentIndex(l.window->bankModel()->index(7, 1));
    l.window->libraryView()->setCurrentIndex(l.window->libraryModel()->index(2, 1));
    l.window->action(QStringLiteral("mnuCompareEntries"))->trigger();
    // The compare window is looked for among the main window's children.
    auto* compare = l.app.window->findChild<PatchCompareWindow*>();
    QVERIFY(compare && compare->isVisible());
    QCOMPARE(compare->source(0)->currentText(), QStringLiteral("Library"));
    QCOMPARE(compare->entry(0)->currentIndex(), 2);
    QCOMPARE(compare->source(1)->currentText(), QStringLiteral("Bank B"));
    QCOMPARE(compare->entry(1)->currentIndex(), 7);
    // The two records differ at one byte, so the table has exactly one row.
    QCOMPARE(compare->table()->topLevelItemCount(), 1);
    QCOMPARE(compare->table()->topLevelItem(0)->text(0), QStringLiteral("OSC1 VDF Cutoff"));
    compare->hide();

    // The bank list's pop-up compares the entry clicked with the edit buffer.
    QListWidget* list = l.app.window->bankPanel()->programList();
    list->setCurrentRow(4);
    // The menu is built and its item triggered without showing it; the test then deletes the menu.
    QMenu* menu = l.app.window->bankPanel()->buildPopupMenu();
    menu->findChild<QAction*>(QStringLiteral("popCompare"))->trigger();
    delete menu;
    QVERIFY(compare->isVisible());
    QCOMPARE(compare->source(0)->currentText(), QStringLiteral("Edit Buffer"));
    // The expected bank letter comes from the current bank index: 0 gives "Bank A".
    QCOMPARE(compare->source(1)->currentText(),
             QStringLiteral("Bank %1").arg(QChar('A' + l.app.session->browser().currentBank())));
    QCOMPARE(compare->entry(1)->currentIndex(), 4);
}

void LibraryWindowTest::fileBrowserLoadsTheFileClicked() {
    LibraryApp l;
    QVERIFY(l.ok);
    QAction* showFiles = l.window->action(QStringLiteral("mnuShowFiles"));
    QVERIFY(showFiles->isEnabled());
    // A 0-byte .1pl and a 172-byte .txt; the browser lists only the .1pl files, by name without
    // extension and in order: "empty", "four".
    writeFileAtomically(l.app.file("empty.1pl"), Bytes{});
    writeFileAtomically(l.app.file("not a library.txt"), Bytes(172));
    showFiles->trigger();
    QVERIFY(l.window->fileBrowser()->isVisible());
    l.window->showFolder(l.app.folder);
    QListWidget* files = l.window->fileBrowser()->files();
    QCOMPARE(files->count(), 2);
    QCOMPARE(files->item(0)->text(), QStringLiteral("empty"));
    QCOMPARE(files->item(1)->text(), QStringLiteral("four"));

    // A click asks to save the changed library, then the file clicked is the library: a file of 0 bytes
    // an empty one under its name.
    l.librarian().swap(0, 1);
    // The click asks once; with Don't Save, the 0-byte file loads as an empty library under its
    // own name and goes to the front of the recent list.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
    QCOMPARE(l.prompts.size(), 1);
    QVERIFY(l.librarian().library().empty());
    const std::string empty = l.app.file("empty.1pl").string();
    QCOMPARE(l.window->windowTitle(), QString::fromStdString("Program Library - " + empty));
    QVERIFY(l.window->statusLabel()->text().endsWith(QStringLiteral("  Size: 0 bytes")));
    QCOMPARE(l.librarian().recent().paths().front(), empty);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(1)).center());
    QCOMPARE(l.librarian().library().size(), 4u);
    // The four-entry file written at setup is 688 bytes, four records of 172.
    QVERIFY(l.window->statusLabel()->text().endsWith(QStringLiteral("  Size: 688 bytes")));

    // The folder shown is kept in the settings file at shut-down.
    showFiles->trigger();
    QVERIFY(!l.window->fileBrowser()->isVisible());
    QCOMPARE(QString::fromStdString(l.librarian().browserFolder()),
             QFileInfo(l.app.folder).absoluteFilePath());

    // The browser's files drag as files: dropped on the list beside the library, one is shown there.
    showFiles->trigger();
    // The browser model's mime data for row 1, "four", carries that file's URL, which the bank
    // grid takes as a file drop.
    std::unique_ptr<QMimeData> dragged(files->model()->mimeData({files->model()->index(1, 0)}));
    QVERIFY(files->dragEnabled());
    QCOMPARE(dragged->urls(), QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(l.path))});
    QVERIFY(l.window->bankModel()->dropMimeData(dragged.get(), Qt::CopyAction, -1, -1, {}));
    QCOMPARE(shownNames(l.window->bankModel()),
             (std::vector<std::string>{"Bass", "piano 1", "Organ", "Piano 2"}));

    // Saved in another folder, the browser follows: the file just written is there.
    QDir(l.app.folder).mkpath(QStringLiteral("saved"));
    const std::string elsewhere = l.app.file("saved/kept.1pl").string();
    l.window->chooseSaveName = [&elsewhere] { return QString::fromStdString(elsewhere); };
    // Save As into saved/ makes the browser show that folder, which holds only kept.1pl.
    l.window->action(QStringLiteral("mnuSaveAs"))->trigger();
    QCOMPARE(files->count(), 1);
    QCOMPARE(files->item(0)->text(), QStringLiteral("kept"));
}

void LibraryWindowTest::fileBrowserComesBesideTheGridsWideEnoughToRead() {
    LibraryApp l;
    QVERIFY(l.ok);
    // Waiting for exposure gives the grids their laid-out widths before they are read.
    QVERIFY(QTest::qWaitForWindowExposed(l.window));
    const int libraryWidth = l.window->libraryView()->width();
    const int bankWidth = l.window->bankView()->width();
    l.window->action(QStringLiteral("mnuShowFiles"))->trigger();
    LibraryFileBrowser* browser = l.window->fileBrowser();
    QTRY_VERIFY(browser->isVisible() && browser->width() >= browser->minimumWidth());
    // Room for a folder name of thirty characters, and the grids keep the width they had.
    QVERIFY(browser->width() >= browser->fontMetrics().averageCharWidth() * 30);
    // Two pixels of tolerance allow for layout rounding.
    QTRY_VERIFY(std::abs(l.window->libraryView()->width() - libraryWidth) <= 2);
    QVERIFY(std::abs(l.window->bankView()->width() - bankWidth) <= 2);
    // Put away, it gives the room back.
    const int windowWidth = l.window->width();
    l.window->action(QStringLiteral("mnuShowFiles"))->trigger();
    QTRY_VERIFY(std::abs(l.window->libraryView()->width() - libraryWidth) <= 2);
    // Once hidden, the window shrinks by more than the browser's width.
    QVERIFY(l.window->width() < windowWidth - browser->width());
}

void LibraryWindowTest::allDataFileListLoadsOnlyAllDataFiles() {
    App app;
    QVERIFY(app.start());
    DataModel& m = app.session->model();
    // Program A00 is renamed only for the file: the All Data file is written with "FromList", then
    // the model gets its old record back, so a later load shows by the name.
    ProgramRecord listed = m.programs[0][0];
    setRecordName(m.programs[0][0], "FromList");
    const std::string all = app.file("listed.01w").string();
    QVERIFY(writeFileAtomically(all, buildAllData(m)));
    m.programs[0][0] = listed;
    const std::string short_ = app.file("single.1pl").string();
    // A 172-byte file is listed but is not of All Data length.
    QVERIFY(writeFileAtomically(short_, Bytes(172)));
    // all_lib.ini holds one path per line, each ended by CR LF.
    const std::string lines = short_ + "\r\n" + all + "\r\n";
    QVERIFY(writeFileAtomically(app.file("all_lib.ini"), Bytes(lines.begin(), lines.end())));

    app.window->action(QStringLiteral("mnuFileList"))->trigger();
    // Searching direct children only keeps a file list owned by another window from being found.
    auto* list = app.window->findChild<FileListWindow*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->list()->count(), 2);
    // A file of another length is left alone.
    list->list()->setCurrentRow(0);
    // Row 0, the short file, is left alone: program A00 is unchanged.
    list->loadSelected();
    QCOMPARE(m.programs[0][0], listed);
    list->list()->setCurrentRow(1);
    list->loadSelected();
    QCOMPARE(recordName(m.programs[0][0]), std::string("FromList  "));

    // The list is written back at shut-down.
    QFile::remove(QString::fromStdString(app.file("all_lib.ini").string()));
    app.window->close();
    // Worked: two paths each followed by "\r\n" give their lengths plus 4 bytes.
    QCOMPARE(readWholeFile(app.file("all_lib.ini"))->size(), short_.size() + all.size() + 4);
}

void LibraryWindowTest::combinationLibrarySendsWritesInsertsAndSaves() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.combis"))->trigger();
    app.window->action(QStringLiteral("Toolbar1.library"))->trigger();
    CombiLibraryWindow* window = app.window->combiLibrary();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Combination Library"));
    QCOMPARE(window->bankLabel()->text(), QStringLiteral("Combination Bank A:"));
    QCOMPARE(window->libraryModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("  Combination"));
    // The combination library has no auto-save action, so action() returns null.
    QVERIFY(!window->action(QStringLiteral("mnuAutoSave")));

    // A packed dump of both combination banks fills the list beside the library, bank A first.
    CombiBank first = app.session->model().combis[0];
    setRecordName(first[0], "First A");
    CombiBank second = app.session->model().combis[1];
    setRecordName(second[0], "First B");
    const std::string dump = app.file("banks.syx").string();
    writeFileAtomically(dump, buildCombiBanksDump(first, second, 0));
    window->chooseInsertName = [&dump] { return QString::fromStdString(dump); };
    // BfCom inserts from the name chooseInsertName returns; 200 rows are bank A's 100 followed by
    // bank B's 100.
    window->findChild<QPushButton*>(QStringLiteral("BfCom"))->click();
    QCOMPARE(window->bankModel()->rowCount(), 200);
    QCOMPARE(window->bankLabel()->text(), QStringLiteral("Combinations:"));
    QCOMPARE(window->bankLabel()->toolTip(), QString::fromStdString(dump));

    // Rows dropped from it land in the library.
    LibraryListModel* bank = window->bankModel();
    LibraryListModel* library = window->libraryModel();
    // Row 0 is "First A" and row 100 "First B", the first entry of each bank.
    std::unique_ptr<QMimeData> rows(bank->mimeData({bank->index(0, 1), bank->index(100, 1)}));
    QVERIFY(library->dropMimeData(rows.get(), Qt::CopyAction, -1, -1, {}));
    QCOMPARE(shownNames(library), (std::vector<std::string>{"First A", "First B"}));
    // Rows of another library window's list are that window's entries, not this one's.
    ProgramLibraryWindow* programs = app.window->programLibrary();
    // Mime data from the program library's bank grid is refused by both canDropMimeData and
    // dropMimeData.
    programs->showBank(0);
    std::unique_ptr<QMimeData> foreign(programs->bankModel()->mimeData({programs->bankModel()->index(3, 1)}));
    QVERIFY(!library->canDropMimeData(foreign.get(), Qt::CopyAction, -1, -1, {}));
    QVERIFY(!library->dropMimeData(foreign.get(), Qt::CopyAction, -1, -1, {}));

    // Send: the instrument's edit buffer; W: then written where the write dialog says.
    QTest::mouseClick(window->libraryView()->viewport(), Qt::LeftButton, {},
                      cellCentre(window->libraryView(), 1, LibraryListModel::kSendColumn));
    QTRY_COMPARE(app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().editCombi); }),
                 std::string("First B   "));
    // The write dialog puts row 0, First A, in slot 40 of bank A.
    window->openWriteDialog = [&] {
        WriteWindow write(app.window->events(), window);
        write.bankButton(0)->click();
        write.list()->setCurrentRow(40);
        write.write();
        QTRY_COMPARE(app.window->statusText(), QStringLiteral(" WRITE COMPLETED"));
    };
    QTest::mouseClick(window->libraryView()->viewport(), Qt::LeftButton, {},
                      cellCentre(window->libraryView(), 0, LibraryListModel::kWriteColumn));
    QCOMPARE(app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().combis[0][40]); }),
             std::string("First A   "));

    // Saved as a .1cl file and loaded again, the library is the same.
    const std::string saved = app.file("two.1cl").string();
    window->chooseSaveName = [&saved] { return QString::fromStdString(saved); };
    window->action(QStringLiteral("mnuSave"))->trigger();
    // Two combinations written, and the title now names the file.
    QCOMPARE(readWholeFile(saved)->size(), 2u * kCombiSize);
    QCOMPARE(window->windowTitle(), QString::fromStdString("Combination Library - " + saved));
    window->action(QStringLiteral("mnuNew"))->trigger();
    QCOMPARE(library->rowCount(), 0);
    window->chooseLoadName = [&saved] { return QString::fromStdString(saved); };
    window->action(QStringLiteral("mnuLoad"))->trigger();
    QCOMPARE(shownNames(library), (std::vector<std::string>{"First A", "First B"}));

    // The toolbar's library in program mode is the program library again.
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    QVERIFY(!window->isVisible());
}

void LibraryWindowTest::effectLibraryInsertsAllDataAndSendsOnlyTheEffects() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    // From the effects editor's menu.
    app.window->effectsEditor()->findChild<QAction*>(QStringLiteral("mnuFxLibrary"))->trigger();
    EffectLibraryWindow* window = app.window->effectLibrary();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Ai2 Effect Library Library"));
    QCOMPARE(window->bankLabel()->text(), QStringLiteral("Ai2 Effects:"));
    // Effect label 2 is expected to read "SERIAL" as soon as the window opens.
    QCOMPARE(window->effectLabel(2)->text(), QStringLiteral("SERIAL"));

    const std::string all = app.file("all.01w").string();
    // An All Data file of the current model is inserted through BfCom(0); its 400 rows are
    // labelled as program entries first and as combination entries from row 200.
    writeFileAtomically(all, buildAllData(app.session->model()));
    window->chooseInsertName = [&all] { return QString::fromStdString(all); };
    window->findChild<QPushButton*>(QStringLiteral("BfCom(0)"))->click();
    LibraryListModel* bank = window->bankModel();
    QCOMPARE(bank->rowCount(), 400);
    QCOMPARE(window->bankLabel()->text(), QStringLiteral("Ai2 Effect From File:"));
    QVERIFY(bank->data(bank->index(0, 0), Qt::DisplayRole).toString().startsWith(QStringLiteral("FXP: 00")));
    QVERIFY(
        bank->data(bank->index(200, 0), Qt::DisplayRole).toString().startsWith(QStringLiteral("FXC: 00")));

    // A combination bank's effects; one dragged to the library; Send changes only the program's effects.
    window->combiBankButton(1)->click();
    QCOMPARE(window->bankLabel()->text(), QStringLiteral("Ai2 Effect Combi Bank B:"));
    std::unique_ptr<QMimeData> row(bank->mimeData({bank->index(7, 0)}));
    LibraryListModel* library = window->libraryModel();
    QVERIFY(library->dropMimeData(row.get(), Qt::CopyAction, -1, -1, {}));
    QCOMPARE(library->rowCount(), 1);
    const CombiRecord& source = app.session->model().combis[1][7];
    // The current program is kept to compare after the send; the effects editor is shown so its
    // commit below has something to write back.
    const ProgramRecord before = app.session->model().currentProgram;
    app.window->effectsEditor()->show();
    // Clicking row 0 in column 2 sends the entry's effects.
    QTest::mouseClick(window->libraryView()->viewport(), Qt::LeftButton, {},
                      cellCentre(window->libraryView(), 0, 2));
    // The effects editor left open shows what was sent: what it writes back later is the same.
    app.window->effectsEditor()->commit();
    const ProgramRecord& after = app.session->model().currentProgram;
    // From the effects offset to the end the current program equals the combination's effects;
    // every byte before that offset is as it was.
    QVERIFY(
        std::equal(after.begin() + kProgramEffectsOffset, after.end(), source.begin() + kCombiEffectsOffset));
    QVERIFY(std::equal(after.begin(), after.begin() + kProgramEffectsOffset, before.begin()));
    // The instrument's edit program holds the same 29 bytes at the program effects offset.
    QTRY_VERIFY(app.device->withInstrument([&source](Virtual01W& v) {
        return std::equal(source.begin() + kCombiEffectsOffset, source.begin() + kCombiEffectsOffset + 29,
                          v.memory().editProgram.begin() + kProgramEffectsOffset);
    }));
    QVERIFY(!window->effectLabel(0)->text().isEmpty());

    // Saved and loaded again; a file that is no whole number of entries is refused.
    const std::string saved = app.file("fx.kfx").string();
    window->chooseSaveName = [&saved] { return QString::fromStdString(saved); };
    window->action(QStringLiteral("mnuSave"))->trigger();
    // One entry is 109 bytes; a 110-byte file is no whole number of entries, so its load is
    // refused and the message is caught by `messages`.
    QCOMPARE(readWholeFile(saved)->size(), 109u);
    QCOMPARE(window->windowTitle(), QString::fromStdString("Ai2 Effect Library - " + saved));
    window->action(QStringLiteral("mnuNew"))->trigger();
    MessageCatcher messages;
    const std::string odd = app.file("odd.kfx").string();
    writeFileAtomically(odd, Bytes(110, 0x20));
    QVERIFY(!window->loadLibraryFile(QString::fromStdString(odd)));
    QVERIFY(window->loadLibraryFile(QString::fromStdString(saved)));
    QCOMPARE(library->rowCount(), 1);
    // The library's name cell begins with the bank row's text; only its first 19 characters are
    // compared.
    QCOMPARE(library->data(library->index(0, 1), Qt::DisplayRole).toString().left(19),
             bank->data(bank->index(7, 0), Qt::DisplayRole).toString());
}

void LibraryWindowTest::drumLibraryTakesDrumsFromTheKitEditorAndDumpsThemBack() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.drumkit"))->trigger();
    DrumKitEditor* editor = app.window->drumKitEditor();
    editor->show();
    editor->action(QStringLiteral("mnuInstrumentLib"))->trigger();
    DrumLibraryWindow* window = app.window->drumLibrary();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Drum Sound Library"));
    // The sound list has one row per drum of a kit.
    QCOMPARE(window->currentSound()->count(), kDrumsPerKit);

    // A drum dragged from the kit editor's grid by its sound, and one by "Paste To Librarian".
    DrumKits& kits = app.session->drumKits();
    // Drum 7's sound is set to 42 before it is pasted, so the library copy holds that edit.
    kits.edit(7, DrumField::Sound, 42);
    editor->grid()->setCurrentCell(2, 0);
    std::unique_ptr<QMimeData> drag(
        editor->grid()->model()->mimeData({editor->grid()->model()->index(2, 0)}));
    QVERIFY(drag);
    LibraryListModel* library = window->libraryModel();
    QVERIFY(library->dropMimeData(drag.get(), Qt::CopyAction, -1, -1, {}));
    // The pop-up for drum 7 pastes that drum, making two entries: drum 2, then drum 7.
    QMenu* popup = editor->drumMenu(7);
    QAction* paste = popup->findChild<QAction*>(QStringLiteral("mnuPasteToLibrarian"));
    QVERIFY(paste->isEnabled());
    paste->trigger();
    QCOMPARE(library->rowCount(), 2);
    QCOMPARE(window->librarian().library()[0], kits.entry(2));
    // Ctrl+W does what the pop-up's item does, for the grid's current drum.
    editor->grid()->setCurrentCell(4, 0);
    editor->findChild<QAction*>(QStringLiteral("actPasteToLibrarian"))->trigger();
    QCOMPARE(library->rowCount(), 3);
    QCOMPARE(window->librarian().library()[2], kits.entry(4));
    window->librarian().remove({2});
    QCOMPARE(window->librarian().library()[1], kits.entry(7));
    // The name column shows the sound name looked up from byte 0 of the entry.
    QCOMPARE(library->data(library->index(1, 1), Qt::DisplayRole).toString(),
             QString::fromStdString(drumSoundText(app.session->tables().drumSounds, kits.entry(7)[0])));

    // Dump of entry 1 onto drum 10: the instrument's kit takes the sound, the key stays.
    const DrumKitEntry source = kits.entry(7);
    // Drum 10's key and sound are kept to check what the Dump changes.
    const Byte key = kits.entry(10)[1];
    const Byte soundBefore = kits.entry(10)[0];
    // Drum 10 is the target; a click on library row 1 in column 10 starts a Dump run by the timer.
    window->currentSound()->setCurrentRow(10);
    QTest::mouseClick(window->libraryView()->viewport(), Qt::LeftButton, {},
                      cellCentre(window->libraryView(), 1, 10));
    QVERIFY(window->dumpTimer()->isActive());
    // The steps taken at once rather than on the timer.
    const auto finishDump = [window] {
        window->dumpTimer()->stop();
        while (window->librarian().dumpStep()) {
        }
    };
    finishDump();
    // Drum 10 takes bytes 0 and 6 of the entry and keeps byte 1.
    QCOMPARE(kits.entry(10)[0], source[0]);
    QCOMPARE(kits.entry(10)[6], source[6]);
    QCOMPARE(kits.entry(10)[1], key);
    const int kit = kits.kit();
    // The instrument's drum memory is indexed from the start of the current kit, so drum 10 is at
    // kitStart(kit) + 10.
    QTRY_COMPARE(
        app.device->withInstrument([kit](Virtual01W& v) { return v.memory().drums[kitStart(kit) + 10][0]; }),
        source[0]);
    // The whole Dump is one undo step.
    QVERIFY(kits.undo());
    QCOMPARE(kits.entry(10)[0], soundBefore);
    QVERIFY(kits.redo());
    // Dumped again onto a drum that already holds it, every parameter with a message still goes out: the
    // instrument may hold something else.
    const std::size_t before = app.sent->size();
    // Drum 10 already holds entry 1, yet six matching messages must go out.
    window->librarian().startDump(1, 10, false);
    finishDump();
    QCOMPARE(std::count_if(app.sent->begin() + static_cast<std::ptrdiff_t>(before), app.sent->end(),
                           [](const Bytes& m) { return m.size() > 4 && m[4] == 0x53; }),
             6);

    // A switch to program mode puts the library away and ends a Dump under way.
    QVERIFY(window->librarian().startDump(1, 11, false));
    window->dumpTimer()->start();
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    QVERIFY(!window->isVisible());
    QVERIFY(!window->dumpTimer()->isActive());
    QVERIFY(!window->librarian().dumpRunning());
    // Shown again so its menu commands can be used below.
    window->show();

    // Saved and loaded again through the recent files.
    const std::string saved = app.file("drums.drl").string();
    window->chooseSaveName = [&saved] { return QString::fromStdString(saved); };
    window->action(QStringLiteral("mnuSave"))->trigger();
    // Worked: 7 bytes plus 7 per entry; two entries give 21.
    QCOMPARE(readWholeFile(saved)->size(), 7u + 2 * 7);
    // chooseNewName answers the name New asks for; the app is captured by pointer.
    window->chooseNewName = [this_app = &app] {
        return QString::fromStdString(this_app->file("new.drl").string());
    };
    window->action(QStringLiteral("mnuNew"))->trigger();
    QCOMPARE(library->rowCount(), 0);
    // After refreshRecentMenu, mnuRecent(0) is drums.drl, and triggering it reloads its two
    // entries.
    window->refreshRecentMenu();
    QAction* recent = window->findChild<QAction*>(QStringLiteral("mnuRecent(0)"));
    QVERIFY(recent);
    recent->trigger();
    QCOMPARE(library->rowCount(), 2);
}

} // namespace quillon

// QTEST_MAIN builds the QApplication and runs the private slots in declaration order, initTestCase
// first; the moc include supplies the Q_OBJECT code for this class, declared in a .cpp file.
QTEST_MAIN(quillon::LibraryWindowTest)
#include "library_window_test.moc"
#include "session/file_commands.h"
