// SPDX-License-Identifier: GPL-3.0-or-later
// The global settings editor, the drum kit editor with its gang, the drum calibration and the wave shaping
// editor, driven as a user drives them against the Virtual 01W.
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "files/file_io.h"
#include "midi/catalogue.h"
#include "model/program_parameters.h"
#include "session/drum_kits.h"
#include "session/global_settings.h"
#include "ui/app/file_dialogs.h"
#include "ui/app/gui_setup.h"
#include "ui/drums/drum_calibration_window.h"
#include "ui/drums/drum_gang_window.h"
#include "ui/drums/drum_kit_editor.h"
#include "ui/drums/drum_sound_selector.h"
#include "ui/editors/program_editor.h"
#include "ui/editors/wave_shaping_editor.h"
#include "ui/globals/global_settings_window.h"
#include "ui/perform/song_setup_window.h"
#include "ui/test_app.h"

namespace quillon {

namespace {

// Everything the instrument answered is taken, as the event loop would take it.
void settle(App& app) {
    // Waits up to ten seconds for the virtual device to go idle, then hands queued MIDI to the
    // session, and repeats while a pump handled anything, so the loop ends only when a wait is
    // followed by a pump that finds nothing.
    do
        app.device->waitIdle(std::chrono::seconds(10));
    while (app.session->pumpMidi() > 0);
}

// Reads the Virtual 01W's memory through the device; the lambda returns it by value, so each call
// is a snapshot that later edits do not change.
Virtual01WMemory instrument(App& app) {
    return app.device->withInstrument([](Virtual01W& v) { return v.memory(); });
}

// Finds a control by object name among all descendants; a missing name logs a warning and yields
// null, which the tests then dereference, so the warning names the control before the failure.
template <typename T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

} // namespace

// Qt Test runs each private slot as one test case, in declaration order, after initTestCase; each
// test builds and starts its own App, so no state carries from one test to the next.
class DrumGlobalWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Loads the application's resources once, before any test slot needs them.
    void initTestCase() { initQuillonResources(); }
    void theGlobalsButtonsOpenTheEditor();
    void aGlobalSendIsReceivedBack();
    void aDrumEditIsSentAndReceivedBack();
    void theDrumMenusAndPopUp();
    void theGangEditsSixteenDrums();
    void aCalibrationPadLearnsANote();
    void theWaveShapingEditorActsOnTheOscillatorThatPlays();
    void initializeKitLeavesTheInstrumentsOtherKits();
    void refusedFilesSayWhy();
    void theDrumSoundSelectorShowsWholeNames();
};

// Every entry of the drum sound list must fit its row even when drawn bold, so no name is cut off.
void DrumGlobalWindowsTest::theDrumSoundSelectorShowsWholeNames() {
    App app;
    QVERIFY(app.start());
    DrumSoundSelector selector(*app.session);
    selector.openFor(0);
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    QListWidget* list = selector.list();
    // Requiring more than a hundred entries makes sure the list was filled before any widths are
    // checked.
    QVERIFY(list->count() > 100);
    QFont bold = list->font();
    bold.setBold(true);
    for (int i = 0; i < list->count(); ++i) {
        const QRect at = list->visualItemRect(list->item(i));
        // Measures each text in the bold font, the widest it can be drawn, against its visual
        // rect; a failure reports the item's text.
        QVERIFY2(QFontMetrics(bold).horizontalAdvance(list->item(i)->text()) <= at.width(),
                 qPrintable(list->item(i)->text()));
    }
}

void DrumGlobalWindowsTest::theGlobalsButtonsOpenTheEditor() {
    App app;
    QVERIFY(app.start());
    // Both toolbar variants' globals action must open the Global Settings window as a modal; the
    // closer collects each modal it sees as "class:title".
    for (const char* name : {"tbar1.globals", "Toolbar1.globals"}) {
        QAction* a = app.window->action(QString::fromLatin1(name));
        QVERIFY(a->isEnabled());
        ModalCloser closer;
        a->trigger();
        QVERIFY(closer.seen.contains(QStringLiteral("quillon::GlobalSettingsWindow:Global Settings")));
    }
    // The drum keys menu item must also be enabled right after start.
    QVERIFY(app.window->action(QStringLiteral("mnuDrumKeys"))->isEnabled());
}

