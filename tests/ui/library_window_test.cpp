#include <QLineEdit>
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

ProgramRecord named(const std::string& name, Byte sound) {
    ProgramRecord p = initialProgram();
    setRecordName(p, name);
    p[10] = 0; // SINGLE: oscillator 1 alone
    p[12] = 5; // "Hard EP", no piano in its name
    p[13] = 0;
    p[40] = sound;
    return p;
}

std::vector<std::string> shownNames(LibraryListModel* model) {
    std::vector<std::string> names;
    for (int row = 0; row < model->rowCount(); ++row)
        names.push_back(model->data(model->index(row, LibraryListModel::kNameColumn), Qt::DisplayRole)
                            .toString()
                            .trimmed()
                            .toStdString());
    return names;
}

QPoint cellCentre(QTableView* view, int row, int column) {
    return view->visualRect(view->model()->index(row, column)).center();
}

// Quillon on the Virtual 01W in program mode, with the program library open on a library of four.
struct LibraryApp {
    LibraryApp() {
        ok = app.start();
        app.window->action(QStringLiteral("tbar1.programs"))->trigger();
        app.window->action(QStringLiteral("Toolbar1.library"))->trigger();
        window = app.window->programLibrary();
        window->confirmSave = [this](const QString& text) {
            prompts << text;
            return false;
        };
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
    bool ok = false;
};

} // namespace

class LibraryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initQuillonResources(); }
    void sendAndWriteReachTheInstrument();
    void rowsAndTheLabelDropFromTheBankGrid();
    void searchSortDeleteAndUndo();
    void renameInPlaceAndSwapByTheNumberColumn();
    void duplicatesAreMarkedAndRemoved();
    void replacingAModifiedLibraryAsksFirst();
    void patchViewListsTheLibraryAndPrintsToPdf();
    void fileListLoadsAndForgetsMissingFiles();
    void fileSearchFindsAddsAndCancels();
    void selectionsNeverQueueDumps();
    void compareOpensFromTheLibraryAndTheBankList();
    void fileBrowserLoadsTheFileClicked();
    void allDataFileListLoadsOnlyAllDataFiles();
    void combinationLibrarySendsWritesInsertsAndSaves();
    void effectLibraryInsertsAllDataAndSendsOnlyTheEffects();
    void drumLibraryTakesDrumsFromTheKitEditorAndDumpsThemBack();
};

void LibraryWindowTest::sendAndWriteReachTheInstrument() {
    LibraryApp l;
    QVERIFY(l.ok);
    QCOMPARE(l.window->windowTitle(), QString::fromStdString("Program Library - " + l.path));
    QTest::mouseClick(l.window->libraryView()->viewport(), Qt::LeftButton, {},
                      cellCentre(l.window->libraryView(), 2, LibraryListModel::kSendColumn));
    QTRY_COMPARE(
        l.app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().editProgram); }),
        std::string("Organ     "));
    QCOMPARE(recordName(l.app.session->model().currentProgram), std::string("Organ     "));

    // "W" sends the entry, then the write dialog stores it; the bank shown beside the library follows.
    l.window->openWriteDialog = [&l] {
        WriteWindow write(l.app.window->events(), l.window);
        write.bankButton(1)->click();
        write.list()->setCurrentRow(12);
        write.write();
        QTRY_COMPARE(l.app.window->statusText(), QStringLiteral(" WRITE COMPLETED"));
    };
    l.window->bankButton(1)->click();
    QCOMPARE(l.window->bankLabel()->text(), QStringLiteral("Programs Bank B:"));
    QTest::mouseClick(l.window->libraryView()->viewport(), Qt::LeftButton, {},
                      cellCentre(l.window->libraryView(), 0, LibraryListModel::kWriteColumn));
    QCOMPARE(
        l.app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().programs[1][12]); }),
        std::string("Bass      "));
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
    QCOMPARE(l.librarian().library().size(), 5u);
    QCOMPARE(l.librarian().library()[1], bankB[5]);
    QVERIFY(l.librarian().library().modified());

    // The whole bank, as dragging the label carries it, appended below the last row.
    QModelIndexList all;
    for (int r = 0; r < bank->rowCount(); ++r)
        all << bank->index(r, 0);
    std::unique_ptr<QMimeData> rows(bank->mimeData(all));
    QVERIFY(library->dropMimeData(rows.get(), Qt::CopyAction, -1, -1, {}));
    QCOMPARE(l.librarian().library().size(), 105u);
    QCOMPARE(l.librarian().library()[104], bankB[99]);

    // A file dropped on the bank grid is shown there.
    auto files = std::make_unique<QMimeData>();
    files->setUrls({QUrl::fromLocalFile(QString::fromStdString(l.path))});
    QVERIFY(bank->dropMimeData(files.get(), Qt::CopyAction, -1, -1, {}));
    QCOMPARE(l.window->bankLabel()->text(), QStringLiteral("Programs From File:"));
    QCOMPARE(shownNames(bank), (std::vector<std::string>{"Bass", "piano 1", "Organ", "Piano 2"}));
}

