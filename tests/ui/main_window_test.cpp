// SPDX-License-Identifier: GPL-3.0-or-later
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <memory>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>

#include "files/file_io.h"
#include "files/working_files.h"
#include "midi/catalogue.h"
#include "midi/loopback_backend.h"
#include "model/all_data.h"
#include "model/combi_parameters.h"
#include "model/dump_codec.h"
#include "model/initial_records.h"
#include "model/program_parameters.h"
#include "presentation/main_window_state.h"
#include "support/ports.h"
#include "ui/app/bank_panel.h"
#include "ui/app/file_dialogs.h"
#include "ui/app/front_panel_window.h"
#include "ui/app/gui_setup.h"
#include "ui/app/last_command_window.h"
#include "ui/app/main_window.h"
#include "ui/drums/drum_kit_editor.h"
#include "ui/editors/combi_editor.h"
#include "ui/editors/combi_loader.h"
#include "ui/editors/effects_editor.h"
#include "ui/editors/envelope_editor.h"
#include "ui/editors/program_editor.h"
#include "ui/library/program_library_window.h"
#include "ui/midi/midi_setup_window.h"
#include "ui/midi/pull_window.h"
#include "ui/midi/receive_window.h"
#include "ui/midi/transmit_window.h"
#include "ui/midi/write_window.h"
#include "ui/test_app.h"
#include "ui/widgets/name_text.h"
#include "ui/widgets/popup_slider.h"
#include "virtual01w/virtual_01w_device.h"

namespace quillon {

// Qt Test runs each private slot below as one case, after initTestCase. Most cases build their own
// App, wait for its start, drive the main window or a child window, and then check both the
// session's DataModel and the Virtual 01W's memory. The two popup slider cases and the velocity
// case build only the widgets or session they need.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Called once before the first case, so every case after it runs with what it sets up.
    void initTestCase() { initQuillonResources(); }
    void startsWithNoWorkingFilesAndWritesThemOnClose();
    void loadsTheFileNamedOnTheCommandLine();
    void menusFollowTheMode();
    void chainedReceiveFromTheVirtual01W();
    void silentInstrumentSaysNoCommunication();
    void startForgetsTheLastReceiveResult();
    void midiSetupIdentifiesTheInstrument();
    void popupSliderSendsOnlyChangedValues();
    void popupSliderStaysOnScreen();
    void frontPanelSlidersSendTheirMessages();
    void helpShowsTheManual();
    void choosingAnEntryInTheListSelectsItOnTheInstrument();
    void theHighlightedEntryIsTheOneLoaded();
    void receivedModeChangeSwitchesTheWindow();
    void fileDroppedOnTheListFillsTheShownBank();
    void dropsOfferedAsMovesAreTakenAsCopies();
    void nameBoxAndPopUpMenu();
    void rightClickMenuNamesTheEntryClicked();
    void transmitWindowSendsEverything();
    void writeWindowStoresUnderANewName();
    void programEditorFollowsAWriteToAnotherPlace();
    void pullWindowFetchesTheBank();
    void combinationLoaderSendsTheSet();
    void namesAreSingleBytesWithTheirBlanks();
    void modeSwitchPutsAwayTheWindowsOfTheOtherModes();
    void combinationInstrumentsAndEffectsInTheMainWindow();
    void velocityDisplayShowsTheKeyboardsNotes();
    void saveDialogAsksBeforeReplacingTheFileItsNameEndsIn();
};

void MainWindowTest::startsWithNoWorkingFilesAndWritesThemOnClose() {
    App app;
    QVERIFY(app.start());
    // With no working files in the folder, the start leaves no mode chosen, bank D (index 3) at
    // the initial program bank and the effects at their defaults.
    QCOMPARE(app.session->model().mode, Mode::None);
    QCOMPARE(app.session->model().programs[3], initialProgramBank());
    QCOMPARE(app.session->model().currentEffects, defaultEffectsBlock());
    // Two changes that only the files written on close can carry: a program name and an
    // application setting.
    setRecordName(app.session->model().programs[3][42], "Kept Sound");
    app.session->midi().appSettings().threeDGraphics = false;
    // Closing writes the working files. The checks below read them back from the folder into a
    // fresh DataModel, not from the live session.
    app.window->close();

    auto restored = std::make_unique<DataModel>();
    readWorkingFiles(*restored, app.folder.toStdString(), "");
    QCOMPARE(recordName(restored->programs[3][42]), std::string("Kept Sound"));
    QVERIFY(std::filesystem::exists(app.file("01w.dat")));
    MidiSettings settings;
    AppSettings appSettings;
    // readMidiSettings returns false when it cannot read the settings. The flag turned off before
    // closing must come back off.
    QVERIFY(readMidiSettings(settings, appSettings, app.folder.toStdString()));
    QVERIFY(!appSettings.threeDGraphics);
}