void DrumGlobalWindowsTest::aGlobalSendIsReceivedBack() {
    App app;
    QVERIFY(app.start());
    GlobalSettingsWindow* w = app.window->globalSettings();
    w->show();
    auto* tune = child<QSlider>(w, "mtc(0)");
    // One tune step below zero: -1 shows as 439.75 Hz and is stored as byte 255, the two's
    // complement of -1.
    tune->setValue(-1);
    QCOMPARE(child<QLabel>(w, "SSMst")->text(), QStringLiteral("439.75 Hz"));
    QCOMPARE(app.session->model().global[0], Byte{255});
    // The user scale shows only for "User Scale"; a note's value follows the slider.
    auto* scale = child<QComboBox>(w, "st");
    scale->setCurrentIndex(3);
    QVERIFY(!child<QWidget>(w, "us(4)")->isVisible());
    scale->setCurrentIndex(4);
    QVERIFY(child<QWidget>(w, "us(4)")->isVisible());
    // Clicking a note label ties the shared slider "hus" to that note, so the slider shows the
    // note's stored value and edits it.
    QTest::mouseClick(child<QLabel>(w, "us(4)"), Qt::LeftButton);
    QCOMPARE(child<QSlider>(w, "hus")->value(), -50); // the initial block's 206
    child<QSlider>(w, "hus")->setValue(20);
    QCOMPARE(child<QLabel>(w, "us(4)")->text(), QStringLiteral("+20"));
    // The direction button toggles, and its caption follows the new state.
    child<QPushButton>(w, "DuP")->click();
    QCOMPARE(child<QPushButton>(w, "DuP")->text(), QStringLiteral("UP"));
    const GlobalBlock edited = app.session->model().global;
    QVERIFY(instrument(app).global != edited); // nothing goes out before Send

    // Send writes the edited block to the instrument; settling lets it arrive before the
    // comparison.
    child<QPushButton>(w, "cmdSend")->click();
    settle(app);
    QCOMPARE(instrument(app).global, edited);
    // Default puts the controls back, tune to 0; Get then reads the instrument's block, which must
    // bring every edit back into model and controls, the user scale note included.
    child<QPushButton>(w, "cmdDefault")->click();
    QCOMPARE(tune->value(), 0);
    child<QPushButton>(w, "cmdGet")->click();
    settle(app);
    QCOMPARE(app.session->model().global, edited);
    QCOMPARE(tune->value(), -1);
    QCOMPARE(child<QLabel>(w, "us(4)")->text(), QStringLiteral("+20"));
    w->hide();
}

void DrumGlobalWindowsTest::aDrumEditIsSentAndReceivedBack() {
    App app;
    QVERIFY(app.start());
    // Opens the drum kit editor from the toolbar and shows kit 2, whose drums start at entry 60 of
    // the table.
    app.window->action(QStringLiteral("tbar1.drumkit"))->trigger();
    DrumKitEditor* editor = app.window->drumKitEditor();
    QVERIFY(editor->isVisible());
    QCOMPARE(child<QPushButton>(editor, "KitButton2")->text(), QStringLiteral("D-KIT A2"));
    child<QPushButton>(editor, "KitButton2")->click();
    // Scrolled to the end of the kit, only three strips remain; scrolling to 10 puts drum 12 in
    // strip 2.
    editor->scrollTo(57);
    QCOMPARE(editor->visibleStrips(), 3);
    editor->scrollTo(10);
    app.sent->clear();
    // A Tune change goes out at once as one system exclusive message; -5 is stored as 0xFB, its
    // two's complement byte.
    child<QSlider>(editor, "Strip2.Tune")->setValue(-5);
    QCOMPARE(app.sent->back(),
             (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x53, 0x00, 0x01, 0x0C, 0x03, 0x7B, 0x7F, 0xF7}));
    child<QSlider>(editor, "Strip2.C")->setValue(3);
    QCOMPARE(app.sent->size(), std::size_t{1}); // the effect sends are not sent singly
    settle(app);
    QCOMPARE(instrument(app).drums[60 + 12][3], Byte{0xFB});

    // Clearing the model's drums proves that the values checked next came from the Receive, not
    // from the earlier edit.
    app.session->model().drums = DrumKitTable{};
    editor->action(QStringLiteral("mnuReceiveDrums"))->trigger();
    settle(app);
    // After a receive the editor shows its list view, where row 12, column 2 holds the tune, -5.
    QVERIFY(editor->listView());
    QCOMPARE(app.session->model().drums[60 + 12][3], Byte{0xFB});
    QCOMPARE(editor->grid()->item(12, 2)->text(), QStringLiteral("-5"));

    // A click in the audition column plays the drum's key.
    app.sent->clear();
    const int key = app.session->model().drums[60 + 12][1];
    // Column 9 is the audition column: the click sends two messages, the first a note-on at
    // velocity 100 for the key held in the drum's field 1.
    editor->grid()->cellClicked(12, 9);
    QCOMPARE(app.sent->size(), std::size_t{2});
    QCOMPARE(app.sent->front(), (Bytes{0x90, static_cast<Byte>(key), 100}));

    // Back to programs: the editor goes.
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    QVERIFY(!editor->isVisible());
}

