#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "model/dump_codec.h"
#include "session/breeding.h"
#include "test_app.h"
#include "ui/generate/combi_genetics_window.h"
#include "ui/generate/patch_compare_window.h"
#include "ui/generate/program_genetics_window.h"
#include "ui/library/combi_library_window.h"
#include "ui/library/program_library_window.h"
#include "virtual01w/virtual_01w.h"

namespace quillon {

namespace {

// Answers the save dialogs with `path`, typed into the file name box as a user types it.
class SaveAs : public QObject {
public:
    explicit SaveAs(const QString& path) {
        connect(&m_timer, &QTimer::timeout, this, [this, path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (titles.isEmpty() || titles.back() != dialog->windowTitle())
                titles << dialog->windowTitle();
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
        });
        m_timer.start(50);
    }
    QStringList titles;

private:
    QTimer m_timer;
};

std::size_t programDumps(const std::vector<Bytes>& sent, std::size_t from) {
    return static_cast<std::size_t>(
        std::count_if(sent.begin() + static_cast<std::ptrdiff_t>(from), sent.end(),
                      [](const Bytes& m) { return m.size() == 203 && m[4] == 0x40; }));
}

} // namespace

class GeneticsTest : public QObject {
    Q_OBJECT
private slots:
    void programsAreBredAuditionedAndKept();
    void combinationsAreGeneratedAndMovedToBankA();
    void compareShowsTheDifferingParameters();
    void keptOffspringGoIntoTheLibrary();
};

void GeneticsTest::programsAreBredAuditionedAndKept() {
    App app;
    QVERIFY(app.start());
    DataModel& m = app.session->model();
    m.programs[0][3][50] = 10; // the mother's cutoff
    m.programs[1][5][50] = 20; // the father's
    QAction* genetics = app.window->action(QStringLiteral("mnuGenetics"));
    app.window->refreshMenus();
    QVERIFY(!genetics->isEnabled()); // no mode chosen yet
    app.window->switchMode(0);
    app.window->refreshMenus();
    QVERIFY(genetics->isEnabled());
    genetics->trigger();
    auto* w = app.window->findChild<ProgramGeneticsWindow*>();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Genetics"));
    QVERIFY(w->noteBox()->isVisible());

    // Breeding without parents says what to do.
    {
        MessageCatcher catcher;
        QTest::mouseClick(w->breedButton(1), Qt::LeftButton);
        QTRY_COMPARE(catcher.texts.size(), 1);
        QCOMPARE(catcher.texts[0], QStringLiteral("No Data, Click Right mouse on mommy and daddy to insert"));
    }
    w->fillParent(0, 0);
    w->fillParent(1, 1);
    QCOMPARE(w->parentList(0)->count(), 100);
    w->parentList(0)->setCurrentRow(3);
    QVERIFY(!w->noteBox()->isVisible());
    w->parentList(1)->setCurrentRow(5);
    QTest::mouseClick(w->breedButton(1), Qt::LeftButton); // Morph
    QCOMPARE(w->kidsList()->count(), 100);
    const Breeding& b = app.session->breeding();
    QCOMPARE(int(b.kids[0][50]), 10);
    QCOMPARE(int(b.kids[49][50]), 14);
    QCOMPARE(int(b.kids[99][50]), 20);
    QVERIFY(w->kidsList()->item(49)->text().startsWith(QStringLiteral("49  ")));

    // A user holding the arrow key: the wire carries the first entry and then the one the list ends on.
    const std::size_t before = app.sent->size();
    w->kidsList()->setFocus();
    w->kidsList()->setCurrentRow(0);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(w->kidsList(), Qt::Key_Down);
    QCOMPARE(w->kidsList()->currentRow(), 20);
    // The entry the list ends on goes out once the wire is free; at most one other went before it.
    QTRY_VERIFY(!app.session->auditioning().dueAt().has_value() && programDumps(*app.sent, before) >= 1);
    QVERIFY(programDumps(*app.sent, before) <= 2);
    QCOMPARE(app.sent->back(), buildProgramDump(b.kids[20], m.globalChannel));
    QVERIFY(app.device->waitIdle(std::chrono::milliseconds(1000)));
    QCOMPARE(app.device->withInstrument([](Virtual01W& v) { return v.memory().editProgram; }), b.kids[20]);
    QCOMPARE(m.currentProgram, b.kids[20]); // Auto Edit: the editors show the same

    // The exclude list keeps parameter 11 and excludes what is ticked.
    QListWidgetItem* assign = w->excludeList()->item(11);
    assign->setCheckState(Qt::Unchecked);
    QCOMPARE(assign->checkState(), Qt::Checked);
    QCOMPARE(w->excludeList()->item(19)->text(), QStringLiteral("19  DETUNE"));

    // Change Kids Parameter: byte 89 with 7 stores 3 in every kid.
    w->parameterChooser()->setCurrentIndex(89);
    QVERIFY(w->applyParameter()->isEnabled());
    QCOMPARE(w->parameterValue()->maximum(), 51);
    w->parameterValue()->setValue(7);
    QTest::mouseClick(w->applyParameter(), Qt::LeftButton);
    QCOMPARE(int(b.kids[42][89]), 3);

    // Keep two kids and save them as a library.
    w->keepKid(20);
    w->keepKid(7);
    QCOMPARE(w->topList()->count(), 2);
    QVERIFY(w->topList()->item(1)->text().startsWith(QStringLiteral("01  ")));
    const QString library = QString::fromStdString(app.file("best.1pl").string());
    {
        SaveAs answer(library);
        w->saveTopAsLibrary();
        QCOMPARE(answer.titles, QStringList{QStringLiteral("Save 01w Program Library File")});
    }
    QCOMPARE(QFileInfo(library).size(), qint64(2 * 172));

    // Rename All numbers every offspring.
    w->startRenameAll(0);
    QVERIFY(w->renameBox()->isVisible());
    w->renameBox()->setText(QStringLiteral("AB"));
    QTest::keyClick(w->renameBox(), Qt::Key_Return);
    QCOMPARE(recordName(b.kids[99]), std::string("AB      99"));
    QCOMPARE(w->kidsList()->item(99)->text(), QStringLiteral("99  AB      99"));

    // The top offspring outlive the window; the litter does not.
    w->close();
    genetics->trigger();
    QCOMPARE(w->topList()->count(), 2);
    QCOMPARE(w->kidsList()->count(), 0);
}

void GeneticsTest::combinationsAreGeneratedAndMovedToBankA() {
    App app;
    QVERIFY(app.start());
    app.window->switchMode(1);
    app.window->action(QStringLiteral("mnuGenetics"))->trigger();
    auto* w = app.window->findChild<CombiGeneticsWindow*>();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->mommyList()->count(), 100); // bank A at load
    QCOMPARE(w->lowPanel(2)->text(), QStringLiteral("A10"));
    QCOMPARE(w->highPanel(2)->text(), QStringLiteral("OFF"));