void MainWindowTest::loadsTheFileNamedOnTheCommandLine() {
    // The process id in the folder name keeps this folder apart from one made by another run of
    // the test at the same time.
    const QString dir =
        QDir::temp().filePath(QStringLiteral("quillon-ui-file-%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(dir);
    auto source = std::make_unique<DataModel>();
    setRecordName(source->programs[1][3], "From File");
    // The file name holds a blank, which is why the path is wrapped in double quotes when it is
    // handed to App below.
    const std::string file = (dir + QStringLiteral("/my sounds.01w")).toStdString();
    QVERIFY(writeFileAtomically(file, buildAllData(*source)));

    App app("\"" + file + "\"");
    QVERIFY(app.start());
    // "From File" has nine characters, so it comes back padded with one blank to the ten a name
    // keeps.
    QCOMPARE(recordName(app.session->model().programs[1][3]), std::string("From File "));
    // After a command-line load the status line names the kind of file loaded.
    QVERIFY(app.window->statusText().contains(QStringLiteral("- All Data")));
    QDir(dir).removeRecursively();
}

void MainWindowTest::menusFollowTheMode() {
    App app;
    QVERIFY(app.start());
    // With no mode chosen, Send and Get are off and New names nothing.
    app.window->refreshMenus();
    QVERIFY(!app.window->action(QStringLiteral("mnuSend"))->isEnabled());
    QVERIFY(!app.window->action(QStringLiteral("mnuGet"))->isEnabled());
    QCOMPARE(app.window->action(QStringLiteral("mnuNew"))->text(), QStringLiteral("&New"));

    // Cleared so that back() is the message this toolbar action sends.
    app.sent->clear();
    app.window->action(QStringLiteral("tbar1.combis"))->trigger();
    QCOMPARE(app.session->model().mode, Mode::Combi);
    // Switching to combinations both sets the model's mode and tells the instrument to change to
    // combination play.
    QCOMPARE(app.sent->back(), modeChangeMessage(InstrumentMode::CombiPlay, 0));
    QVERIFY(app.window->action(QStringLiteral("mnuGet"))->isEnabled());
    QCOMPARE(app.window->action(QStringLiteral("mnuNew"))->text(), QStringLiteral("&New Combination"));

    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    // Only the start and end of the Send caption are checked, so the text between them is free to
    // vary.
    QVERIFY(app.window->action(QStringLiteral("mnuSend"))->text().startsWith(QStringLiteral("&Send ")));
    QVERIFY(
        app.window->action(QStringLiteral("mnuSend"))->text().endsWith(QStringLiteral("  Program to 01W")));
    // Drum kit mode shows the drum kit editor, which holds the drum kit file commands.
    app.window->action(QStringLiteral("tbar1.drumkit"))->trigger();
    // Drum kit mode brings up the drum kit editor with its own file commands enabled.
    QVERIFY(app.window->drumKitEditor()->isVisible());
    QVERIFY(app.window->drumKitEditor()->action(QStringLiteral("mnuSaveDrumKit"))->isEnabled());
    QVERIFY(app.window->drumKitEditor()->action(QStringLiteral("mnuImport05W"))->isEnabled());
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    // The libraries that serve every mode stay open to it.
    QVERIFY(app.window->action(QStringLiteral("mnuFileList"))->isEnabled());
    QVERIFY(app.window->action(QStringLiteral("mnuEffectLib"))->isEnabled());

    // Ctrl+S asks the instrument for its current program.
    app.sent->clear();
    app.window->action(QStringLiteral("mnuGet"))->trigger();
    // QTRY_COMPARE polls because the program arrives in a reply processed later. The status must
    // name the virtual instrument's edit program, read inside withInstrument, followed by " -
    // received!".
    QTRY_COMPARE(app.session->status(), " PRG : " + recordName(app.device->withInstrument([](Virtual01W& v) {
                                            return v.memory().editProgram;
                                        })) +
                                            " - received!");
}

void MainWindowTest::chainedReceiveFromTheVirtual01W() {
    // The second argument carries Virtual01WOptions with no fault set.
    App app({}, {std::chrono::milliseconds(2), 0, 4096, {}});
    QVERIFY(app.start());
    // The second constructor argument picks the receive option, and option 0 is shown checked.
    ReceiveWindow receive(app.window->events(), 0, app.window.get());
    receive.show();
    QVERIFY(receive.option(0)->isChecked());
    QTest::mouseClick(receive.startButton(), Qt::LeftButton);
    // Start stays disabled while the chained receive runs and is enabled again once all has
    // arrived.
    QVERIFY(!receive.startButton()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(receive.status(), QString::fromLatin1(kAllReceived), 10000);
    QVERIFY(receive.startButton()->isEnabled());
    QCOMPARE(receive.receivedBytes(), QStringLiteral("70545")); // the total stays in view
    // The whole model, rebuilt as an all-data image, must match the image built from the
    // instrument's memory byte for byte. This shows every dump of the chain landed in the right
    // place.
    const AllDataImage expected =
        app.device->withInstrument([](Virtual01W& v) { return allDataImageOf(v.memory()); });
    QVERIFY(buildAllData(app.session->model()) == expected);
}

void MainWindowTest::silentInstrumentSaysNoCommunication() {
    // NoReply makes the virtual instrument never answer. catcher.texts gathers the message texts
    // shown, which the check below compares.
    App app({}, {std::chrono::milliseconds(0), 0, 0, Virtual01WOptions::Fault::NoReply});
    MessageCatcher catcher;
    QVERIFY(app.start());
    ReceiveWindow receive(app.window->events(), 1, app.window.get());
    receive.show();
    QVERIFY(receive.option(1)->isChecked());
    // Receive with option 1. After the single "no communication" message, Start is usable again
    // and bank A is still the initial bank, so a failed receive leaves the model untouched.
    receive.start();
    QTRY_COMPARE_WITH_TIMEOUT(catcher.texts,
                              QStringList{QStringLiteral("NO MIDI COMMUNICATION!\nCheck Midi Setup!")}, 5000);
    QVERIFY(receive.startButton()->isEnabled());
    QCOMPARE(app.session->model().programs[0], initialProgramBank());
}

// A second Start after a receive that succeeded: the window must not go on saying the first one's success
// while the second one fails.
void MainWindowTest::startForgetsTheLastReceiveResult() {
    App app({}, {std::chrono::milliseconds(2), 0, 4096, {}});
    MessageCatcher catcher;
    QVERIFY(app.start());
    ReceiveWindow receive(app.window->events(), 0, app.window.get());
    receive.show();
    QTest::mouseClick(receive.startButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(receive.status(), QString::fromLatin1(kAllReceived), 10000);

    // The same device is switched to NoReply between the two receives, so only the second one can
    // fail.
    app.device->setOptions({std::chrono::milliseconds(0), 0, 0, Virtual01WOptions::Fault::NoReply});
    QTest::mouseClick(receive.startButton(), Qt::LeftButton);
    // The status is emptied at once on the click, before any reply could be due, so the first
    // receive's success is no longer shown.
    QCOMPARE(receive.status(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(catcher.texts,
                              QStringList{QStringLiteral("NO MIDI COMMUNICATION!\nCheck Midi Setup!")}, 5000);
    // The failure puts nothing back into the status: it stays empty rather than returning to the
    // earlier success.
    QCOMPARE(receive.status(), QString());
    QVERIFY(receive.startButton()->isEnabled());
}

void MainWindowTest::midiSetupIdentifiesTheInstrument() {
    App app;
    QVERIFY(app.start());
    app.window->windows().openMidiSetup();
    MidiSetupWindow* setup = app.window->midiSetup();
    // The identity comes in a reply, so QTRY_COMPARE polls until the setup window shows it.
    QTRY_COMPARE(setup->deviceLine(), QStringLiteral("Korg 01W 0 ROM 1.0 Soft Ver.1.2"));
    QCOMPARE(setup->channelLabel(), QStringLiteral("Global Chn: 1"));
    QCOMPARE(setup->sysexInList()->currentItem()->text(), QStringLiteral("Virtual 01W"));
    // Releasing the ports closes the output. Enabling them opens it again, and the identity line
    // must be filled in once more after that.
    setup->releasePorts();
    QVERIFY(!app.session->midi().outOpen());
    setup->enablePorts();
    QVERIFY(app.session->midi().outOpen());
    QTRY_COMPARE(setup->deviceLine(), QStringLiteral("Korg 01W 0 ROM 1.0 Soft Ver.1.2"));
}

void MainWindowTest::popupSliderSendsOnlyChangedValues() {
    QWidget owner;
    auto* label = new QLabel(QStringLiteral("50"), &owner);
    owner.show();
    PopupSlider slider(&owner);
    std::vector<int> sent;
    // Range 0 to 99, starting at 50. The callback records every value the slider sends.
    slider.open(label, 0, 99, 50, [&](int v) { sent.push_back(v); });
    QVERIFY(sent.empty()); // opening sends nothing
    slider.slider()->setValue(60);
    slider.slider()->setValue(50);
    slider.slider()->setValue(50);
    // Setting 60, 50, 50 sends only 60 and 50: a value equal to the last one sent is dropped.
    QCOMPARE(sent, (std::vector<int>{60, 50}));
    QCOMPARE(slider.valueLabel()->text(), QStringLiteral("50"));
    QCOMPARE(slider.slider()->tickInterval(), 9); // 11 marks over 0-99
    // The label is drawn in white while the slider is open. Hiding the slider gives the label back
    // a different color.
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    slider.hide();
    QVERIFY(label->palette().color(QPalette::WindowText) != QColor(Qt::white));
}

void MainWindowTest::popupSliderStaysOnScreen() {
    const QRect screen(0, 0, 1000, 800);
    const QSize size(60, 200);
    // A label spanning x 100 to 150 gets the 60 by 200 slider 4 pixels to its right at x 154,
    // level with the label's top at y 100.
    QCOMPARE(PopupSlider::placement(QRect(100, 100, 50, 20), size, screen), QPoint(154, 100));
    // Near the right edge it goes to the left of the label; near the bottom it moves up.
    QCOMPARE(PopupSlider::placement(QRect(960, 700, 30, 20), size, screen), QPoint(904, 500));
}

void MainWindowTest::frontPanelSlidersSendTheirMessages() {
    App app;
    QVERIFY(app.start());
    FrontPanelWindow panel(*app.session);
    LastCommandWindow last;
    // Replaces the session's hook for sent messages. This hook still records into app.sent, as the
    // checks below need, and also hands each message to the LastCommandWindow.
    app.session->midi().setSentHook([&](ByteView m) {
        app.sent->emplace_back(m.begin(), m.end());
        last.showCommand(m);
    });
    app.sent->clear();
    panel.slider(0)->setValue(-1);
    // The slider's value sits in the two bytes before F7: -1 shows as 7F 7F, and 4 below shows as
    // 04 00. The byte before them follows the slider's index, 00 here and 02 below.
    QCOMPARE(app.sent->back(), (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x41, 0x00, 0x05, 0x00, 0x7F, 0x7F, 0xF7}));
    panel.slider(2)->setValue(4);
    QCOMPARE(app.sent->back(), (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x41, 0x00, 0x05, 0x02, 0x04, 0x00, 0xF7}));
    panel.slider(1)->setValue(-3);
    // Byte 8 for -3 is 7D. The panel's label shows the signed value.
    QCOMPARE(app.sent->back()[8], 0x7D);
    QCOMPARE(panel.valueLabel(1)->text(), QStringLiteral("-3"));
    panel.slider(2)->setValue(10);
    // The window prints each byte in hex without leading zeros, separated by commas: 0x00 shows as
    // 0, 0x05 as 5 and the value 10 as A.
    QCOMPARE(last.text(), QStringLiteral("F0,42,30,2B,41,0,5,2,A,0,F7"));
}

void MainWindowTest::helpShowsTheManual() {
    App app;
    QVERIFY(app.start());
    app.window->windows().openHelp();
    auto* viewer = app.window->findChild<QTextBrowser*>();
    QVERIFY(viewer);
    QVERIFY(viewer->toPlainText().contains(QStringLiteral("Virtual 01W")));
    // Every picture the manual names is there, and none is wider than the viewer shows.
    QStringList pictures;
    // Walks every text block of the manual and every fragment in it. Only fragments that hold a
    // picture give a valid image format.
    for (QTextBlock block = viewer->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat picture = it.fragment().charFormat().toImageFormat();
            if (!picture.isValid())
                continue;
            pictures << picture.name();
            // The picture is fetched through the viewer's own loadResource, the same path the
            // viewer uses to draw it, so a name that loads nothing shows up here.
            const QVariant data = viewer->loadResource(QTextDocument::ImageResource, QUrl(picture.name()));
            QVERIFY2(!QImage::fromData(data.toByteArray()).isNull(), qPrintable(picture.name()));
            // A picture is checked against the width of the viewer's top-level window.
            QVERIFY2(picture.width() <= viewer->window()->width(), qPrintable(picture.name()));
        }
    QVERIFY(pictures.contains(QStringLiteral("images/program-editor.png")));
}

void MainWindowTest::choosingAnEntryInTheListSelectsItOnTheInstrument() {
    App app;
    QVERIFY(app.start());
    BankPanel* panel = app.window->bankPanel();
    // The bank panel stays hidden until a mode with a bank list is chosen.
    QVERIFY(!panel->isVisible());
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->programList()->count(), 100);
    QTest::mouseClick(panel->bankButton(1), Qt::LeftButton);
    app.sent->clear();
    panel->programList()->setCurrentRow(42);
    // Choosing row 42 of bank B sends four messages in this order: a change to program play mode,
    // a message carrying 01 for bank B, one carrying 0x2A (which is 42), and a short system
    // exclusive message.
    QCOMPARE(*app.sent,
             (std::vector<Bytes>{modeChangeMessage(InstrumentMode::ProgramPlay, 0), Bytes{0xB0, 0x20, 0x01},
                                 Bytes{0xC0, 0x2A}, Bytes{0xF0, 0x42, 0x30, 0x2B, 0x10, 0xF7}}));
    QCOMPARE(panel->bankLabel()->text(), QStringLiteral("B: 42"));
    // The arrow key moves on by one entry, and that entry is sent once.
    app.sent->clear();
    panel->programList()->setFocus();
    QTest::keyClick(panel->programList(), Qt::Key_Down);
    // The arrow key sends the same four messages once more for entry 43, not twice.
    QCOMPARE(app.sent->size(), 4u);
    QCOMPARE(panel->bankLabel()->text(), QStringLiteral("B: 43"));
}

void MainWindowTest::theHighlightedEntryIsTheOneLoaded() {
    App app;
    QVERIFY(app.start());
    BankPanel* panel = app.window->bankPanel();
    DataModel& m = app.session->model();
    // Bank C entry 42 and combination A:00 get names that differ from the defaults, so the name
    // box shows which record was loaded.
    m.programs[2][42] = initialProgram();
    setRecordName(m.programs[2][42], "Kept Here");
    m.combis[0][0] = initialCombi();
    setRecordName(m.combis[0][0], "First Comb");
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    // After the mode switch the highlighted entry is loaded: its name is in the box.
    QCOMPARE(panel->nameBox()->text(), QString::fromStdString(recordName(m.programs[0][0])).trimmed());
    // Bank C lives here: its stored program goes to the instrument, and the box shows that one.
    QTest::mouseClick(panel->bankButton(2), Qt::LeftButton);
    app.sent->clear();
    panel->programList()->setCurrentRow(42);
    // It goes out at once, or as soon as the dump before it has left the wire.
    QTRY_VERIFY(!app.session->auditioning().dueAt().has_value());
    // The last message is a dump of the stored bank C program under its own name.
    QCOMPARE(app.sent->back(), buildProgramDump(composeProgram(m.programs[2][42], "Kept Here"), 0));
    QCOMPARE(panel->nameBox()->text(), QStringLiteral("Kept Here"));
    // Lets the virtual instrument finish the queued messages before its edit buffer is read.
    app.device->waitIdle(std::chrono::seconds(5));
    QTRY_COMPARE(app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().editProgram); }),
                 std::string("Kept Here "));
    QCOMPARE(m.currentProgram, m.programs[2][42]);
    app.window->action(QStringLiteral("tbar1.combis"))->trigger();
    // Switching to combinations loads that mode's highlighted entry, A:00.
    QCOMPARE(panel->nameBox()->text(), QStringLiteral("First Comb"));
}