void DrumGlobalWindowsTest::theDrumMenusAndPopUp() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.drumkit"))->trigger();
    DrumKitEditor* editor = app.window->drumKitEditor();
    // The drum kit file commands live in the editor now, not in the main window's File menu.
    for (QAction* a : app.window->menuBar()->actions())
        if (a->menu())
            for (QAction* item : a->menu()->actions())
                QVERIFY(item->objectName() != QStringLiteral("mnuLoadDrumKit"));
    // Each file and transfer command must exist as a named action of the editor itself.
    for (const char* name :
         {"mnuLoadDrumKit", "mnuSaveDrumKit", "mnuImport05W", "mnuInitializeKit", "mnuCopyKit", "mnuPasteKit",
          "mnuReceiveDrums", "mnuTransmitDrums", "mnuList", "mnuControls"})
        QVERIFY2(editor->action(QString::fromLatin1(name)), name);
    QVERIFY(editor->action(QStringLiteral("mnuInstrumentLib"))->isEnabled());
    QVERIFY(editor->action(QStringLiteral("mnuCubaseDrumMap"))->isEnabled());
    // A look at the Edit menu with nothing to take back greys Undo; the next edit must bring its shortcut
    // back.
    for (QAction* a : editor->findChild<QMenuBar*>()->actions())
        if (a->menu() && a->text() == QStringLiteral("&Edit"))
            emit a->menu()->aboutToShow();
    QVERIFY(!editor->action(QStringLiteral("mnuUndoDrum"))->isEnabled());
    {
        ModalCloser closer;
        // Load Drum Kits opens a dialog; the closer dismisses it, and the joined titles it saw
        // must name it.
        editor->action(QStringLiteral("mnuLoadDrumKit"))->trigger();
        QVERIFY(closer.seen.join(QLatin1Char(' ')).contains(QStringLiteral("Load Drum Kits")));
    }
    // Initialize Kit gives ascending keys, one per drum: drum 0 gets 35 and drum 59 gets 35 + 59 =
    // 94; settling shows the kit also reached the instrument.
    editor->action(QStringLiteral("mnuInitializeKit"))->trigger();
    QCOMPARE(app.session->model().drums[0][1], Byte{35});
    QCOMPARE(app.session->model().drums[59][1], Byte{94});
    settle(app);
    QCOMPARE(instrument(app).drums[59][1], Byte{94});

    // The pop-up for drum 5 names it with two digits; Paste stays disabled while nothing has been
    // copied.
    QMenu* menu = editor->drumMenu(5);
    QCOMPARE(menu->findChild<QAction*>(QStringLiteral("mnuCopyDrum"))->text(),
             QStringLiteral("&Copy Drum Sound 05"));
    QVERIFY(!menu->findChild<QAction*>(QStringLiteral("mnuPasteDrum"))->isEnabled());
    QVERIFY(!menu->findChild<QAction*>(QStringLiteral("mnuPasteToLibrarian"))->isEnabled());
    // An edit made through the session, not the UI, must still enable Undo.
    app.session->drumKits().edit(5, DrumField::Level, 40);
    QVERIFY(editor->action(QStringLiteral("mnuUndoDrum"))->isEnabled());
    menu->findChild<QAction*>(QStringLiteral("mnuCopyDrum"))->trigger();
    QMenu* other = editor->drumMenu(12);
    QCOMPARE(other->findChild<QAction*>(QStringLiteral("mnuPasteDrum"))->text(),
             QStringLiteral("&Paste Drum Sound 05"));
    QCOMPARE(other->findChild<QAction*>(QStringLiteral("mnuExchangeDrum"))->text(),
             QStringLiteral("&Exchange 05 <> 12"));
    // Exchanging 05 and 12 gives drum 12 drum 5's edited level 40, while its field 1 keeps 35 + 12
    // = 47, the value Initialize gave drum 12.
    other->findChild<QAction*>(QStringLiteral("mnuExchangeDrum"))->trigger();
    QCOMPARE(app.session->model().drums[12][4], Byte{40});
    QCOMPARE(app.session->model().drums[12][1], Byte{35 + 12});
    settle(app);
    QCOMPARE(instrument(app).drums[12], app.session->model().drums[12]);

    // Exit ends drum kit mode: the main window goes back to its bank list.
    editor->action(QStringLiteral("mnuExitDrums"))->trigger();
    QVERIFY(!editor->isVisible());
    // Leaving the editor puts the session back in program mode.
    QCOMPARE(app.session->model().mode, Mode::Program);
}