void LibraryWindowTest::searchSortDeleteAndUndo() {
    LibraryApp l;
    QVERIFY(l.ok);
    LibraryListModel* model = l.window->libraryModel();
    QTest::keyClicks(l.window->searchBox(), QStringLiteral("PIAN"));
    QCOMPARE(shownNames(model), (std::vector<std::string>{"piano 1", "Piano 2"}));
    QCOMPARE(model->data(model->index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("3"));

    // Delete while filtered takes the entry the user sees, not the one at that place in the library.
    l.window->libraryView()->setFocus();
    l.window->libraryView()->setCurrentIndex(model->index(1, 1));
    l.window->action(QStringLiteral("mnuDelete"))->trigger();
    QCOMPARE(shownNames(model), (std::vector<std::string>{"piano 1"}));
    l.window->searchBox()->clear();
    QCOMPARE(shownNames(model), (std::vector<std::string>{"Bass", "piano 1", "Organ"}));

    l.window->action(QStringLiteral("mnuSort"))->trigger();
    QCOMPARE(shownNames(model), (std::vector<std::string>{"Bass", "Organ", "piano 1"}));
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
    view->edit(name);
    auto* box = view->findChild<QLineEdit*>();
    QVERIFY(box);
    box->setText(QStringLiteral("Church Organ Deluxe"));
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_COMPARE(recordName(l.librarian().library()[2]), std::string("Church Org"));

    // A name changed in bank A shows in the main window's list at once.
    QTableView* bank = l.window->bankView();
    const QModelIndex bankName = l.window->bankModel()->index(3, LibraryListModel::kNameColumn);
    bank->edit(bankName);
    auto* bankBox = bank->findChild<QLineEdit*>();
    QVERIFY(bankBox);
    bankBox->setText(QStringLiteral("Renamed"));
    QTest::keyClick(bankBox, Qt::Key_Return);
    QTRY_COMPARE(l.app.window->bankPanel()->programList()->item(3)->text(), QStringLiteral("03  Renamed   "));

    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 0, 0));
    QTest::mouseMove(view->viewport(), cellCentre(view, 3, 0));
    QCOMPARE(l.window->statusLabel()->text(), QStringLiteral(" Bass       <-> Piano 2   "));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 3, 0));
    QCOMPARE(shownNames(l.window->libraryModel()),
             (std::vector<std::string>{"Piano 2", "piano 1", "Church Org", "Bass"}));
    // Pressing a name only selects.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 0, 1));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 1, 1));
    QCOMPARE(recordName(l.librarian().library()[0]), std::string("Piano 2   "));
}

void LibraryWindowTest::duplicatesAreMarkedAndRemoved() {
    LibraryApp l;
    QVERIFY(l.ok);
    ProgramRecord same = l.librarian().library()[1];
    setRecordName(same, "Same Sound");
    same[142] = 99;
    l.librarian().append({same});
    l.window->action(QStringLiteral("mnuFindDuplicates"))->trigger();
    LibraryListModel* model = l.window->libraryModel();
    QVERIFY(model->data(model->index(1, 1), Qt::BackgroundRole).isValid());
    QVERIFY(model->data(model->index(4, 1), Qt::BackgroundRole).isValid());
    QVERIFY(!model->data(model->index(0, 1), Qt::BackgroundRole).isValid());
    l.window->action(QStringLiteral("mnuRemoveDuplicates"))->trigger();
    QCOMPARE(shownNames(model), (std::vector<std::string>{"Bass", "piano 1", "Organ", "Piano 2"}));
    l.window->action(QStringLiteral("mnuUndo"))->trigger();
    QCOMPARE(model->rowCount(), 5);
}