void MainWindowTest::receivedModeChangeSwitchesTheWindow() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    app.sent->clear();
    // Fed as if it came from the instrument.
    app.session->feedReceived(modeChangeMessage(InstrumentMode::CombiPlay, 0));
    QCOMPARE(app.session->model().mode, Mode::Combi);
    QVERIFY(app.window->action(QStringLiteral("tbar1.combis"))->isChecked());
    QVERIFY(app.window->bankPanel()->combiList()->isVisible());
    // Nothing goes back out: a mode change received from the instrument switches the window
    // without sending a mode change of its own.
    QVERIFY(app.sent->empty());
}

void MainWindowTest::fileDroppedOnTheListFillsTheShownBank() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    BankPanel* panel = app.window->bankPanel();
    // Bank D is shown, so the drop must land there and not in bank A.
    QTest::mouseClick(panel->bankButton(3), Qt::LeftButton);
    ProgramBank bank = initialProgramBank();
    setRecordName(bank[0], "Dropped   ");
    const auto path = app.file("dropped.1pb");
    // A program bank file written as the plain concatenation of its 100 records.
    QVERIFY(writeFileAtomically(path, concatRecords(bank)));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
    QWidget* target = panel->programList()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // The list must accept the drag's enter before the drop is sent, just as a real drag needs.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QCOMPARE(recordName(app.session->model().programs[3][0]), std::string("Dropped   "));
    // A list item reads as the two-digit index, two blanks, then the full ten-character name.
    QCOMPARE(panel->programList()->item(0)->text(), QStringLiteral("00  Dropped   "));
    QVERIFY(app.window->statusText().endsWith(QStringLiteral(" - Program Bank")));
}

