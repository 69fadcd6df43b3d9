// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "files/file_io.h"
#include "sequencer/patch_name_files.h"
#include "ui/app/gui_setup.h"
#include "ui/library/patch_view_window.h"
#include "ui/midi/write_window.h"
#include "ui/sequencer/drum_map_editor.h"
#include "ui/test_app.h"

namespace quillon {

namespace {

QPoint cell(QTableView* grid, int row, DrumMapColumn column) {
    const QModelIndex index = grid->model()->index(row, static_cast<int>(column));
    grid->scrollTo(index);
    return grid->visualRect(index).center();
}

QString text(QTableView* grid, int row, DrumMapColumn column) {
    return grid->model()->index(row, static_cast<int>(column)).data().toString();
}

// The edit box open over a cell (a closed one may linger until it is deleted).
QLineEdit* openBox(QTableView* grid) {
    for (QLineEdit* box : grid->findChildren<QLineEdit*>(QStringLiteral("Text1")))
        if (box->isVisible())
            return box;
    return nullptr;
}

bool sentNote(const std::vector<Bytes>& sent) {
    return std::any_of(sent.begin(), sent.end(),
                       [](const Bytes& m) { return !m.empty() && (m[0] & 0xE0) == 0x80; });
}

// Answers the save dialog with a file name, then closes the message box that may follow, keeping its text.
class SaveAndAcknowledge : public QObject {
public:
    explicit SaveAndAcknowledge(QString name) : m_name(std::move(name)) {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !answered) {
                answered = true;
                title = dialog->windowTitle();
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(m_name);
                QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                message = box->text();
                box->done(QMessageBox::Ok);
            }
        });
        m_timer.start(10);
    }
    bool answered = false;
    QString title;
    QString message;

private:
    QString m_name;
    QTimer m_timer;
};

// A text file as the patch view's box shows it: one line break between lines.
QString shownAs(const std::filesystem::path& file) {
    const auto bytes = readWholeFile(file);
    if (!bytes)
        return QStringLiteral("<missing>");
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes->data()),
                               static_cast<qsizetype>(bytes->size()))
        .remove(QLatin1Char('\r'));
}

} // namespace

class SequencerWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initQuillonResources(); }
    void drumMapEditorBuildsEditsAuditionsAndSaves();
    void drumMapFollowsTheKitChosenAndAsksBeforeLosingEdits();
    void midnamFileFromTheMainMenu();
    void writeWindowUpdatesTheCubaseScript();
    void patchViewAsksWhereAndShowsWhatItWrote();
};