    w->channelBox(0)->setChecked(true);
    w->parameterBox(3)->setChecked(true); // Transpose
    w->mommyList()->setCurrentRow(4);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("SSCommand3")), Qt::LeftButton);
    QCOMPARE(w->kidsList()->count(), 100);
    const Breeding& b = app.session->breeding();
    const CombiRecord mother = app.session->model().combis[0][4];
    for (const CombiRecord& kid : b.combiKids) {
        CombiRecord rest = kid;
        rest[42] = mother[42];
        QCOMPARE(rest, mother);
        QVERIFY(kid[42] == 232 || kid[42] == 244 || kid[42] == 0 || kid[42] == 12 || kid[42] == 24);
    }

    // Raising the low transpose limit above the high one raises both.
    QTest::mouseClick(w->highPanel(3), Qt::LeftButton);
    QVERIFY(w->limitBar()->isVisible());
    w->limitBar()->setValue(0);
    QTest::mouseClick(w->lowPanel(3), Qt::LeftButton);
    w->limitBar()->setValue(1);
    QCOMPARE(w->lowPanel(3)->text(), QStringLiteral("12"));
    QCOMPARE(w->highPanel(3)->text(), QStringLiteral("12"));

    // "Turn OFF" unticks "Turn ON".
    QTest::mouseClick(w->parameterBox(9), Qt::LeftButton);
    QTest::mouseClick(w->parameterBox(10), Qt::LeftButton);
    QVERIFY(!w->parameterBox(9)->isChecked());

    // Auditioning a kid sends one 153-byte dump.
    const std::size_t before = app.sent->size();
    w->kidsList()->setCurrentRow(9);
    QTRY_VERIFY(std::any_of(app.sent->begin() + static_cast<std::ptrdiff_t>(before), app.sent->end(),
                            [](const Bytes& msg) { return msg.size() == 153 && msg[4] == 0x49; }));

    w->keepKid(9);
    QCOMPARE(w->topList()->count(), 1);

    // "&LIBRARIAN" opens the combination library, which takes a dragged kid; a program is refused.
    auto* librarian = w->findChild<QAction*>(QStringLiteral("mnuLibrarian"));
    QVERIFY(librarian->isEnabled());
    librarian->trigger();
    CombiLibraryWindow* library = app.window->combiLibrary();
    QVERIFY(library->isVisible());
    LibraryListModel* model = library->libraryModel();
    QAbstractItemModel* kids = w->kidsList()->model();
    std::unique_ptr<QMimeData> kid(kids->mimeData({kids->index(6, 0)}));
    QVERIFY(model->dropMimeData(kid.get(), Qt::CopyAction, -1, -1, {}));
    QCOMPARE(library->librarian().library().size(), 1u);
    QCOMPARE(library->librarian().library()[0], b.combiKids[6]);
    auto program = std::make_unique<QMimeData>();
    program->setData(QString::fromLatin1(RecordList::kProgramMime), QByteArray(kProgramSize, 'x'));
    QVERIFY(!model->canDropMimeData(program.get(), Qt::CopyAction, -1, -1, {}));

    w->moveKidsToBankA();
    QCOMPARE(app.session->model().combis[0][9], b.combiKids[9]);
}