// A file manager offers a move when Shift is held, and removes the source file after a drop taken as a
// move. Every place that takes a file takes it as a copy, and one offered only as a move is never taken as
// one.
void MainWindowTest::dropsOfferedAsMovesAreTakenAsCopies() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    BankPanel* panel = app.window->bankPanel();
    ProgramEditor* editor = app.window->programEditor();
    editor->show();
    // Opens the program library window, whose grid is the fourth drop target.
    app.window->action(QStringLiteral("Toolbar1.library"))->trigger();
    ProgramLibraryWindow* library = app.window->programLibrary();
    QVERIFY(library->isVisible());

    ProgramBank bank = initialProgramBank();
    setRecordName(bank[0], "Dropped   ");
    const auto bankFile = app.file("dropped.1pb");
    QVERIFY(writeFileAtomically(bankFile, concatRecords(bank)));
    ProgramRecord single = initialProgram();
    setRecordName(single, "Single    ");
    const auto singleFile = app.file("single.syx");
    QVERIFY(writeFileAtomically(singleFile, buildProgramDump(single, 0)));
    const auto libraryFile = app.file("library.1pl");
    // A library file of two records, so a load shows as a library of size 2.
    QVERIFY(writeFileAtomically(libraryFile, concatRecords(std::vector<ProgramRecord>{single, bank[0]})));

    const DataModel& model = app.session->model();
    struct Target {
        const char* name;
        QWidget* widget;
        std::filesystem::path file;
        std::function<bool()> loaded;
    };
    // Each target pairs a widget with the file it takes and a test for whether the drop loaded it.
    // The main window and the bank list both load a bank into bank A.
    const std::vector<Target> targets{
        {"the main window", app.window.get(), bankFile,
         [&] { return recordName(model.programs[0][0]) == "Dropped   "; }},
        {"the bank list", panel->programList()->viewport(), bankFile,
         [&] { return recordName(model.programs[0][0]) == "Dropped   "; }},
        {"the program editor", editor, singleFile,
         [&] { return recordName(model.currentProgram) == "Single    "; }},
        {"the library grid", library->libraryView()->viewport(), libraryFile,
         [&] { return library->librarian().library().size() == 2; }},
    };
    // What each place did wrong; every place is tried, so one run names them all.
    QStringList wrong;
    for (const Target& t : targets) {
        // The state is reset before each target, so loaded() can only be true through this
        // target's own drop.
        app.session->model().programs[0][0] = initialProgram();
        app.session->model().currentProgram = initialProgram();
        library->librarian().newLibrary();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(t.file.string()))});
        const QPoint at = t.widget->rect().center();
        const auto expect = [&wrong, &t](bool ok, const char* what) {
            if (!ok)
                wrong << QString::fromLatin1(t.name) + QStringLiteral(": ") + QString::fromLatin1(what);
        };

        QDragEnterEvent moveOnly(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(t.widget, &moveOnly);
        // An offer of moves only passes when it is refused, or when it is taken with an action
        // other than a move.
        expect(!moveOnly.isAccepted() || moveOnly.dropAction() != Qt::MoveAction, "took a move-only offer");

        const Qt::DropActions both = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, both, &data, Qt::LeftButton, Qt::ShiftModifier);
        // With Shift held and both actions offered, Qt proposes a move. The widget has to turn
        // that into a copy.
        QCOMPARE(enter.proposedAction(), Qt::MoveAction);
        QApplication::sendEvent(t.widget, &enter);
        expect(enter.isAccepted() && enter.dropAction() == Qt::CopyAction, "entered not as a copy");
        // As a drag goes on, each move starts from the action the enter accepted.
        QDragMoveEvent move(at, both, &data, Qt::LeftButton, Qt::ShiftModifier);
        move.setDropAction(enter.dropAction());
        move.accept();
        QApplication::sendEvent(t.widget, &move);
        expect(move.dropAction() == Qt::CopyAction, "moved not as a copy");
        QDropEvent drop(QPointF(at), both, &data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(t.widget, &drop);
        expect(drop.isAccepted() && drop.dropAction() == Qt::CopyAction, "dropped not as a copy");
        expect(t.loaded(), "did not load the file");
        // A drop taken as a move would let the file manager delete the source file, so the file
        // must still be there.
        expect(std::filesystem::exists(t.file), "lost the file");
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

void MainWindowTest::nameBoxAndPopUpMenu() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.combis"))->trigger();
    BankPanel* panel = app.window->bankPanel();
    // The combination name box takes at most ten characters. Typing a longer name keeps the first
    // ten, and each key writes straight into the current combination.
    QCOMPARE(panel->nameBox()->maxLength(), 10);
    panel->nameBox()->clear();
    QTest::keyClicks(panel->nameBox(), QStringLiteral("Warm Layers Too Long"));
    QCOMPARE(panel->nameBox()->text(), QStringLiteral("Warm Layer"));
    QCOMPARE(recordName(app.session->model().currentCombi), std::string("Warm Layer"));
    // The menu is built anew on each call, so its captions reflect the state at that moment.
    QMenu* menu = panel->buildPopupMenu();
    auto* paste = menu->findChild<QAction*>(QStringLiteral("popPaste"));
    QCOMPARE(paste->text(), QStringLiteral("&Paste "));
    // With nothing copied, Paste is disabled and its caption ends in a bare blank.
    QVERIFY(!paste->isEnabled());
    menu->findChild<QAction*>(QStringLiteral("popCopy"))->trigger();
    menu = panel->buildPopupMenu();
    QCOMPARE(menu->findChild<QAction*>(QStringLiteral("popPaste"))->text(),
             QStringLiteral("&Paste Warm Layer"));
}