void DrumGlobalWindowsTest::theGangEditsSixteenDrums() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.drumkit"))->trigger();
    DrumKitEditor* editor = app.window->drumKitEditor();
    // Drum 44's field 2 holds the pan in its low four bits, so 0x23 shows as 3 on the gang slider.
    app.session->model().drums[44][2] = 0x23;
    DrumGangWindow* gang = editor->gang();
    // The gang opens at drum 50 for Pan, and slider 0 edits drum 44.
    app.session->drumKits().openGang(50, GangParameter::Pan);
    gang->show();
    QCOMPARE(gang->windowTitle(), QStringLiteral("Drum Gang "));
    QCOMPARE(gang->undoButton()->text(), QStringLiteral("Undo Pan"));
    QCOMPARE(gang->slider(0)->value(), 3);
    app.sent->clear();
    // Moving the slider to 5 rewrites only the low nibble: 0x23 becomes 0x25, and the change goes
    // out at once.
    gang->slider(0)->setValue(5);
    QCOMPARE(app.session->model().drums[44][2], Byte{0x25});
    QCOMPARE(app.sent->back(),
             (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x53, 0x00, 0x00, 0x2C, 0x06, 0x05, 0x00, 0xF7}));
    // Undo brings back the whole byte and the slider's value.
    gang->undoButton()->click();
    QCOMPARE(app.session->model().drums[44][2], Byte{0x23});
    QCOMPARE(gang->slider(0)->value(), 3);
    settle(app);
    QCOMPARE(instrument(app).drums[44][2] & 0x0F, 3); // the instrument takes the pan back
    gang->hide();
}