void SequencerWindowsTest::drumMapEditorBuildsEditsAuditionsAndSaves() {
    App app;
    QVERIFY(app.start());
    DataModel& model = app.session->model();
    for (DrumKitEntry& e : model.drums)
        e[1] = 200;
    model.drums[120] = {1, 47, 0, 0, 0, 0, 0}; // Fat Kick on note 47 in kit B1
    model.programBank = 1;                     // bank B plays kits B1 and B2
    app.session->browser().switchMode(Mode::DrumKit);
    app.window->refreshMenus();
    app.window->action(QStringLiteral("mnuDrumMap"))->trigger();
    auto* editor = app.window->findChild<DrumMapEditor*>();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->windowTitle(), QStringLiteral("Cubase Drum Map Editor"));
    QCOMPARE(editor->kitBox()->currentText(), QStringLiteral("D-KIT B1"));
    QTableView* grid = editor->grid();
    QVERIFY(!grid->isVisible()); // nothing to show before a map is built

    editor->templateAction(DrumMapTemplate::Gm64)->trigger();
    QVERIFY(grid->isVisible());
    QCOMPARE(grid->model()->rowCount(), 64);
    QCOMPARE(text(grid, 0, DrumMapColumn::InputNote), QStringLiteral("B1"));
    QCOMPARE(text(grid, 63, DrumMapColumn::OutputNote), QStringLiteral("D7"));
    QCOMPARE(text(grid, 12, DrumMapColumn::Sound), QStringLiteral("Fat Kick   "));
    QCOMPARE(text(grid, 13, DrumMapColumn::Sound), QStringLiteral("Sound : 048"));

    // A click on a name opens its box; the typing goes to the box (the computer keyboard plays nothing)
    // and 11 characters are kept.
    app.sent->clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(grid, 2, DrumMapColumn::Sound));
    QLineEdit* box = openBox(grid);
    QVERIFY(box);
    QTest::keyClicks(box, QStringLiteral("Fourteen chars"));
    QCOMPARE(text(grid, 2, DrumMapColumn::Sound), QStringLiteral("Fourteen ch"));
    QVERIFY(!sentNote(*app.sent));
    QTest::keyClick(box, Qt::Key_Return);

    // A level of 200 is held at 127, in the box and in the map.
    // (A double click is the second press of two.)
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(grid, 0, DrumMapColumn::Level1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell(grid, 0, DrumMapColumn::Level1));
    box = openBox(grid);
    QVERIFY(box);
    QTest::keyClicks(box, QStringLiteral("200"));
    QCOMPARE(box->text(), QStringLiteral("127"));
    QCOMPARE(text(grid, 0, DrumMapColumn::Level1), QStringLiteral("127"));
    QTest::keyClick(box, Qt::Key_Return);

    // Channel 10 from row 5 to the last row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(grid, 4, DrumMapColumn::Channel));
    auto* popup = editor->findChild<QMenu*>(QStringLiteral("channelMenu"));
    QVERIFY(popup);
    QTRY_VERIFY(popup->isVisible());
    QMenu* all = popup->actions().last()->menu();
    QVERIFY(all);
    QCOMPARE(all->title(), QStringLiteral("Apply to All from 5 to 64"));
    all->actions().at(9)->trigger();
    popup->close();
    for (int row = 0; row < 64; ++row)
        QCOMPARE(text(grid, row, DrumMapColumn::Channel),
                 row < 4 ? QStringLiteral("1") : QStringLiteral("10"));

    // A press on a level plays the row at that level; the release ends the note.
    app.sent->clear();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cell(grid, 5, DrumMapColumn::Level2));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell(grid, 5, DrumMapColumn::Level2));
    QCOMPARE(*app.sent, (std::vector<Bytes>{{0x99, 40, 90}, {0x89, 40, 0}}));

    // Saved through the dialog, the file is the map as edited.
    FileDialogAnswer answer(QDir(app.folder).filePath(QStringLiteral("kit")));
    editor->findChild<QAction*>(QStringLiteral("mnuSave"))->trigger();
    QVERIFY(answer.answered);
    QCOMPARE(answer.title, QStringLiteral("Create Cubase Drum Map File"));
    const QString saved = QString::fromStdString(app.session->exports().drumMapPath().string());
    QCOMPARE(QFileInfo(saved).fileName(), QStringLiteral("kit.drm"));
    const auto bytes = readWholeFile(saved.toStdString());
    QVERIFY(bytes);
    QCOMPARE(bytes->size(), std::size_t{1630});
    QCOMPARE(*bytes, app.session->exports().drumMap()->image());

    // A file that is no drum map is refused and the map stays.
    const auto junk = app.file("junk.drm");
    QVERIFY(writeFileAtomically(junk, Bytes(100, 'D')));
    QVERIFY(!editor->loadFrom(QString::fromStdString(junk.string())).isEmpty());
    QCOMPARE(grid->model()->rowCount(), 64);
    // The saved map reads back as it was written.
    editor->templateAction(DrumMapTemplate::Expanded)->trigger();
    QCOMPARE(grid->model()->rowCount(), 128);
    QCOMPARE(editor->loadFrom(saved), QString());
    QCOMPARE(grid->model()->rowCount(), 64);
    QCOMPARE(text(grid, 2, DrumMapColumn::Sound), QStringLiteral("Fourteen ch"));

    // Exit: the map exists only while the window is open.
    editor->findChild<QAction*>(QStringLiteral("mnuExit"))->trigger();
    QTRY_VERIFY(!app.window->findChild<DrumMapEditor*>());
    QVERIFY(!app.session->exports().drumMap());
}

namespace {
// Answers every question window with `answer`, keeping its text.
class QuestionAnswer : public QObject {
public:
    explicit QuestionAnswer(QMessageBox::StandardButton answer) : m_answer(answer) {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked << box->text();
                box->done(m_answer);
            }
        });
        m_timer.start(10);
    }
    QStringList asked;