// A right click on another entry chooses it and asks the instrument for it: the menu that opens at once
// names that entry, not the item the edit buffer still holds, and keeps naming it when it arrives. On the
// current entry the menu names the name box, an unwritten rename included.
void MainWindowTest::rightClickMenuNamesTheEntryClicked() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.combis"))->trigger();
    BankPanel* panel = app.window->bankPanel();
    QListWidget* list = panel->combiList();
    // Gives the display text of combination A entry n's name, as the captions show it.
    const auto named = [&app](int n) { return nameToText(recordName(app.session->model().combis[0][n])); };
    // The press chooses the entry, the context menu event that the system sends with it opens the menu.
    const auto rightClick = [list, panel](int row) -> QMenu* {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent context(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &context);
        QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, at);
        QMenu* menu = nullptr;
        // Earlier clicks may leave BankPopup menus behind, so the visible one is taken.
        for (QMenu* m : panel->findChildren<QMenu*>(QStringLiteral("BankPopup")))
            if (m->isVisible())
                menu = m;
        return menu;
    };
    const auto caption = [](QMenu* menu, const char* item) {
        return menu->findChild<QAction*>(QString::fromLatin1(item))->text();
    };
    // The instrument and the computer hold the same two combinations.
    for (int n : {0, 1}) {
        const std::string name = n == 0 ? "Piano CA00" : "Strin CA01";
        setRecordName(app.session->model().combis[0][static_cast<std::size_t>(n)], name);
        app.device->withInstrument([n, name](Virtual01W& v) {
            setRecordName(v.memory().combis[0][static_cast<std::size_t>(n)], name);
        });
    }
    app.session->browser().chooseBank(0);
    app.session->browser().chooseEntry(0);
    // Waits until entry 0 has been loaded into the name box before the right click.
    QTRY_COMPARE(panel->nameBox()->text(), nameForBox(recordName(app.session->model().combis[0][0])));
    // The two names differ, so a caption naming the wrong entry fails the checks.
    QVERIFY(named(0) != named(1));

    QMenu* menu = rightClick(1);
    QVERIFY(menu);
    QCOMPARE(list->currentRow(), 1);
    for (const char* item : {"popCopy", "popSave", "popWrite"})
        QVERIFY2(caption(menu, item).endsWith(named(1)), qPrintable(caption(menu, item)));
    QCOMPARE(caption(menu, "popEdit"), QStringLiteral("&Edit ") + named(1));
    // The entry arrives while the menu is open: the captions stay on it, and Copy takes it.
    QTRY_COMPARE(panel->nameBox()->text(), nameForBox(recordName(app.session->model().combis[0][1])));
    QVERIFY(caption(menu, "popCopy").endsWith(named(1)));
    menu->findChild<QAction*>(QStringLiteral("popCopy"))->trigger();
    menu->close();
    // Copy filled the combination clipboard with the entry clicked, not the one held before.
    QVERIFY(app.session->model().combiClipboard);
    QCOMPARE(nameToText(recordName(*app.session->model().combiClipboard)), named(1));

    // The current entry renamed in the name box: its menu names the new name.
    panel->nameBox()->setFocus();
    panel->nameBox()->selectAll();
    QTest::keyClicks(panel->nameBox(), QStringLiteral("Warm"));
    menu = rightClick(1);
    QVERIFY(menu);
    // The unwritten "Warm" appears in the caption padded to ten characters with six blanks.
    QCOMPARE(caption(menu, "popCopy"), QStringLiteral("&Copy Warm      "));
    menu->close();
}