void GeneticsTest::compareShowsTheDifferingParameters() {
    App app;
    QVERIFY(app.start());
    DataModel& m = app.session->model();
    m.programs[2][0] = m.currentProgram;
    m.programs[2][0][50] = 87;
    m.currentProgram[50] = 63;
    PatchCompareWindow w(*app.session);
    w.setKind(0);
    QVERIFY(w.setSide(0, QStringLiteral("Edit Buffer"), 0));
    QVERIFY(w.setSide(1, QStringLiteral("Bank C"), 0));
    QCOMPARE(w.table()->topLevelItemCount(), 1);
    QCOMPARE(w.table()->topLevelItem(0)->text(0), QStringLiteral("OSC1 VDF Cutoff"));
    QCOMPARE(w.table()->topLevelItem(0)->text(1), QStringLiteral("63"));
    QCOMPARE(w.table()->topLevelItem(0)->text(2), QStringLiteral("87"));
    // Reachable from the main window's Edit menu.
    app.window->action(QStringLiteral("mnuCompare"))->trigger();
    auto* fromMenu = app.window->findChild<PatchCompareWindow*>();
    QVERIFY(fromMenu && fromMenu->isVisible());
}

void GeneticsTest::keptOffspringGoIntoTheLibrary() {
    App app;
    QVERIFY(app.start());
    app.window->switchMode(0);
    app.window->action(QStringLiteral("mnuGenetics"))->trigger();
    auto* w = app.window->findChild<ProgramGeneticsWindow*>();
    QVERIFY(w);
    // "&LIBRARIAN" opens the program library.
    auto* librarian = w->findChild<QAction*>(QStringLiteral("mnuLibrarian"));
    QVERIFY(librarian && librarian->isEnabled());
    librarian->trigger();
    ProgramLibraryWindow* library = app.window->programLibrary();
    QVERIFY(library->isVisible());
    library->librarian().loadFromBank(2);

    w->fillParent(0, 0);
    w->fillParent(1, 1);
    w->parentList(0)->setCurrentRow(0);
    w->parentList(1)->setCurrentRow(1);
    QTest::mouseClick(w->breedButton(0), Qt::LeftButton); // Mix
    const Breeding& b = app.session->breeding();
    QCOMPARE(b.kids.size(), 100u);

    // "&Top Off-Spring" is greyed while nothing is kept, then appends what was kept.
    QMenu* file = library->menuBar()->actions().front()->menu();
    QAction* top = library->action(QStringLiteral("mnuTopOffspring"));
    emit file->aboutToShow();
    QVERIFY(!top->isEnabled());
    w->keepKid(3);
    w->keepKid(8);
    emit file->aboutToShow();
    QVERIFY(top->isEnabled());
    top->trigger();
    QCOMPARE(library->librarian().library().size(), 102u);
    QCOMPARE(library->librarian().library()[100], b.kids[3]);
    QCOMPARE(library->librarian().library()[101], b.kids[8]);

    // A kid dragged from the litter, and a kept one, land in the library where they are dropped; a
    // combination is refused.
    LibraryListModel* model = library->libraryModel();
    QAbstractItemModel* kids = w->kidsList()->model();
    std::unique_ptr<QMimeData> kid(kids->mimeData({kids->index(5, 0)}));
    QVERIFY(model->canDropMimeData(kid.get(), Qt::CopyAction, -1, -1, model->index(1, 1)));
    QVERIFY(model->dropMimeData(kid.get(), Qt::CopyAction, -1, -1, model->index(1, 1)));
    QCOMPARE(library->librarian().library()[1], b.kids[5]);
    QAbstractItemModel* kept = w->topList()->model();
    std::unique_ptr<QMimeData> best(kept->mimeData({kept->index(1, 0)}));
    QVERIFY(model->dropMimeData(best.get(), Qt::CopyAction, -1, -1, {}));
    QCOMPARE(library->librarian().library()[103], b.kids[8]);
    QCOMPARE(library->librarian().library().size(), 104u);
    auto combi = std::make_unique<QMimeData>();
    combi->setData(QString::fromLatin1(RecordList::kCombiMime), QByteArray(128, 'x'));
    QVERIFY(!model->canDropMimeData(combi.get(), Qt::CopyAction, -1, -1, {}));
    // One undo takes a drop back.
    library->undo();
    QCOMPARE(library->librarian().library().size(), 103u);
}

} // namespace quillon

QTEST_MAIN(quillon::GeneticsTest)
#include "genetics_test.moc"