private:
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};
} // namespace

// The "Drum Kit" list builds the map anew from the kit chosen, so that a map saved after choosing A2 holds
// A2's sounds; over changes not yet saved, that and choosing a template again ask first.
void SequencerWindowsTest::drumMapFollowsTheKitChosenAndAsksBeforeLosingEdits() {
    App app;
    QVERIFY(app.start());
    DataModel& model = app.session->model();
    for (DrumKitEntry& e : model.drums)
        e[1] = 200;
    model.drums[0] = {1, 47, 0, 0, 0, 0, 0};   // kit A1: Fat Kick on note 47
    model.drums[60] = {13, 47, 0, 0, 0, 0, 0}; // kit A2: Snare 1 there
    model.programBank = 0;
    app.session->browser().switchMode(Mode::DrumKit);
    app.window->refreshMenus();
    app.window->action(QStringLiteral("mnuDrumMap"))->trigger();
    auto* editor = app.window->findChild<DrumMapEditor*>();
    QVERIFY(editor);
    QTableView* grid = editor->grid();
    const auto note47 = [grid] { return text(grid, 12, DrumMapColumn::Sound).trimmed(); };
    QCOMPARE(editor->kitBox()->currentText(), QStringLiteral("D-KIT A1"));
    editor->templateAction(DrumMapTemplate::Gm64)->trigger();
    QCOMPARE(note47(), QStringLiteral("Fat Kick"));
    {
        // An unchanged map is built anew without a question.
        QuestionAnswer none(QMessageBox::Cancel);
        editor->kitBox()->setCurrentIndex(1);
        QCOMPARE(note47(), QStringLiteral("Snare 1"));
        QVERIFY(none.asked.isEmpty());
    }
    const QModelIndex row2 = grid->model()->index(2, static_cast<int>(DrumMapColumn::Sound));
    QVERIFY(grid->model()->setData(row2, QStringLiteral("Renamed"), Qt::EditRole));
    {
        QuestionAnswer keep(QMessageBox::Cancel);
        editor->kitBox()->setCurrentIndex(0);
        QCOMPARE(keep.asked.size(), 1);
        QCOMPARE(editor->kitBox()->currentText(), QStringLiteral("D-KIT A2"));
        QCOMPARE(text(grid, 2, DrumMapColumn::Sound).trimmed(), QStringLiteral("Renamed"));
        editor->templateAction(DrumMapTemplate::Expanded)->trigger();
        QCOMPARE(keep.asked.size(), 2);
        QCOMPARE(grid->model()->rowCount(), 64);
        QVERIFY(editor->templateAction(DrumMapTemplate::Gm64)->isChecked());
        QCOMPARE(text(grid, 2, DrumMapColumn::Sound).trimmed(), QStringLiteral("Renamed"));
    }
    // Saved, the changes are kept in the file: another kit needs no question. A map saved for A2 holds A2.
    QVERIFY(editor->saveTo(QDir(app.folder).filePath(QStringLiteral("a2.drm"))));
    const auto saved = readWholeFile(app.file("a2.drm"));
    QVERIFY(saved);
    const std::string image(saved->begin(), saved->end());
    QVERIFY(image.find("Snare 1") != std::string::npos);
    QVERIFY(image.find("Fat Kick") == std::string::npos);
    {
        QuestionAnswer none(QMessageBox::Cancel);
        editor->kitBox()->setCurrentIndex(0);
        QVERIFY(none.asked.isEmpty());
        QCOMPARE(note47(), QStringLiteral("Fat Kick"));
    }
    QVERIFY(grid->model()->setData(row2, QStringLiteral("Renamed"), Qt::EditRole));
    {
        QuestionAnswer replace(QMessageBox::Ok);
        editor->templateAction(DrumMapTemplate::Gm64)->trigger();
        QCOMPARE(replace.asked.size(), 1);
        QVERIFY(text(grid, 2, DrumMapColumn::Sound).trimmed() != QStringLiteral("Renamed"));
    }
}