void MainWindowTest::transmitWindowSendsEverything() {
    App app;
    QVERIFY(app.start());
    // Banks A and B get numbered names, so the instrument's last program shows whether everything
    // arrived.
    for (std::size_t b = 0; b < 2; ++b)
        for (std::size_t i = 0; i < 100; ++i)
            setRecordName(app.session->model().programs[b][i], "Sent " + std::to_string(i));
    TransmitWindow transmit(app.window->events(), 0, app.window.get());
    transmit.show();
    transmit.start();
    // The transmit is over once Start is enabled again and the window no longer reports sending.
    QTRY_VERIFY_WITH_TIMEOUT(transmit.startButton()->isEnabled() && !transmit.sending(), 5000);
    QCOMPARE(transmit.sentBytes(), QStringLiteral("70545"));
    // B:99's name "Sent 99" arrives padded with three blanks.
    QCOMPARE(app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().programs[1][99]); }),
             std::string("Sent 99   "));
    // Once the dots have run, the window and the status line say what went out and what the instrument took.
    const QString all = QStringLiteral(" Sent 70545 bytes - the 01W acknowledged all 4 dumps");
    // The full report appears only after the progress dots have run. The main window's status line
    // then carries the same text.
    QTRY_COMPARE_WITH_TIMEOUT(transmit.status(), all, 5000);
    QTRY_COMPARE(app.window->statusText(), all);

    // An instrument that takes nothing: the window says which dumps went unacknowledged.
    Virtual01WOptions deaf;
    // Unacknowledged makes the instrument take the dumps without acknowledging any of them.
    deaf.fault = Virtual01WOptions::Fault::Unacknowledged;
    app.device->setOptions(deaf);
    transmit.start();
    // The report counts 0 of 4 and names each unacknowledged dump in the order they were sent.
    QTRY_COMPARE_WITH_TIMEOUT(transmit.status(),
                              QStringLiteral(" Sent 70545 bytes - the 01W acknowledged 0 of 4 dumps; not "
                                             "acknowledged: Globals, Drum Kits, Combinations, Programs"),
                              8000);
}

void MainWindowTest::writeWindowStoresUnderANewName() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    WriteWindow write(app.window->events(), app.window.get());
    write.show();
    write.bankButton(1)->click();
    write.list()->setCurrentRow(12);
    // Only the first ten characters of the target line are checked, which still show bank B and
    // the start of row 12.
    QCOMPARE(write.target().left(10), QStringLiteral("  >>> B: 1"));
    // The box takes and shows the ten characters a name keeps.
    write.nameBox()->selectAll();
    QTest::keyClicks(write.nameBox(), QStringLiteral("Brand New Sound!"));
    // Keystrokes past ten characters are dropped, leaving "Brand New " with its trailing blank.
    QCOMPARE(write.nameBox()->text(), QStringLiteral("Brand New "));
    QLineEdit* box = write.nameBox();
    // The box is wide enough for its ten characters plus two W widths, so a full name is never cut
    // off.
    QVERIFY(box->fontMetrics().horizontalAdvance(box->text() + QStringLiteral("WW")) <=
            box->contentsRect().width());
    write.write();
    // The status line says the write completed once the instrument has taken it.
    QTRY_COMPARE(app.window->statusText(), QStringLiteral(" WRITE COMPLETED"));
    QCOMPARE(recordName(app.session->model().programs[1][12]), std::string("Brand New "));
    QCOMPARE(app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().programs[1][12]); }),
             std::string("Brand New "));
    // The bank list shows the new name at row 12 without being reloaded by hand.
    QCOMPARE(app.window->bankPanel()->programList()->item(12)->text(), QStringLiteral("12  Brand New "));
}

void MainWindowTest::programEditorFollowsAWriteToAnotherPlace() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    app.session->browser().chooseEntry(7);
    // Processes the pending MIDI traffic, so entry 7 is loaded before the editor opens.
    app.session->pumpMidi();
    app.window->windows().openProgramEditor();
    ProgramEditor* editor = app.window->programEditor();
    auto* place = editor->findChild<QLabel*>(QStringLiteral("BnkLab"));
    QCOMPARE(place->text(), QStringLiteral("A: 07"));
    QVERIFY(editor->windowTitle().startsWith(QStringLiteral("Program [ A: 07 ]")));
    WriteWindow write(app.window->events(), app.window.get());
    write.bankButton(1)->click();
    write.list()->setCurrentRow(12);
    write.write();
    // The editor's place label and title follow the write to B:12 at once, without being reopened.
    QCOMPARE(place->text(), QStringLiteral("B: 12"));
    QVERIFY(editor->windowTitle().startsWith(QStringLiteral("Program [ B: 12 ]")));
}

void MainWindowTest::pullWindowFetchesTheBank() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    QTest::mouseClick(app.window->bankPanel()->bankButton(3), Qt::LeftButton);
    // Made on the heap and deleted once accepted, so the dialog is gone before the model is
    // checked.
    auto* pull = new PullWindow(app.window->events(), app.window.get());
    QSignalSpy done(pull, &QDialog::accepted);
    pull->show();
    pull->startButton()->click();
    // The pull is over when the dialog is accepted. It may take up to 15 seconds.
    QVERIFY(done.wait(15000));
    delete pull;
    const std::string expected =
        app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().cardPrograms[1][57]); });
    // Bank D, which is shown, receives the instrument's card program bank at index 1, entry by
    // entry: entry 57 carries the same name.
    QCOMPARE(recordName(app.session->model().programs[3][57]), expected);
    QCOMPARE(app.window->bankPanel()->programList()->item(57)->text(),
             QString::fromStdString("57  " + expected));
}

void MainWindowTest::combinationLoaderSendsTheSet() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.combis"))->trigger();
    app.session->browser().chooseEntry(0);
    // Waits until the chosen combination has arrived, which shows as a name that is not all
    // blanks.
    QTRY_VERIFY(recordName(app.session->model().currentCombi) != std::string(10, ' '));
    CombiLoader loader(app.window->events(), app.window.get());
    // Reads the current combination's set into the loader before it is sent.
    loader.get();
    loader.bar()->setValue(90); // timbres to A:90 ... A:97
    // The eighth send box is checked, so all eight timbres take part in the send.
    QVERIFY(loader.sendBox(7)->isChecked());
    loader.send();
    QTRY_VERIFY_WITH_TIMEOUT(!loader.sending(), 10000);
    // The second program of the set goes to A:91, one place after the bar's start at 90.
    const ProgramRecord second = loader.set().programs[1];
    QTRY_COMPARE(
        app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().programs[0][91]); }),
        recordName(second));
    // The stored combination A:00 must now hold 91 at index 40 plus 11, the place the second
    // program was sent to.
    QCOMPARE(app.device->withInstrument([](Virtual01W& v) { return int(v.memory().combis[0][0][40 + 11]); }),
             91);
}

