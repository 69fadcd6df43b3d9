// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <fstream>
#include <memory>

#include "midi/catalogue.h"
#include "midi/dispatcher.h"
#include "midi/midi_settings.h"
#include "support/ports.h"
#include "ui/app/gui_setup.h"
#include "ui/app/main_window.h"
#include "ui/midi/instrument_finder.h"
#include "ui/midi/midi_monitor_window.h"
#include "ui/midi/midi_setup_window.h"
#include "ui/midi/receive_window.h"
#include "ui/midi/transmit_window.h"
#include "ui/test_app.h"
#include "virtual01w/virtual_01w_device.h"

namespace quillon {

// Each private slot is a separate test case that QTEST_MAIN runs in declaration order. Every case
// builds its own App, so no state carries over from one case to the next.
class MidiWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls initTestCase once, before the first test case, so the resources are set up for
    // every window that the later cases create.
    void initTestCase() { initQuillonResources(); }
    void transmitIsLockedWhileItRunsAndSaysWhatGoesOut();
    void rawTransmitOptionsAskForTheirFileEachTime();
    void receiveCounterMovesWhileADumpIsOnItsWay();
    void aReceiveWindowOpensWithoutTheLastResult();
    void portAccessIsStoredAndKeyboardRemappingSaysWhyItStaysOff();
    void theMonitorListsWhatPassesWhileItIsOpen();
    void aFirstStartFindsThe01WByItselfAndFind01WAgainListsWhatAnswered();
    void twoAnswering01WsAreListedAndNoneIsChosen();
    void rememberedPortsThatDoNotAnswerStartASearch();
};

