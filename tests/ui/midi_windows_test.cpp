// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <fstream>
#include <memory>

#include "midi/catalogue.h"
#include "midi/dispatcher.h"
#include "ui/app/gui_setup.h"
#include "ui/app/main_window.h"
#include "ui/midi/midi_monitor_window.h"
#include "ui/midi/midi_setup_window.h"
#include "ui/midi/receive_window.h"
#include "ui/midi/transmit_window.h"
#include "ui/test_app.h"
#include "virtual01w/virtual_01w_device.h"

namespace quillon {

class MidiWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initQuillonResources(); }
    void transmitIsLockedWhileItRunsAndSaysWhatGoesOut();
    void rawTransmitOptionsAskForTheirFileEachTime();
    void receiveCounterMovesWhileADumpIsOnItsWay();
    void aReceiveWindowOpensWithoutTheLastResult();
    void portAccessIsStoredAndKeyboardRemappingSaysWhyItStaysOff();
    void theMonitorListsWhatPassesWhileItIsOpen();
};

void MidiWindowsTest::transmitIsLockedWhileItRunsAndSaysWhatGoesOut() {
    App app("", {}, true);
    QVERIFY(app.start());
    TransmitWindow transmit(app.window->events(), 0, app.window.get());
    transmit.show();
    QTest::mouseClick(transmit.startButton(), Qt::LeftButton);
    // From Start on, neither Start nor another option can cut into the transfer.
    for (int i = 0; i < 5; ++i)
        QVERIFY(!transmit.option(i)->isEnabled());
    QVERIFY(!transmit.startButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(transmit.sending(), 3000);
    transmit.option(1)->click();
    QVERIFY(transmit.option(0)->isChecked());
    QVERIFY(!transmit.startButton()->isEnabled());
    QVERIFY(transmit.exitButton()->isEnabled());
    // Global data and drum kits take 0.6 s on the wire, then the combinations go out.
    QTRY_COMPARE_WITH_TIMEOUT(transmit.status(), QStringLiteral("Sending Combinations... [29265]"), 5000);
    QVERIFY(transmit.sentBytes().toInt() >= 31 + 1927);
    QVERIFY(transmit.sentBytes().toInt() < 70545);
    // Exit stops it between two chunks.
    QTest::mouseClick(transmit.exitButton(), Qt::LeftButton);
    QVERIFY(!transmit.sending());
    const std::size_t sent = static_cast<std::size_t>(transmit.sentBytes().toInt());
    QTest::qWait(1000);
    QCOMPARE(static_cast<std::size_t>(transmit.sentBytes().toInt()), sent);
}

void MidiWindowsTest::rawTransmitOptionsAskForTheirFileEachTime() {
    App app;
    QVERIFY(app.start());
    ModalCloser closer; // each raw option asks for its file; the dialog is cancelled
    TransmitWindow transmit(app.window->events(), 0, app.window.get());
    transmit.show();
    transmit.option(3)->click();
    QCOMPARE(closer.seen.filter(QStringLiteral("QFileDialog")).size(), 1);
    transmit.setRawBuffer(Bytes{0xF0, 0x42, 0x30, 0x2B, 0x23, 0xF7}); // as if a file had been chosen
    transmit.option(4)->click();
    QCOMPARE(closer.seen.filter(QStringLiteral("QFileDialog")).size(), 2);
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
    QVERIFY(app.session->instrument().writeSettings());
    std::ifstream ini(std::filesystem::path(app.folder.toStdString()) / "Quillon.ini");
    std::string line;
    for (int i = 0; i <= 8; ++i)
        std::getline(ini, line);
    QCOMPARE(QString::fromStdString(line).trimmed(), QStringLiteral("0"));

    // The Virtual 01W is the only input: it cannot be the keyboard controller's as well.
    QVERIFY(setup->keyboardNote().isEmpty());
    setup->keyboardRemap()->click();
    QVERIFY(!setup->keyboardRemap()->isChecked());
    QCOMPARE(setup->keyboardNote(), QString::fromStdString(keyboardRemapNote(1, 0, 0)));
}

void MidiWindowsTest::theMonitorListsWhatPassesWhileItIsOpen() {
    App app;
    QVERIFY(app.start());
    QTest::keyClick(app.window.get(), Qt::Key_M, Qt::ControlModifier);
    auto* monitor = app.window->findChild<MidiMonitorWindow*>();
    QVERIFY(monitor && monitor->isVisible());
    MidiLogModel& rows = monitor->model();
    auto text = [&](int row, int column) { return rows.index(row, column).data().toString(); };

    // The answer to the device inquiry of the start-up may still come in: it goes with Clear.
    QTest::qWait(200);
    monitor->findChild<QPushButton*>(QStringLiteral("MonitorClear"))->click();
    QCOMPARE(rows.rowCount(), 0);
    const Bytes request = shortSysex(req::kCurrentProgram, 0);
    app.session->midi().sendSysex(request);
    QTRY_COMPARE(rows.rowCount(), 2);
    QCOMPARE(text(0, 1), QStringLiteral("Out"));
    QCOMPARE(text(0, 2), QStringLiteral("Virtual 01W"));
    QCOMPARE(text(0, 3), QStringLiteral("Current program request"));
    QCOMPARE(text(1, 1), QStringLiteral("In"));
    QVERIFY2(text(1, 3).startsWith(QStringLiteral("Program dump ")) &&
                 text(1, 3).endsWith(QStringLiteral(", 203 bytes")),
             qPrintable(text(1, 3)));

    app.session->midi().sendShort(0x90, 60, 100);
    QTRY_COMPARE(rows.rowCount(), 3);
    monitor->findChild<QCheckBox*>(QStringLiteral("MonitorFilter0"))->click(); // SysEx off
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(text(0, 3), QStringLiteral("Note on C4, velocity 100, channel 1"));
    monitor->findChild<QCheckBox*>(QStringLiteral("MonitorFilter0"))->click();
    QCOMPARE(rows.rowCount(), 3);

    // Paused, nothing is recorded; the list stays as it was.
    monitor->findChild<QPushButton*>(QStringLiteral("MonitorPause"))->click();
    app.session->midi().sendSysex(request);
    QTest::qWait(300);
    QCOMPARE(rows.rowCount(), 3);
    monitor->findChild<QPushButton*>(QStringLiteral("MonitorPause"))->click();

    // Saved as .syx: the bytes of the shown messages as they passed, one after another.
    monitor->findChild<QCheckBox*>(QStringLiteral("MonitorFilter1"))->click(); // notes off
    FileDialogAnswer answer(QString::fromStdString(app.file("monitor").string()));
    monitor->findChild<QPushButton*>(QStringLiteral("MonitorSaveSyx"))->click();
    std::ifstream in(app.file("monitor.syx"), std::ios::binary);
    const Bytes saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QCOMPARE(saved.size(), std::size_t{6 + 203});
    QVERIFY(saved[4] == req::kCurrentProgram && saved[6 + 4] == 0x40);

    // Closed, it watches nothing.
    monitor->close();
    const std::size_t kept = monitor->log().entries().size();
    app.session->midi().sendSysex(request);
    QTest::qWait(200);
    QCOMPARE(monitor->log().entries().size(), kept);
}

} // namespace quillon

QTEST_MAIN(quillon::MidiWindowsTest)
#include "midi_windows_test.moc"