void DrumGlobalWindowsTest::aCalibrationPadLearnsANote() {
    App app;
    QVERIFY(app.start());
    // The calibration window opens from the drum keys action.
    app.window->action(QStringLiteral("mnuDrumKeys"))->trigger();
    DrumCalibrationWindow* w = app.window->drumCalibration();
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Drum Calibration"));
    // Clicking pad 3's key label opens the note list and waits for a strike to learn from.
    QTest::mouseClick(child<QLabel>(w, "LabK(3)"), Qt::LeftButton);
    QVERIFY(w->noteList()->isVisible());
    // The note labels are the window's bottom row: the whole list must still be inside the window to be
    // clicked.
    QVERIFY(w->rect().contains(w->noteList()->geometry()));
    app.sent->clear();
    // What the keyboard controller's input passes on: a pedal controller first, then the strike.
    app.session->drumKits().keyboardMessage(0xB9, 38, 100);
    // A controller message does not teach the pad: its note stays 0.
    QCOMPARE(child<QLineEdit>(w, "NoteNo(3)")->text(), QStringLiteral("0"));
    // A note-on on channel 10 teaches pad 3 note 38, shown as D2; it closes the list, is passed on
    // to the instrument unchanged and is reported in the status line.
    app.session->drumKits().keyboardMessage(0x99, 38, 100);
    QCOMPARE(child<QLineEdit>(w, "NoteNo(3)")->text(), QStringLiteral("38"));
    QCOMPARE(child<QLabel>(w, "LabCH(3)")->text(), QStringLiteral("Ch 10"));
    QCOMPARE(child<QLabel>(w, "LabK(3)")->text(), QStringLiteral("D2"));
    QVERIFY(!w->noteList()->isVisible());
    QCOMPARE(app.sent->front(), (Bytes{0x99, 38, 100}));
    QCOMPARE(w->statusText(), QStringLiteral(" Note No. 38 - D2. Velocity - 100"));
    // The next strike lights the pad's meter.
    app.session->drumKits().keyboardMessage(0x99, 38, 77);
    QCOMPARE(w->column(3).meter->value(), 77);
    QCOMPARE(w->column(3).velocity->text(), QStringLiteral("77"));
    // "All=10" sets every pad's channel.
    QTest::mouseClick(child<QLabel>(w, "LabCH(0)"), Qt::LeftButton);
    QListWidget* channels = w->channelList();
    channels->itemClicked(channels->item(25));
    QCOMPARE(child<QLabel>(w, "LabCH(15)")->text(), QStringLiteral("Ch 10"));
    // A typed note stops at 127.
    auto* note = child<QLineEdit>(w, "NoteNo(5)");
    // Typed key by key, 200 is capped at 127, the top of the MIDI note range.
    note->setFocus();
    QTest::keyClicks(note, QStringLiteral("200"));
    QCOMPARE(note->text(), QStringLiteral("127"));
    // Hiding the window writes DrumKit.ini and ends calibration.
    w->hide();
    QVERIFY(std::filesystem::exists(app.file("DrumKit.ini")));
    QVERIFY(!app.session->drumKits().calibrating());
}

void DrumGlobalWindowsTest::theWaveShapingEditorActsOnTheOscillatorThatPlays() {
    App app;
    QVERIFY(app.start());
    // Program 00 of the instrument plays one oscillator, shaped by a wave-shaping table.
    app.device->withInstrument([](Virtual01W& v) {
        ProgramRecord& p = v.memory().programs[0][0];
        setProgramParameter(p, -1, 0, 0);
        setProgramParameter(p, 0, 60, 0);
        setProgramParameter(p, 0, 61, 12);
    });
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    // Choosing entry 0 and settling loads that program into the model before the editor opens.
    app.session->browser().chooseEntry(0);
    settle(app);
    app.window->windows().openProgramEditor();
    ProgramEditor* editor = app.window->programEditor();
    app.sent->clear();
    // Clicking oscillator 0's parameter 61 opens the wave shaping editor on it, without sending
    // anything.
    editor->valueClicked(editor->value(0, 61), QPoint());
    WaveShapingEditor* wave = editor->waveShapingEditor();
    QVERIFY(wave->isVisible());
    QVERIFY(app.sent->empty()); // opening sends nothing
    // Only one oscillator plays, so panel 1 is hidden and selecting it is refused: the selection
    // stays on 0.
    QVERIFY(!wave->panel(1).box->isVisible());
    wave->selectPanel(1);
    QCOMPARE(wave->selectedPanel(), 0);
    // Picking a shape sends the parameter straight away.
    wave->shapeList()->setCurrentRow(0);
    QCOMPARE(app.sent->back(), (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x41, 0x01, 0x04, 0x00, 0x7F, 0x7F, 0xF7}));
    // Row 60 of the shape list shows as 59 for parameter 61 and sets parameter 60 to 0.
    wave->shapeList()->setCurrentRow(60);
    QCOMPARE(shownValue(app.session->model().currentProgram, 0, 61), 59);
    QCOMPARE(shownValue(app.session->model().currentProgram, 0, 60), 0);
    // Reset runs its steps only while the program stays: another program stops it.
    wave->reset();
    QVERIFY(wave->stepping());
    // The first step runs while program 00 is still current.
    wave->applyNextStep();
    app.session->browser().chooseEntry(3);
    settle(app);
    const std::size_t before = app.sent->size();
    // With another program chosen, the next step ends stepping and sends nothing.
    wave->applyNextStep();
    QVERIFY(!wave->stepping());
    QCOMPARE(app.sent->size(), before);
}

