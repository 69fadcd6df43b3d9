// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "collection/collection.h"
#include "library/library_file.h"
#include "model/program_parameters.h"
#include "ui/app/gui_setup.h"
#include "ui/collection/collection_window.h"
#include "ui/test_app.h"

namespace quillon {

// A Qt Test object: each private slot runs as a test function, and initTestCase runs once before
// them.
class CollectionWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initQuillonResources(); }
    void addsSearchesRemarksFindsSimilarAndSaves();
};

void CollectionWindowTest::addsSearchesRemarksFindsSimilarAndSaves() {
    App app;
    QVERIFY(app.start());
    // A hundred sounds that differ in one value, and a renamed copy of one of them.
    std::vector<ProgramRecord> programs;
    // Each copy of bank A's program 0 has parameter 9 set to k (0 to 99) and is named P0 to P99.
    // The hundred therefore differ in that one value and in their names.
    for (int k = 0; k < 100; ++k) {
        ProgramRecord p = app.session->model().programs[0][0];
        setProgramParameter(p, -1, 9, k);
        setRecordName(p, "P" + std::to_string(k));
        programs.push_back(p);
    }
    // The renamed copy of P5 goes last, at index 100 of the file.
    ProgramRecord copy = programs[5];
    setRecordName(copy, "My Copy");
    programs.push_back(copy);
    QVERIFY(writeLibraryFile(app.file("mine.1pl"), programs));

    app.window->action(QStringLiteral("mnuCollection"))->trigger();
    auto* window = app.window->findChild<CollectionWindow*>();
    QVERIFY(window && window->isVisible());
    window->addPaths({QString::fromStdString(app.file("mine.1pl").string())});
    // 101 programs: the hundred and the renamed copy.
    QVERIFY(
        window->statusLabel()->text().startsWith(QStringLiteral("1 files read, 0 refused; 101 programs")));

    // As the user types; the sound of the copy is found under either of its names.
    QTest::keyClicks(window->searchBox(), QStringLiteral("my cop"));
    // One row, because the copy and P5 are one sound: it is listed once, with both names in its
    // details.
    QCOMPARE(window->model()->rowCount(), 1);
    window->grid()->setCurrentIndex(window->model()->index(0, 0));
    QVERIFY(window->details()->toPlainText().contains(QStringLiteral("mine.1pl:100  My Copy")));
    QVERIFY(window->details()->toPlainText().contains(QStringLiteral("mine.1pl:5  P5")));

    window->favouriteBox()->setChecked(true);
    window->ratingBox()->setValue(4);
    window->tagBox()->setText(QStringLiteral("keeper"));
    // Return commits the tag. The collection is then opened again from the data folder, so the
    // favourite, rating and tag are checked as stored, not as shown.
    QTest::keyClick(window->tagBox(), Qt::Key_Return);
    auto again = Collection::open(collectionPath(app.session->dataFolder())).collection;
    const auto id = again->soundOf(SoundKind::Program, copy);
    QVERIFY(id);
    const auto sounds = again->sounds();
    const auto it =
        std::find_if(sounds.begin(), sounds.end(), [&](const SoundEntry& s) { return s.id == *id; });
    QVERIFY(it->favourite);
    QCOMPARE(it->rating, 4);
    QCOMPARE(it->tags, std::vector<std::string>{"keeper"});

    window->findSimilar();
    // The current sound, P5 under both of its names, is left out of its own matches, leaving 99 of
    // the hundred.
    QCOMPARE(window->model()->rowCount(), 99); // every other program of the bank
    window->grid()->setCurrentIndex(window->model()->index(0, 0));
    QVERIFY(window->details()->toPlainText().contains(QStringLiteral("Differs in:")));

    // The tag given above is searched like a name, so only the tagged sound remains.
    window->searchBox()->setText(QStringLiteral("keeper"));
    QCOMPARE(window->model()->rowCount(), 1);
    // The selection of one row is saved and read back, and sameSound compares the saved record
    // with the copy.
    QVERIFY(window->saveSelectionAs(QString::fromStdString(app.file("out.1pl").string())));
    const auto saved = readLibraryFile<ProgramRecord>(app.file("out.1pl"), LibrarySource::Load);
    QCOMPARE(saved.records.size(), std::size_t{1});
    QVERIFY(sameSound(saved.records[0], copy));
}

} // namespace quillon

QTEST_MAIN(quillon::CollectionWindowTest)
#include "collection_window_test.moc"