void LibraryWindowTest::replacingAModifiedLibraryAsksFirst() {
    LibraryApp l;
    QVERIFY(l.ok);
    l.librarian().swap(0, 1);
    auto files = std::make_unique<QMimeData>();
    files->setUrls({QUrl::fromLocalFile(QString::fromStdString(l.path))});
    LibraryListModel* library = l.window->libraryModel();
    QVERIFY(library->dropMimeData(files.get(), Qt::CopyAction, -1, -1, {}));
    QCOMPARE(l.prompts, QStringList{QString::fromStdString("Save? Program Library - " + l.path)});
    QVERIFY(!l.librarian().library().modified());

    // Loading a bank makes an untitled library; Save then asks for a name instead of overwriting the file.
    l.window->action(QStringLiteral("mnuFromBank(0)"))->trigger();
    QCOMPARE(l.window->windowTitle(), QStringLiteral("Program Library *"));
    const std::string saved = l.app.file("bank a.1pl").string();
    l.window->chooseSaveName = [&saved] { return QString::fromStdString(saved); };
    l.window->action(QStringLiteral("mnuSave"))->trigger();
    QCOMPARE(readWholeFile(saved)->size(), 100u * kProgramSize);
    QCOMPARE(readWholeFile(l.path)->size(), 4u * kProgramSize);
    QCOMPARE(l.window->statusLabel()->text(), QString::fromStdString(" Saved: " + saved));

    // Closing the program with unsaved changes asks once more.
    l.librarian().swap(0, 1);
    l.prompts.clear();
    l.app.window->close();
    QCOMPARE(l.prompts.size(), 1);
}

void LibraryWindowTest::patchViewListsTheLibraryAndPrintsToPdf() {
    LibraryApp l;
    QVERIFY(l.ok);
    l.window->action(QStringLiteral("mnuDisplayPatchView"))->trigger();
    PatchViewWindow* view = l.app.window->patchView();
    QVERIFY(view->isVisible());
    QCOMPARE(view->windowTitle(), QString::fromStdString("Patch View - Program Library - " + l.path));
    const QString text = view->textBox()->toPlainText();
    QVERIFY(text.startsWith(QString::fromStdString("Program Library - " + l.path + "\n\n00  Bass      \n")));
    QVERIFY(text.contains(QStringLiteral("\n02  Organ     \n")));
    view->showProgramBank(1);
    QCOMPARE(view->windowTitle(), QStringLiteral("Patch View - Program Bank B"));

    // No printer needed: the text goes to a PDF file.
    const QString pdf = QString::fromStdString(l.app.file("patches.pdf").string());
    QVERIFY(view->printToPdf(pdf));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(4), QByteArray("%PDF"));
}

void LibraryWindowTest::fileListLoadsAndForgetsMissingFiles() {
    LibraryApp l;
    QVERIFY(l.ok);
    const std::string gone = l.app.file("gone.1pl").string();
    l.librarian().recent().add(gone);
    l.window->action(QStringLiteral("mnuProgramFileList"))->trigger();
    FileListWindow* list = l.window->fileList();
    QCOMPARE(list->list()->count(), 2);
    QCOMPARE(list->list()->item(0)->text(), QString::fromStdString(gone));
    QVERIFY(!list->loadButton()->isEnabled());

    MessageCatcher messages;
    list->list()->setCurrentRow(0);
    QVERIFY(list->loadButton()->isEnabled());
    list->loadSelected();
    QCOMPARE(messages.texts, QStringList{QString::fromStdString("Can't Find\n" + gone)});
    QCOMPARE(l.librarian().recent().paths(), std::vector<std::string>{l.path});

    l.librarian().newLibrary();
    list->list()->setCurrentRow(0);
    list->loadSelected();
    QCOMPARE(l.librarian().library().size(), 4u);
}