void SequencerWindowsTest::midnamFileFromTheMainMenu() {
    App app;
    QVERIFY(app.start());
    setRecordName(app.session->model().programs[2][7], "Dark & Low");
    FileDialogAnswer answer(QDir(app.folder).filePath(QStringLiteral("korg")));
    app.window->action(QStringLiteral("mnuMidnam"))->trigger();
    QVERIFY(answer.answered);
    QCOMPARE(answer.title, QStringLiteral("Create MIDNAM File"));
    const auto bytes = readWholeFile(app.file("korg.midnam"));
    QVERIFY(bytes);
    const std::string written(bytes->begin(), bytes->end());
    QCOMPARE(written, midnamDocument(patchNames(app.session->model()), app.session->model().drums,
                                     app.session->tables().drumSounds));
    QVERIFY(written.find("Name=\"Dark &amp; Low\" ProgramChange=\"7\"") != std::string::npos);
    QVERIFY(app.window->statusText().contains(QStringLiteral("korg.midnam")));
}

void SequencerWindowsTest::writeWindowUpdatesTheCubaseScript() {
    App app;
    QVERIFY(app.start());
    app.session->browser().switchMode(Mode::Program);
    const auto script = app.file("01w.txt");
    app.session->midi().settings().cubaseScriptPath = script.string();
    {
        WriteWindow write(app.window->events(), app.window.get());
        QVERIFY(write.updateScriptBox()->isEnabled());
        QVERIFY(!write.updateScriptBox()->isChecked()); // off at start
        write.updateScriptBox()->click();
        write.chooseBank(3);
        write.list()->setCurrentRow(12);
        write.nameBox()->setText(QStringLiteral("Written"));
        write.write();
    }
    const auto bytes = readWholeFile(script);
    QVERIFY(bytes);
    const std::string text(bytes->begin(), bytes->end());
    QVERIFY(text.find("[p2, 12, -1, 3] D12  Written   \r\n") != std::string::npos);
    // The setting is kept for the run.
    WriteWindow again(app.window->events(), app.window.get());
    QVERIFY(again.updateScriptBox()->isChecked());
}

void SequencerWindowsTest::patchViewAsksWhereAndShowsWhatItWrote() {
    App app;
    QVERIFY(app.start());
    setRecordName(app.session->model().programs[0][5], "Patch View");
    PatchViewWindow view(app.window->events());
    view.show();

    // A script path is set already: the patch view still asks where, and the chosen file becomes the path.
    app.session->midi().settings().cubaseScriptPath = app.file("earlier.txt").string();
    {
        SaveAndAcknowledge answer(QDir(app.folder).filePath(QStringLiteral("script")));
        view.findChild<QAction*>(QStringLiteral("mnuPatchCubase"))->trigger();
        QVERIFY(answer.answered);
        QCOMPARE(answer.title, QStringLiteral("Create Cubase Patchname File"));
    }
    QCOMPARE(app.session->exports().cubaseScriptPath(), app.file("script.txt").string());
    QVERIFY(!std::filesystem::exists(app.file("earlier.txt")));
    const QString script = view.textBox()->toPlainText();
    QCOMPARE(script, shownAs(app.file("script.txt")));
    QVERIFY(script.contains(QStringLiteral("[p2, 5, -1, 0] A05  Patch View\n")));

    // The Cakewalk file: reported, and its text shown.
    {
        SaveAndAcknowledge answer(QDir(app.folder).filePath(QStringLiteral("korg")));
        view.findChild<QAction*>(QStringLiteral("mnuPatchCakewalk"))->trigger();
        QVERIFY(answer.answered);
        QCOMPARE(answer.title, QStringLiteral("Create Cakewalk Instrument Definition File"));
        QTRY_VERIFY(answer.message.startsWith(QStringLiteral("Cakewalk Instrument File created in: ")));
    }
    const QString instruments = view.textBox()->toPlainText();
    QCOMPARE(instruments, shownAs(app.file("korg.ins")));
    QVERIFY(instruments.contains(QStringLiteral("\n5=A05 Patch View\n")));
}

} // namespace quillon

QTEST_MAIN(quillon::SequencerWindowsTest)
#include "sequencer_windows_test.moc"