namespace {
// Types `text` as a keyboard with any layout would, one character a key (QTest::keyClicks takes ASCII only).
void typeText(QWidget* target, const QString& text) {
    // Each character goes as its own key event with Key_unknown and the character as text, so
    // characters that have no Qt key code reach the widget as well.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
} // namespace

void MainWindowTest::namesAreSingleBytesWithTheirBlanks() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    BankPanel* panel = app.window->bankPanel();
    // A name from the instrument with a byte above 7Fh and leading blanks: shown byte for byte.
    ProgramRecord received = app.session->model().currentProgram;
    // A name with two leading blanks and the single byte 0xE9.
    setRecordName(received, "  Fl\xE9te  ");
    app.session->model().programs[0][0] = received;
    app.session->model().currentProgram = received;
    // Shows bank A without sending a selection to the instrument. The dump fed next then loads the
    // name into the box and the list.
    app.session->browser().showBankQuietly(0);
    app.session->feedReceived(buildProgramDump(received, 0));
    // The byte 0xE9 shows as U+00E9, one character per byte. The box drops the trailing blanks but
    // keeps the leading ones.
    QCOMPARE(panel->nameBox()->text(), QStringLiteral("  Fl\u00E9te"));
    // The list keeps all ten characters of the stored name, three trailing blanks included.
    QCOMPARE(panel->programList()->item(0)->text(), QStringLiteral("00    Fl\u00E9te   "));
    // Typing at the end keeps the leading blanks and the byte; a character outside ASCII is refused.
    panel->nameBox()->setFocus();
    panel->nameBox()->end(false);
    // U+00F6 is refused and x is taken: the name becomes "  Fl\xE9tex" and is padded back to ten
    // characters with two blanks.
    typeText(panel->nameBox(), QStringLiteral("\u00F6x"));
    QCOMPARE(recordName(app.session->model().currentProgram), std::string("  Fl\xE9tex  "));
    // The write window's rename takes the same single bytes.
    WriteWindow write(app.window->events(), app.window.get());
    // The write window starts from the current name and shows it without trailing blanks.
    QCOMPARE(write.nameBox()->text(), QStringLiteral("  Fl\u00E9tex"));
    // U+00FC is refused here too, and Y is appended.
    typeText(write.nameBox(), QStringLiteral("\u00FCY"));
    QCOMPARE(write.nameBox()->text(), QStringLiteral("  Fl\u00E9texY"));
    write.bankButton(1)->click();
    write.list()->setCurrentRow(3);
    write.write();
    // The written name is ten bytes, padded with one blank, in both the model and the instrument.
    QTRY_COMPARE(recordName(app.session->model().programs[1][3]), std::string("  Fl\xE9texY "));
    QCOMPARE(app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().programs[1][3]); }),
             std::string("  Fl\xE9texY "));
    // A file dragged over the name box is for the window behind it, not text for the name.
    QVERIFY(!panel->nameBox()->acceptDrops());
}

void MainWindowTest::modeSwitchPutsAwayTheWindowsOfTheOtherModes() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    app.window->windows().openProgramEditor();
    ProgramEditor* programEditor = app.window->programEditor();
    // An envelope window belonging to the program editor, opened so that the switch has a nested
    // window to put away too.
    EnvelopeEditor* envelope = programEditor->envelopeEditor(EnvelopeKind::Pitch, -1);
    envelope->show();
    app.window->windows().openEffectsEditor();
    QVERIFY(programEditor->isVisible() && envelope->isVisible() && app.window->effectsEditor()->isVisible());

    // A mode change sent by the instrument switches the window like the toolbar does.
    app.session->feedReceived(modeChangeMessage(InstrumentMode::CombiPlay, 0));
    QCOMPARE(app.session->model().mode, Mode::Combi);
    QVERIFY(!programEditor->isVisible());
    QVERIFY(!envelope->isVisible());
    QVERIFY(!app.window->effectsEditor()->isVisible());

    app.window->windows().openProgramEditor(); // opens the combination editor in combination mode
    QVERIFY(app.window->combiEditor()->isVisible());
    // Choosing programs puts away the combination editor, which belongs to the other mode.
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    QVERIFY(!app.window->combiEditor()->isVisible());
    // Choosing the same mode again closes nothing.
    app.window->windows().openProgramEditor();
    // Choosing the mode already in force leaves its editor open. A switch to drum kit mode then
    // closes it.
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    QVERIFY(programEditor->isVisible());
    app.window->action(QStringLiteral("tbar1.drumkit"))->trigger();
    QVERIFY(!programEditor->isVisible());
}

void MainWindowTest::combinationInstrumentsAndEffectsInTheMainWindow() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.combis"))->trigger();
    CombiRecord combi = initialCombi();
    // Sets timbre 3's volume (index 2) to 90 in a local copy, which is then fed as a received
    // combination dump.
    setTimbreField(combi, 2, TimbreField::Volume, 90);
    combi[kCombiEffectsOffset + 8] = 0x01; // FX 1 on, FX 2 off
    app.session->feedReceived(buildCombiDump(combi, 0));
    BankPanel* panel = app.window->bankPanel();
    QCOMPARE(panel->instrumentVolume(2)->text(), QStringLiteral("90"));

    // The effects of the combination, with their switches.
    QVERIFY(panel->effectLabel(0)->isVisible());
    QVERIFY(panel->effectLabel(0)->text().startsWith(QStringLiteral("FX 1 ")));
    QCOMPARE(panel->effectIndicator(0)->text(), QStringLiteral("ON"));
    QCOMPARE(panel->effectIndicator(1)->text(), QStringLiteral("OFF"));

    // A click on an instrument makes it the current one, in green.
    QTest::mouseClick(panel->instrumentName(5), Qt::LeftButton);
    QCOMPARE(app.session->browser().currentInstrument(), 5);
    // The current instrument is marked by its style sheet, so the clicked row's style differs from
    // its neighbour's.
    QVERIFY(panel->instrumentName(5)->styleSheet() != panel->instrumentName(4)->styleSheet());

    // A click on a volume opens the slider at it; a move is sent as a timbre parameter and shown.
    QTest::mouseClick(panel->instrumentVolume(2), Qt::LeftButton);
    QVERIFY(panel->slider()->isVisible());
    QCOMPARE(panel->slider()->slider()->value(), 90);
    // The volume slider opens at the value shown, with a range up to 127.
    QCOMPARE(panel->slider()->slider()->maximum(), 127);
    app.sent->clear();
    panel->slider()->slider()->setValue(100);
    // The expected message comes from the same setTimbreField call applied to the local copy. Its
    // address and value bytes fill the frame between the header and F7.
    const ParameterChange change = setTimbreField(combi, 2, TimbreField::Volume, 100).front();
    QCOMPARE(app.sent->back(), (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x41, change.a1, change.a2, change.a3,
                                      change.low, change.high, 0xF7}));
    QCOMPARE(panel->instrumentVolume(2)->text(), QStringLiteral("100"));
    panel->slider()->hide();

    // The pan opens only off-line.
    QTest::mouseClick(panel->instrumentPan(1), Qt::LeftButton);
    // The pan slider stays shut while online and opens once the offline flag is set. Its range
    // goes up to 15. The flag is cleared again afterwards.
    QVERIFY(!panel->slider()->isVisible());
    app.session->flags().offline = true;
    QTest::mouseClick(panel->instrumentPan(1), Qt::LeftButton);
    QVERIFY(panel->slider()->isVisible());
    QCOMPARE(panel->slider()->slider()->maximum(), 15);
    panel->slider()->hide();
    app.session->flags().offline = false;

    // An edit in the combination editor shows in the main window's rows at once.
    app.session->combiEditing().editTimbreField(6, TimbreField::Volume, 12);
    QCOMPARE(panel->instrumentVolume(6)->text(), QStringLiteral("12"));

    // A click on an effect label opens the effects editor.
    QTest::mouseClick(panel->effectLabel(1), Qt::LeftButton);
    QVERIFY(app.window->effectsEditor()->isVisible());
}