void LibraryWindowTest::fileSearchFindsAddsAndCancels() {
    LibraryApp l;
    QVERIFY(l.ok);
    QDir(l.app.folder).mkpath(QStringLiteral("deep/er"));
    writeFileAtomically(l.app.file("deep/er/more.1pl"), Bytes(172));
    QStringList added;
    FileSearchWindow search(
        {QStringLiteral("*.1pl Program Library "), QStringLiteral("*.01w 01W All Data File")},
        [&added](const QStringList& paths) { added << paths; });
    QCOMPARE(search.windowTitle(), QStringLiteral("Find: *.1pl Program Library "));
    search.setFolder(l.app.folder);
    search.startSearch();
    QVERIFY(!search.searchButton()->isEnabled());
    QCOMPARE(search.exitButton()->text(), QStringLiteral("Cancel"));
    QTRY_VERIFY(!search.searching());
    QCOMPARE(search.found()->count(), 2);
    QCOMPARE(search.statusLabel()->text(), QStringLiteral(" 2 Files Found."));
    QCOMPARE(search.searchButton()->text(), QStringLiteral("&Reset"));
    search.found()->item(0)->setSelected(true);
    search.addButton()->click();
    QCOMPARE(added, QStringList{QString::fromStdString(l.app.file("deep/er/more.1pl").string())});

    search.reset();
    search.startSearch();
    search.exitButton()->click(); // Cancel
    QVERIFY(!search.searching());
    QCOMPARE(search.exitButton()->text(), QStringLiteral("E&xit"));
}

void LibraryWindowTest::selectionsNeverQueueDumps() {
    LibraryApp l;
    QVERIFY(l.ok);
    Auditioning& auditioning = l.app.session->auditioning();
    DataModel& m = l.app.session->model();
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
    std::size_t before = l.app.sent->size();
    list->setFocus();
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
    b7 = l.librarian().library()[2];
    b7[50] = static_cast<Byte>(b7[50] == 87 ? 63 : 87);
    l.window->bankButton(1)->click();
    l.window->bankView()->setCurrentIndex(l.window->bankModel()->index(7, 1));
    l.window->libraryView()->setCurrentIndex(l.window->libraryModel()->index(2, 1));
    l.window->action(QStringLiteral("mnuCompareEntries"))->trigger();
    auto* compare = l.app.window->findChild<PatchCompareWindow*>();
    QVERIFY(compare && compare->isVisible());
    QCOMPARE(compare->source(0)->currentText(), QStringLiteral("Library"));
    QCOMPARE(compare->entry(0)->currentIndex(), 2);
    QCOMPARE(compare->source(1)->currentText(), QStringLiteral("Bank B"));
    QCOMPARE(compare->entry(1)->currentIndex(), 7);
    QCOMPARE(compare->table()->topLevelItemCount(), 1);
    QCOMPARE(compare->table()->topLevelItem(0)->text(0), QStringLiteral("OSC1 VDF Cutoff"));
    compare->hide();

    // The bank list's pop-up compares the entry clicked with the edit buffer.
    QListWidget* list = l.app.window->bankPanel()->programList();
    list->setCurrentRow(4);
    QMenu* menu = l.app.window->bankPanel()->buildPopupMenu();
    menu->findChild<QAction*>(QStringLiteral("popCompare"))->trigger();
    delete menu;
    QVERIFY(compare->isVisible());
    QCOMPARE(compare->source(0)->currentText(), QStringLiteral("Edit Buffer"));
    QCOMPARE(compare->source(1)->currentText(),
             QStringLiteral("Bank %1").arg(QChar('A' + l.app.session->browser().currentBank())));
    QCOMPARE(compare->entry(1)->currentIndex(), 4);
}

void LibraryWindowTest::fileBrowserLoadsTheFileClicked() {
    LibraryApp l;
    QVERIFY(l.ok);
    QAction* showFiles = l.window->action(QStringLiteral("mnuShowFiles"));
    QVERIFY(showFiles->isEnabled());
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
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
    QCOMPARE(l.prompts.size(), 1);
    QVERIFY(l.librarian().library().empty());
    const std::string empty = l.app.file("empty.1pl").string();
    QCOMPARE(l.window->windowTitle(), QString::fromStdString("Program Library - " + empty));
    QVERIFY(l.window->statusLabel()->text().endsWith(QStringLiteral("  Size: 0 bytes")));
    QCOMPARE(l.librarian().recent().paths().front(), empty);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(1)).center());
    QCOMPARE(l.librarian().library().size(), 4u);
    QVERIFY(l.window->statusLabel()->text().endsWith(QStringLiteral("  Size: 688 bytes")));

    // The folder shown is kept in the settings file at shut-down.
    showFiles->trigger();
    QVERIFY(!l.window->fileBrowser()->isVisible());
    QCOMPARE(QString::fromStdString(l.librarian().browserFolder()),
             QFileInfo(l.app.folder).absoluteFilePath());
}