// Initialize Kit from the editor's menu, before the drums were ever received: the instrument's other three
// kits stay exactly as they were.
void DrumGlobalWindowsTest::initializeKitLeavesTheInstrumentsOtherKits() {
    App app;
    QVERIFY(app.start());
    // The instrument's drums are captured before the editor opens, so the comparison covers the
    // other kits as the instrument held them.
    const DrumKitTable original = instrument(app).drums;
    app.window->action(QStringLiteral("tbar1.drumkit"))->trigger();
    DrumKitEditor* editor = app.window->drumKitEditor();
    QVERIFY(editor->isVisible());
    editor->action(QStringLiteral("mnuInitializeKit"))->trigger();
    settle(app);
    const DrumKitTable now = instrument(app).drums;
    // Everything past the first kDrumKitSize entries must be unchanged, while the first kit starts
    // again at key 35.
    QVERIFY(std::equal(original.begin() + kDrumKitSize, original.end(), now.begin() + kDrumKitSize));
    QCOMPARE(now[0][1], Byte{35});
    // The model's table must equal the instrument's in full, the other kits included.
    QCOMPARE(app.session->model().drums, now);

    // The song setup puts the instrument into sequencer mode; the editor, clicked again, takes it back.
    SongSetupWindow* song = app.window->songSetupWindow();
    song->show();
    app.session->songSetup().enter(); // what its coming to the front does
    settle(app);
    QCOMPARE(instrument(app).mode, InstrumentMode::Sequencer);
    // The offscreen platform moves no activation by itself: the window system's part is played here.
    QApplication::setActiveWindow(song);
    // Bringing the editor back to the front must switch the instrument back to drum kit mode.
    QApplication::setActiveWindow(editor);
    QVERIFY(editor->isActiveWindow());
    settle(app);
    QCOMPARE(instrument(app).mode, InstrumentMode::DrumKit);
}

// Files picked by mistake are named with the reason, whichever check refuses them; Cancel ends the command.
void DrumGlobalWindowsTest::refusedFilesSayWhy() {
    App app;
    QVERIFY(app.start());
    // Three files that must be refused: an empty one, then 31 and 1927 bytes of text.
    writeFileAtomically(app.file("empty.01g"), Bytes{});
    writeFileAtomically(app.file("text.01g"), Bytes(31, 'P'));
    writeFileAtomically(app.file("text.01d"), Bytes(1927, 'P'));
    QStringList answers{QStringLiteral("empty.01g"), QStringLiteral("text.01g"), QStringLiteral("text.01d")};
    QStringList messages;
    int dialogs = 0;
    // A 10 ms timer plays the user: it records and acknowledges each message box, and answers each
    // file dialog with the next prepared name, accepting through a queued call so the dialog's own
    // loop handles it.
    QTimer driver;
    connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages << box->text();
            box->done(QMessageBox::Ok);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            ++dialogs;
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(app.folder + QLatin1Char('/') + answers.takeFirst());
            QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
        }
    });
    driver.start(10);
    const GlobalBlock global = app.session->model().global;
    // The empty file's message asks for another file, so a second dialog opens; text.01g then ends
    // the command with nothing loaded, and the model's global block stays as it was.
    QVERIFY(!openGlobalFile(app.window.get(), *app.session));
    QCOMPARE(dialogs, 2);
    QCOMPARE(messages,
             (QStringList{QStringLiteral("empty.01g is not a global settings file (it holds 0 bytes) - "
                                         "choose another file"),
                          QStringLiteral("Not a global settings file - nothing loaded")}));
    QCOMPARE(app.session->model().global, global);
    messages.clear();
    // Opening drum kits takes the last answer, text.01d, and refuses it with a single message.
    QVERIFY(!openDrumKitsFile(app.window.get(), *app.session));
    QCOMPARE(messages, QStringList{QStringLiteral("Not a drum kit file - nothing loaded")});
}

} // namespace quillon

// QTEST_MAIN builds the application object and runs the slots; the moc include supplies the
// Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(quillon::DrumGlobalWindowsTest)
#include "drum_global_windows_test.moc"