void MidiWindowsTest::transmitIsLockedWhileItRunsAndSaysWhatGoesOut() {
    App app("", {}, true);
    QVERIFY(app.start());
    TransmitWindow transmit(app.window->events(), 0, app.window.get());
    transmit.show();
    // The disabled-state checks below run right after the click, before the QTRY on sending() has
    // waited for the transfer to begin. So the options and Start must already be locked by the
    // click itself.
    QTest::mouseClick(transmit.startButton(), Qt::LeftButton);
    // From Start on, neither Start nor another option can cut into the transfer.
    for (int i = 0; i < 5; ++i)
        QVERIFY(!transmit.option(i)->isEnabled());
    QVERIFY(!transmit.startButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(transmit.sending(), 3000);
    // Option 1 is disabled, so this click changes nothing and option 0 stays the checked one.
    transmit.option(1)->click();
    QVERIFY(transmit.option(0)->isChecked());
    QVERIFY(!transmit.startButton()->isEnabled());
    QVERIFY(transmit.exitButton()->isEnabled());
    // Global data and drum kits take 0.6 s on the wire, then the combinations go out.
    QTRY_COMPARE_WITH_TIMEOUT(transmit.status(), QStringLiteral("Sending Combinations... [29265]"), 5000);
    // The count must already hold the 31 and 1927 bytes that the status line says went out before
    // the combinations, yet stay under 70545.
    QVERIFY(transmit.sentBytes().toInt() >= 31 + 1927);
    QVERIFY(transmit.sentBytes().toInt() < 70545);
    // Exit stops it between two chunks.
    QTest::mouseClick(transmit.exitButton(), Qt::LeftButton);
    // sending() is false as soon as the click returns, so Exit stops the transfer synchronously
    // rather than on a later timer tick.
    QVERIFY(!transmit.sending());
    const std::size_t sent = static_cast<std::size_t>(transmit.sentBytes().toInt());
    QTest::qWait(1000);
    // After a full second of event processing the counter still matches the value taken at Exit,
    // so no further chunk went out.
    QCOMPARE(static_cast<std::size_t>(transmit.sentBytes().toInt()), sent);
}

void MidiWindowsTest::rawTransmitOptionsAskForTheirFileEachTime() {
    App app;
    QVERIFY(app.start());
    // The closer records the class name of each modal dialog in seen and cancels it. The tests
    // count the entries matching QFileDialog.
    ModalCloser closer; // each raw option asks for its file; the dialog is cancelled
    TransmitWindow transmit(app.window->events(), 0, app.window.get());
    transmit.show();
    transmit.option(3)->click();
    QCOMPARE(closer.seen.filter(QStringLiteral("QFileDialog")).size(), 1);
    // Even with a buffer already loaded, the next click on option 4 still opens a dialog, which
    // raises the count from 1 to 2.
    transmit.setRawBuffer(Bytes{0xF0, 0x42, 0x30, 0x2B, 0x23, 0xF7}); // as if a file had been chosen
    transmit.option(4)->click();
    QCOMPARE(closer.seen.filter(QStringLiteral("QFileDialog")).size(), 2);
    // After a cancelled dialog the status holds a single space, not an empty string.
    QCOMPARE(transmit.status(), QStringLiteral(" "));
    transmit.option(3)->click();
    QCOMPARE(closer.seen.filter(QStringLiteral("QFileDialog")).size(), 3);
}

void MidiWindowsTest::receiveCounterMovesWhileADumpIsOnItsWay() {
    // The instrument answers at the wire rate: the program banks take 12.6 s.
    App app("", {std::chrono::milliseconds(0), kWireBytesPerSecond, 0, {}});
    QVERIFY(app.start());
    ReceiveWindow receive(app.window->events(), 1, app.window.get());
    receive.show();
    QTest::mouseClick(receive.startButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(receive.status(), QStringLiteral(" Requesting Program Banks..."), 3000);
    // Past 1000 bytes the progress bar follows the counter, while the status still names the
    // program banks and the count stays below the bar's 39322 maximum.
    QTRY_VERIFY_WITH_TIMEOUT(receive.receivedBytes().toInt() > 1000, 3000);
    QVERIFY(receive.progress()->value() > 1000);
    QCOMPARE(receive.progress()->maximum(), 39322);
    QCOMPARE(receive.status(), QStringLiteral(" Requesting Program Banks..."));
    QVERIFY(receive.receivedBytes().toInt() < 39322);
}

void MidiWindowsTest::aReceiveWindowOpensWithoutTheLastResult() {
    App app;
    QVERIFY(app.start());
    {
        ReceiveWindow receive(app.window->events(), 0, app.window.get());
        receive.show();
        QTest::mouseClick(receive.startButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(receive.status(), QString::fromLatin1(kAllReceived), 10000);
    }
    ReceiveWindow again(app.window->events(), 1, app.window.get());
    again.show();
    // A fresh window shows an empty status and a counter of "0", unlike the " " that
    // TransmitWindow shows.
    QCOMPARE(again.status(), QString());
    QCOMPARE(again.receivedBytes(), QStringLiteral("0"));
}

void MidiWindowsTest::portAccessIsStoredAndKeyboardRemappingSaysWhyItStaysOff() {
    App app;
    QVERIFY(app.start());
    app.window->windows().openMidiSetup();
    MidiSetupWindow* setup = app.window->midiSetup();
    QVERIFY(setup->portAccess()->isChecked());
    setup->portAccess()->click();
    // writeSettings writes Quillon.ini into app.folder, which the stream below reads back.
    QVERIFY(app.session->instrument().writeSettings());
    std::ifstream ini(std::filesystem::path(app.folder.toStdString()) / "Quillon.ini");
    std::string line;
    // The loop runs nine times, so line ends up holding the ninth line of the file. After the
    // port-access click that line must read 0.
    for (int i = 0; i <= 8; ++i)
        std::getline(ini, line);
    QCOMPARE(QString::fromStdString(line).trimmed(), QStringLiteral("0"));

    // The Virtual 01W is the only input: it cannot be the keyboard controller's as well.
    QVERIFY(setup->keyboardNote().isEmpty());
    setup->keyboardRemap()->click();
    // The click on remapping is refused: the box stays unchecked and the note explains why.
    QVERIFY(!setup->keyboardRemap()->isChecked());
    QCOMPARE(setup->keyboardNote(), QString::fromStdString(keyboardRemapNote(1, 0, 0)));
}

void MidiWindowsTest::theMonitorListsWhatPassesWhileItIsOpen() {
    App app;
    QVERIFY(app.start());
    // Ctrl+M on the main window opens the monitor, which is then found as a child of that window.
    QTest::keyClick(app.window.get(), Qt::Key_M, Qt::ControlModifier);
    auto* monitor = app.window->findChild<MidiMonitorWindow*>();
    QVERIFY(monitor && monitor->isVisible());
    MidiLogModel& rows = monitor->model();
    // text() reads the display value at a row and column of the monitor's model.
    auto text = [&](int row, int column) { return rows.index(row, column).data().toString(); };

    // The answer to the device inquiry of the start-up may still come in: it goes with Clear.
    QTest::qWait(200);
    monitor->findChild<QPushButton*>(QStringLiteral("MonitorClear"))->click();
    QCOMPARE(rows.rowCount(), 0);
    const Bytes request = shortSysex(req::kCurrentProgram, 0);
    app.session->midi().sendSysex(request);
    // One request yields two rows: the outgoing request and the instrument's incoming program
    // dump.
    QTRY_COMPARE(rows.rowCount(), 2);
    QCOMPARE(text(0, 1), QStringLiteral("Out"));
    QCOMPARE(text(0, 2), QStringLiteral("Virtual 01W"));
    QCOMPARE(text(0, 3), QStringLiteral("Current program request"));
    QCOMPARE(text(1, 1), QStringLiteral("In"));
    // QVERIFY2 prints the actual description if the check fails.
    QVERIFY2(text(1, 3).startsWith(QStringLiteral("Program dump ")) &&
                 text(1, 3).endsWith(QStringLiteral(", 203 bytes")),
             qPrintable(text(1, 3)));

    // Status byte 0x90 is a note-on on channel 1. Note 60 with velocity 100 is what row 0 must
    // show once SysEx is filtered out.
    app.session->midi().sendShort(0x90, 60, 100);
    QTRY_COMPARE(rows.rowCount(), 3);
    monitor->findChild<QCheckBox*>(QStringLiteral("MonitorFilter0"))->click(); // SysEx off
    // rowCount follows the filters, so unchecking SysEx leaves only the note row. Checking it
    // again brings back all three rows.
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(text(0, 3), QStringLiteral("Note on C4, velocity 100, channel 1"));
    monitor->findChild<QCheckBox*>(QStringLiteral("MonitorFilter0"))->click();
    QCOMPARE(rows.rowCount(), 3);

    // Paused, nothing is recorded; the list stays as it was.
    monitor->findChild<QPushButton*>(QStringLiteral("MonitorPause"))->click();
    app.session->midi().sendSysex(request);
    // The 300 ms wait gives the request and its answer time to arrive. Even so, nothing is listed
    // while paused.
    QTest::qWait(300);
    QCOMPARE(rows.rowCount(), 3);
    monitor->findChild<QPushButton*>(QStringLiteral("MonitorPause"))->click();

    // Saved as .syx: the bytes of the shown messages as they passed, one after another.
    monitor->findChild<QCheckBox*>(QStringLiteral("MonitorFilter1"))->click(); // notes off
    // The dialog is answered with a path that has no extension, and the file is read back as
    // monitor.syx. So the save adds .syx.
    FileDialogAnswer answer(QString::fromStdString(app.file("monitor").string()));
    monitor->findChild<QPushButton*>(QStringLiteral("MonitorSaveSyx"))->click();
    std::ifstream in(app.file("monitor.syx"), std::ios::binary);
    const Bytes saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 6 + 203 bytes is the 6-byte request followed by the 203-byte dump, in the order they passed.
    QCOMPARE(saved.size(), std::size_t{6 + 203});
    QVERIFY(saved[4] == req::kCurrentProgram && saved[6 + 4] == 0x40);

    // Closed, it watches nothing.
    monitor->close();
    // entries() is the log behind the model. After close its size must stay fixed even though a
    // new request goes out.
    const std::size_t kept = monitor->log().entries().size();
    app.session->midi().sendSysex(request);
    QTest::qWait(200);
    QCOMPARE(monitor->log().entries().size(), kept);
}

namespace {
// The spy is created only when the caller sees the search still running. The function waits up to
// 10 s for finished and returns whether it arrived.
bool searchEnds(MidiSetupWindow* setup) {
    QSignalSpy finished(setup->finder(), &InstrumentFinder::finished);
    return finished.wait(10000);
}
} // namespace

void MidiWindowsTest::aFirstStartFindsThe01WByItselfAndFind01WAgainListsWhatAnswered() {
    // A 01W Pro on channel 5 behind the second port, a MIDI thru loop on the first.
    App app("", {}, false, {test::loopPort("Thru"), test::instrumentPort("USB MIDI", 4, 3)});
    QVERIFY(app.start());
    MidiSetupWindow* setup = app.window->midiSetup();
    // The start-up search may already have finished and chosen a port before this point, so the
    // wait happens only if it is still running.
    QVERIFY(setup->finder()->running() || setup->finder()->result().chosen());
    if (setup->finder()->running())
        QVERIFY(searchEnds(setup));
    const QString found =
        QStringLiteral("01W found: USB MIDI and USB MIDI, channel 5 (Korg 01W 3 ROM 1.0 Soft Ver.1.2)");
    QCOMPARE(QString::fromStdString(app.session->status()), found);
    // Port index 1 is the second port, "USB MIDI", which is used for both SysEx input and output.
    QCOMPARE(app.session->midi().settings().sysexInPort, 1);
    QCOMPARE(app.session->midi().settings().outPort, 1);
    QCOMPARE(app.session->model().globalChannel, 4);
    QVERIFY(app.session->midi().settings().proModel);
    QCOMPARE(QString::fromStdString(app.session->midi().sysexInName()), QStringLiteral("USB MIDI"));
    QCOMPARE(setup->sysexInList()->currentRow(), 1);

    // Asked again from the window, the search lists the loop beside the 01W it took.
    app.window->windows().openMidiSetup();
    QTest::mouseClick(setup->findButton(), Qt::LeftButton);
    // Find is disabled while a search runs and is enabled again once finished arrives.
    QVERIFY(!setup->findButton()->isEnabled());
    QVERIFY(searchEnds(setup));
    QVERIFY(setup->findButton()->isEnabled());
    // The note repeats the found line, then lists the loop on Thru.
    QCOMPARE(setup->findNote(), found + QStringLiteral("\nThru is wired back to Thru: a MIDI loop"));
    QCOMPARE(setup->outList()->currentRow(), 1);
}

void MidiWindowsTest::twoAnswering01WsAreListedAndNoneIsChosen() {
    // Channels 0 and 9 are listed below as channel 1 and channel 10.
    App app("", {}, false, {test::instrumentPort("Left", 0), test::instrumentPort("Right", 9)});
    QVERIFY(app.start());
    MidiSetupWindow* setup = app.window->midiSetup();
    if (setup->finder()->running())
        QVERIFY(searchEnds(setup));
    QCOMPARE(QString::fromStdString(app.session->status()),
             QStringLiteral("2 01Ws answered: choose one in Midi Setup"));
    QCOMPARE(setup->findNote(),
             QStringLiteral("2 01Ws answered: choose one in Midi Setup\n"
                            "01W: Left / Left, channel 1\n01W: Right / Right, channel 10"));
    // Nothing was chosen for the user: the ports are open again as start-up left them.
    QVERIFY(app.session->midi().sysexInOpen());
    QCOMPARE(app.session->midi().settings().sysexInPort, 0);
}

void MidiWindowsTest::rememberedPortsThatDoNotAnswerStartASearch() {
    App app("", {}, false, {test::silentPort("Unplugged"), test::instrumentPort("USB MIDI", 2)});
    // A default-constructed MidiSettings is written as the remembered choice. Nothing on that port
    // answers.
    MidiSettings remembered; // the first port, which nothing answers on any more
    QVERIFY(writeMidiSettings(remembered, app.folder.toStdString()));
    QVERIFY(app.start());
    MidiSetupWindow* setup = app.window->midiSetup();
    QSignalSpy finished(setup->finder(), &InstrumentFinder::finished);
    // The remembered port's silence starts a search, and the test waits up to 10 s for it to end.
    QVERIFY(finished.wait(10000));
    // The search moves SysEx input to the answering port at index 1 and takes its channel and
    // identity.
    QCOMPARE(app.session->midi().settings().sysexInPort, 1);
    QCOMPARE(app.session->model().globalChannel, 2);
    QVERIFY(app.session->instrument().identity());
}

} // namespace quillon

// Because the Q_OBJECT class is declared in this .cpp, the included .moc file is needed for its
// meta-object code.
QTEST_MAIN(quillon::MidiWindowsTest)
#include "midi_windows_test.moc"