void LibraryWindowTest::allDataFileListLoadsOnlyAllDataFiles() {
    App app;
    QVERIFY(app.start());
    DataModel& m = app.session->model();
    ProgramRecord listed = m.programs[0][0];
    setRecordName(m.programs[0][0], "FromList");
    const std::string all = app.file("listed.01w").string();
    QVERIFY(writeFileAtomically(all, buildAllData(m)));
    m.programs[0][0] = listed;
    const std::string short_ = app.file("single.1pl").string();
    QVERIFY(writeFileAtomically(short_, Bytes(172)));
    const std::string lines = short_ + "\r\n" + all + "\r\n";
    QVERIFY(writeFileAtomically(app.file("all_lib.ini"), Bytes(lines.begin(), lines.end())));

    app.window->action(QStringLiteral("mnuFileList"))->trigger();
    auto* list = app.window->findChild<FileListWindow*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->list()->count(), 2);
    // A file of another length is left alone.
    list->list()->setCurrentRow(0);
    list->loadSelected();
    QCOMPARE(m.programs[0][0], listed);
    list->list()->setCurrentRow(1);
    list->loadSelected();
    QCOMPARE(recordName(m.programs[0][0]), std::string("FromList  "));

    // The list is written back at shut-down.
    QFile::remove(QString::fromStdString(app.file("all_lib.ini").string()));
    app.window->close();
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
    QVERIFY(!window->action(QStringLiteral("mnuAutoSave")));

    // A packed dump of both combination banks fills the list beside the library, bank A first.
    CombiBank first = app.session->model().combis[0];
    setRecordName(first[0], "First A");
    CombiBank second = app.session->model().combis[1];
    setRecordName(second[0], "First B");
    const std::string dump = app.file("banks.syx").string();
    writeFileAtomically(dump, buildCombiBanksDump(first, second, 0));
    window->chooseInsertName = [&dump] { return QString::fromStdString(dump); };
    window->findChild<QPushButton*>(QStringLiteral("BfCom"))->click();
    QCOMPARE(window->bankModel()->rowCount(), 200);
    QCOMPARE(window->bankLabel()->text(), QStringLiteral("Combinations:"));
    QCOMPARE(window->bankLabel()->toolTip(), QString::fromStdString(dump));

    // Rows dropped from it land in the library.
    LibraryListModel* bank = window->bankModel();
    LibraryListModel* library = window->libraryModel();
    std::unique_ptr<QMimeData> rows(bank->mimeData({bank->index(0, 1), bank->index(100, 1)}));
    QVERIFY(library->dropMimeData(rows.get(), Qt::CopyAction, -1, -1, {}));
    QCOMPARE(shownNames(library), (std::vector<std::string>{"First A", "First B"}));
    // Rows of another library window's list are that window's entries, not this one's.
    ProgramLibraryWindow* programs = app.window->programLibrary();
    programs->showBank(0);
    std::unique_ptr<QMimeData> foreign(programs->bankModel()->mimeData({programs->bankModel()->index(3, 1)}));
    QVERIFY(!library->canDropMimeData(foreign.get(), Qt::CopyAction, -1, -1, {}));
    QVERIFY(!library->dropMimeData(foreign.get(), Qt::CopyAction, -1, -1, {}));

    // Send: the instrument's edit buffer; W: then written where the write dialog says.
    QTest::mouseClick(window->libraryView()->viewport(), Qt::LeftButton, {},
                      cellCentre(window->libraryView(), 1, LibraryListModel::kSendColumn));
    QTRY_COMPARE(app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().editCombi); }),
                 std::string("First B   "));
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
    QCOMPARE(window->effectLabel(2)->text(), QStringLiteral("SERIAL"));

    const std::string all = app.file("all.01w").string();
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
    const ProgramRecord before = app.session->model().currentProgram;
    app.window->effectsEditor()->show();
    QTest::mouseClick(window->libraryView()->viewport(), Qt::LeftButton, {},
                      cellCentre(window->libraryView(), 0, 2));
    // The effects editor left open shows what was sent: what it writes back later is the same.
    app.window->effectsEditor()->commit();
    const ProgramRecord& after = app.session->model().currentProgram;
    QVERIFY(
        std::equal(after.begin() + kProgramEffectsOffset, after.end(), source.begin() + kCombiEffectsOffset));
    QVERIFY(std::equal(after.begin(), after.begin() + kProgramEffectsOffset, before.begin()));
    QTRY_VERIFY(app.device->withInstrument([&source](Virtual01W& v) {
        return std::equal(source.begin() + kCombiEffectsOffset, source.begin() + kCombiEffectsOffset + 29,
                          v.memory().editProgram.begin() + kProgramEffectsOffset);
    }));
    QVERIFY(!window->effectLabel(0)->text().isEmpty());

    // Saved and loaded again; a file that is no whole number of entries is refused.
    const std::string saved = app.file("fx.kfx").string();
    window->chooseSaveName = [&saved] { return QString::fromStdString(saved); };
    window->action(QStringLiteral("mnuSave"))->trigger();
    QCOMPARE(readWholeFile(saved)->size(), 109u);
    QCOMPARE(window->windowTitle(), QString::fromStdString("Ai2 Effect Library - " + saved));
    window->action(QStringLiteral("mnuNew"))->trigger();
    MessageCatcher messages;
    const std::string odd = app.file("odd.kfx").string();
    writeFileAtomically(odd, Bytes(110, 0x20));
    QVERIFY(!window->loadLibraryFile(QString::fromStdString(odd)));
    QVERIFY(window->loadLibraryFile(QString::fromStdString(saved)));
    QCOMPARE(library->rowCount(), 1);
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
    QCOMPARE(window->currentSound()->count(), kDrumsPerKit);

    // A drum dragged from the kit editor's grid by its sound, and one by "Paste To Librarian".
    DrumKits& kits = app.session->drumKits();
    kits.edit(7, DrumField::Sound, 42);
    editor->grid()->setCurrentCell(2, 0);
    std::unique_ptr<QMimeData> drag(
        editor->grid()->model()->mimeData({editor->grid()->model()->index(2, 0)}));
    QVERIFY(drag);
    LibraryListModel* library = window->libraryModel();
    QVERIFY(library->dropMimeData(drag.get(), Qt::CopyAction, -1, -1, {}));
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
    QCOMPARE(library->data(library->index(1, 1), Qt::DisplayRole).toString(),
             QString::fromStdString(drumSoundText(app.session->tables().drumSounds, kits.entry(7)[0])));

    // Dump of entry 1 onto drum 10: the instrument's kit takes the sound, the key stays.
    const DrumKitEntry source = kits.entry(7);
    const Byte key = kits.entry(10)[1];
    const Byte soundBefore = kits.entry(10)[0];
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
    QCOMPARE(kits.entry(10)[0], source[0]);
    QCOMPARE(kits.entry(10)[6], source[6]);
    QCOMPARE(kits.entry(10)[1], key);
    const int kit = kits.kit();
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
    window->show();

    // Saved and loaded again through the recent files.
    const std::string saved = app.file("drums.drl").string();
    window->chooseSaveName = [&saved] { return QString::fromStdString(saved); };
    window->action(QStringLiteral("mnuSave"))->trigger();
    QCOMPARE(readWholeFile(saved)->size(), 7u + 2 * 7);
    window->chooseNewName = [this_app = &app] {
        return QString::fromStdString(this_app->file("new.drl").string());
    };
    window->action(QStringLiteral("mnuNew"))->trigger();
    QCOMPARE(library->rowCount(), 0);
    window->refreshRecentMenu();
    QAction* recent = window->findChild<QAction*>(QStringLiteral("mnuRecent(0)"));
    QVERIFY(recent);
    recent->trigger();
    QCOMPARE(library->rowCount(), 2);
}

} // namespace quillon

QTEST_MAIN(quillon::LibraryWindowTest)
#include "library_window_test.moc"