void MainWindowTest::velocityDisplayShowsTheKeyboardsNotes() {
    // The instrument on one port, a keyboard controller on another.
    auto instrument = std::make_shared<LoopbackBackend>();
    auto keyboard = std::make_shared<LoopbackBackend>();
    // The catalogue lists two loopback backends: port 0 for the instrument and port 1 for the
    // keyboard, as the settings below pick them.
    auto catalog = test::catalogOf({instrument, keyboard});
    const QString folder = QDir::temp().filePath(
        QStringLiteral("quillon-ui-velocity-%1").arg(QCoreApplication::applicationPid()));
    Session session(folder.toStdString(), catalog);
    MidiSettings& s = session.midi().settings();
    s.sysexInPort = 0;
    s.outPort = 0;
    s.keyboardInPort = 1;
    s.keyboardRemap = true;
    session.midi().openPorts();
    QVERIFY(session.midi().keyboardInOpen());
    // The window is built directly on this session, without the start wait App gives. The checks
    // only need its widgets and its event pump.
    MainWindow window(session, "");
    auto* bar = window.findChild<QProgressBar*>(QStringLiteral("Progress"));
    QVERIFY(bar->isHidden());
    // Clicking the first status label brings up the velocity bar.
    QTest::mouseClick(window.findChild<QLabel*>(QStringLiteral("stat(0)")), Qt::LeftButton);
    QVERIFY(!bar->isHidden());
    keyboard->incoming()->push(Bytes{0x90, 60, 87});
    // A note-on with velocity 87 followed by a controller message with value 20.
    keyboard->incoming()->push(Bytes{0xB0, 1, 20}); // a controller is no velocity
    // Processes the queued input now instead of waiting for a timer.
    window.events().pumpNow();
    // The bar keeps 87: the controller value that came after the note did not replace it.
    QCOMPARE(bar->value(), 87);
    QDir(folder).removeRecursively();
}

void MainWindowTest::saveDialogAsksBeforeReplacingTheFileItsNameEndsIn() {
    App app;
    QVERIFY(app.start());
    const QString folder = app.folder;
    // An existing file with three known bytes, so the check below can tell whether it was
    // overwritten.
    QVERIFY(writeFileAtomically(app.file("backup.01w"), Bytes{1, 2, 3}));
    // Types `name` into the dialog and confirms; a question about replacing a file is answered "No",
    // after which the dialog is cancelled.
    QStringList questions;
    // The timer is polled every 10 ms while askSaveFileName runs its own modal loop. It fills in
    // the dialog, or answers a message box "No". When the dialog comes back after that "No", it is
    // cancelled, so askSaveFileName returns an empty string.
    const auto answer = [&](const QString& name, const QString& filter) {
        QTimer driver;
        bool typed = false;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                questions << box->text();
                box->done(QMessageBox::No);
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                if (typed) {
                    dialog->reject();
                    return;
                }
                typed = true;
                if (!filter.isEmpty()) {
                    // As the user chooses a file type in the dialog's list.
                    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                    types->setCurrentIndex(types->findText(filter));
                    // setCurrentIndex alone does not emit activated, so both signals are emitted
                    // by hand, as a choice made by the user would bring them.
                    emit types->activated(types->currentIndex());
                    emit types->textActivated(types->currentText());
                }
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
                // Queued, so the accept runs after this timer slot has returned.
                QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
            }
        });
        driver.start(10);
        return askSaveFileName(
            app.window.get(), *app.session, QStringLiteral("Save"), QString(),
            QStringLiteral("Program Bank (*.01b);;Program Single Bank A (*.1pb);;All data (*.01w)"),
            QStringLiteral("01w"), folder);
    };
    // "backup" gets the ending .01w, which names the existing file. One question is asked,
    // answered "No", and the dialog is then cancelled.
    QCOMPARE(answer(QStringLiteral("backup"), {}), QString());
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions.front().contains(QStringLiteral("backup.01w")));
    // The file still holds its three bytes. readWholeFile reads at most 100 bytes.
    QCOMPARE(readWholeFile(app.file("backup.01w"), 100), std::optional<Bytes>(Bytes{1, 2, 3}));
    // A name that matches no existing file comes back with .01w and no question.
    QCOMPARE(answer(QStringLiteral("fresh"), {}), QDir(folder).filePath(QStringLiteral("fresh.01w")));
    // The ending follows the file type chosen in the dialog.
    QCOMPARE(answer(QStringLiteral("one"), QStringLiteral("Program Single Bank A (*.1pb)")),
             QDir(folder).filePath(QStringLiteral("one.1pb")));
    QCOMPARE(questions.size(), 1);
}

} // namespace quillon

// Builds main, which creates the application object and runs every case of MainWindowTest.
QTEST_MAIN(quillon::MainWindowTest)
#include "main_window_test.moc"
