#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <memory>

#include "files/file_io.h"
#include "midi/catalogue.h"
#include "model/all_data.h"
#include "model/dump_codec.h"
#include "model/program_parameters.h"
#include "model/working_files.h"
#include "session/shell_rules.h"
#include "ui/app/bank_panel.h"
#include "ui/app/front_panel_window.h"
#include "ui/app/gui_setup.h"
#include "ui/app/last_command_window.h"
#include "ui/app/main_window.h"
#include "ui/editors/combi_loader.h"
#include "ui/midi/midi_setup_window.h"
#include "ui/midi/pull_window.h"
#include "ui/midi/receive_window.h"
#include "ui/midi/transmit_window.h"
#include "ui/midi/write_window.h"
#include "ui/widgets/popup_slider.h"
#include "virtual01w/virtual_01w_device.h"

namespace quillon {

namespace {

// A Quillon as a musician starts it, on the built-in Virtual 01W, in a data folder of its own.
struct App {
    explicit App(const std::string& commandLine = "", Virtual01WOptions options = {}) {
        folder = QDir::temp().filePath(
            QStringLiteral("quillon-ui-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        device = std::make_shared<Virtual01WDevice>(Virtual01W(0), options);
        auto catalog = std::make_shared<PortCatalog>();
        catalog->addBackend(std::make_shared<VirtualMidiBackend>(device));
        session = std::make_unique<Session>(folder.toStdString(), catalog);
        window = std::make_unique<MainWindow>(*session, commandLine);
        sent = std::make_shared<std::vector<Bytes>>();
        auto log = sent;
        session->midi().setSentHook([log](ByteView m) { log->emplace_back(m.begin(), m.end()); });
    }
    ~App() {
        window.reset();
        session.reset();
        QDir(folder).removeRecursively();
    }
    bool start() {
        QSignalSpy started(window.get(), &MainWindow::startupFinished);
        window->show();
        return started.wait(5000);
    }
    std::filesystem::path file(const char* name) const {
        return std::filesystem::path(folder.toStdString()) / name;
    }

    static inline int count = 0;
    QString folder;
    std::shared_ptr<Virtual01WDevice> device;
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> window;
    std::shared_ptr<std::vector<Bytes>> sent;
};

// Closes the message boxes that appear, keeping their texts.
class MessageCatcher : public QObject {
public:
    MessageCatcher() {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->done(QMessageBox::Ok);
            }
        });
        m_timer.start(20);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initQuillonResources(); }
    void startsWithNoWorkingFilesAndWritesThemOnClose();
    void loadsTheFileNamedOnTheCommandLine();
    void menusFollowTheMode();
    void chainedReceiveFromTheVirtual01W();
    void silentInstrumentSaysNoCommunication();
    void midiSetupIdentifiesTheInstrument();
    void popupSliderSendsOnlyChangedValues();
    void popupSliderStaysOnScreen();
    void frontPanelSlidersSendTheirMessages();
    void helpShowsTheManual();
    void choosingAnEntryInTheListSelectsItOnTheInstrument();
    void theHighlightedEntryIsTheOneLoaded();
    void receivedModeChangeSwitchesTheWindow();
    void fileDroppedOnTheListFillsTheShownBank();
    void nameBoxAndPopUpMenu();
    void transmitWindowSendsEverything();
    void writeWindowStoresUnderANewName();
    void pullWindowFetchesTheBank();
    void combinationLoaderSendsTheSet();
};

void MainWindowTest::startsWithNoWorkingFilesAndWritesThemOnClose() {
    App app;
    QVERIFY(app.start());
    QCOMPARE(app.session->model().mode, Mode::None);
    QCOMPARE(app.session->model().programs[3], initialProgramBank());
    QCOMPARE(app.session->model().currentEffects, defaultEffectsBlock());
    setRecordName(app.session->model().programs[3][42], "Kept Sound");
    app.session->midi().settings().threeDGraphicsOff = 1;
    app.window->close();

    auto restored = std::make_unique<DataModel>();
    readWorkingFiles(*restored, app.folder.toStdString(), "");
    QCOMPARE(recordName(restored->programs[3][42]), std::string("Kept Sound"));
    QVERIFY(std::filesystem::exists(app.file("01w.dat")));
    MidiSettings settings;
    QVERIFY(ReadIni(settings, app.folder.toStdString()));
    QCOMPARE(settings.threeDGraphicsOff, 1);
}

void MainWindowTest::loadsTheFileNamedOnTheCommandLine() {
    const QString dir =
        QDir::temp().filePath(QStringLiteral("quillon-ui-file-%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(dir);
    auto source = std::make_unique<DataModel>();
    setRecordName(source->programs[1][3], "From File");
    const std::string file = (dir + QStringLiteral("/my sounds.01w")).toStdString();
    QVERIFY(writeFileAtomically(file, buildAllData(*source)));

    App app("\"" + file + "\"");
    QVERIFY(app.start());
    QCOMPARE(recordName(app.session->model().programs[1][3]), std::string("From File "));
    QVERIFY(app.window->statusText().contains(QStringLiteral("- All Data")));
    QDir(dir).removeRecursively();
}

void MainWindowTest::menusFollowTheMode() {
    App app;
    QVERIFY(app.start());
    app.window->refreshMenus();
    QVERIFY(!app.window->action(QStringLiteral("mnuSend"))->isEnabled());
    QVERIFY(!app.window->action(QStringLiteral("mnuGet"))->isEnabled());
    QCOMPARE(app.window->action(QStringLiteral("mnuNew"))->text(), QStringLiteral("&New"));

    app.sent->clear();
    app.window->action(QStringLiteral("tbar1.combis"))->trigger();
    QCOMPARE(app.session->model().mode, Mode::Combi);
    QCOMPARE(app.sent->back(), modeChangeMessage(instrument_mode::kCombiPlay, 0));
    QVERIFY(app.window->action(QStringLiteral("mnuGet"))->isEnabled());
    QCOMPARE(app.window->action(QStringLiteral("mnuNew"))->text(), QStringLiteral("&New Combination"));

    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    QVERIFY(app.window->action(QStringLiteral("mnuSend"))->text().startsWith(QStringLiteral("&Send ")));
    QVERIFY(
        app.window->action(QStringLiteral("mnuSend"))->text().endsWith(QStringLiteral("  Program to 01W")));
    QVERIFY(!app.window->action(QStringLiteral("mnuSaveDrumKit"))->isEnabled());
    app.window->action(QStringLiteral("tbar1.drumkit"))->trigger();
    QVERIFY(app.window->action(QStringLiteral("mnuSaveDrumKit"))->isEnabled());
    QVERIFY(app.window->action(QStringLiteral("mnuImport05W"))->isEnabled());
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    // Features still to come stay greyed, whatever the mode.
    QVERIFY(!app.window->action(QStringLiteral("mnuPatchView"))->isEnabled());

    // Ctrl+S asks the instrument for its current program.
    app.sent->clear();
    app.window->action(QStringLiteral("mnuGet"))->trigger();
    QTRY_COMPARE(app.session->status(), " PRG : " + recordName(app.device->withInstrument([](Virtual01W& v) {
                                            return v.memory().editProgram;
                                        })) +
                                            " - received!");
}

void MainWindowTest::chainedReceiveFromTheVirtual01W() {
    App app({}, {std::chrono::milliseconds(2), 0, 4096, {}});
    QVERIFY(app.start());
    ReceiveWindow receive(app.window->events(), 0, app.window.get());
    receive.show();
    QVERIFY(receive.option(0)->isChecked());
    QTest::mouseClick(receive.startButton(), Qt::LeftButton);
    QVERIFY(!receive.startButton()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(receive.status(), QString::fromLatin1(kAllReceived), 10000);
    QVERIFY(receive.startButton()->isEnabled());
    const AllDataImage expected =
        app.device->withInstrument([](Virtual01W& v) { return allDataImageOf(v.memory()); });
    QVERIFY(buildAllData(app.session->model()) == expected);
}

void MainWindowTest::silentInstrumentSaysNoCommunication() {
    App app({}, {std::chrono::milliseconds(0), 0, 0, Virtual01WOptions::Fault::NoReply});
    MessageCatcher catcher;
    QVERIFY(app.start());
    ReceiveWindow receive(app.window->events(), 1, app.window.get());
    receive.show();
    QVERIFY(receive.option(1)->isChecked());
    receive.start();
    QTRY_COMPARE_WITH_TIMEOUT(catcher.texts,
                              QStringList{QStringLiteral("NO MIDI COMMUNICATION!\nCheck Midi Setup!")}, 5000);
    QVERIFY(receive.startButton()->isEnabled());
    QCOMPARE(app.session->model().programs[0], initialProgramBank());
}

void MainWindowTest::midiSetupIdentifiesTheInstrument() {
    App app;
    QVERIFY(app.start());
    app.window->openMidiSetup();
    MidiSetupWindow* setup = app.window->midiSetup();
    QTRY_COMPARE(setup->deviceLine(), QStringLiteral("Korg 01W 0 ROM 1.0 Soft Ver.1.2"));
    QCOMPARE(setup->channelLabel(), QStringLiteral("Global Chn: 1"));
    QCOMPARE(setup->sysexInList()->currentItem()->text(), QStringLiteral("Virtual 01W"));
    setup->Disable_IO();
    QVERIFY(!app.session->midi().outOpen());
    setup->Enable_IO();
    QVERIFY(app.session->midi().outOpen());
    QTRY_COMPARE(setup->deviceLine(), QStringLiteral("Korg 01W 0 ROM 1.0 Soft Ver.1.2"));
}

void MainWindowTest::popupSliderSendsOnlyChangedValues() {
    QWidget owner;
    auto* label = new QLabel(QStringLiteral("50"), &owner);
    owner.show();
    PopupSlider slider(&owner);
    std::vector<int> sent;
    slider.open(label, 0, 99, 50, [&](int v) { sent.push_back(v); });
    QVERIFY(sent.empty()); // opening sends nothing
    slider.slider()->setValue(60);
    slider.slider()->setValue(50);
    slider.slider()->setValue(50);
    QCOMPARE(sent, (std::vector<int>{60, 50}));
    QCOMPARE(slider.valueLabel()->text(), QStringLiteral("50"));
    QCOMPARE(slider.slider()->tickInterval(), 9); // 11 marks over 0-99
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    slider.hide();
    QVERIFY(label->palette().color(QPalette::WindowText) != QColor(Qt::white));
}

void MainWindowTest::popupSliderStaysOnScreen() {
    const QRect screen(0, 0, 1000, 800);
    const QSize size(60, 200);
    QCOMPARE(PopupSlider::placement(QRect(100, 100, 50, 20), size, screen), QPoint(154, 100));
    // Near the right edge it goes to the left of the label; near the bottom it moves up.
    QCOMPARE(PopupSlider::placement(QRect(960, 700, 30, 20), size, screen), QPoint(904, 500));
}

void MainWindowTest::frontPanelSlidersSendTheirMessages() {
    App app;
    QVERIFY(app.start());
    FrontPanelWindow panel(*app.session);
    LastCommandWindow last;
    app.session->midi().setSentHook([&](ByteView m) {
        app.sent->emplace_back(m.begin(), m.end());
        last.Connect_LC(m);
    });
    app.sent->clear();
    panel.slider(0)->setValue(-1);
    QCOMPARE(app.sent->back(), (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x41, 0x00, 0x05, 0x00, 0x7F, 0x7F, 0xF7}));
    panel.slider(2)->setValue(4);
    QCOMPARE(app.sent->back(), (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x41, 0x00, 0x05, 0x02, 0x04, 0x00, 0xF7}));
    panel.slider(1)->setValue(-3);
    QCOMPARE(app.sent->back()[8], 0x7D);
    QCOMPARE(panel.valueLabel(1)->text(), QStringLiteral("-3"));
    panel.slider(2)->setValue(10);
    QCOMPARE(last.text(), QStringLiteral("F0,42,30,2B,41,0,5,2,A,0,F7"));
}

void MainWindowTest::helpShowsTheManual() {
    App app;
    QVERIFY(app.start());
    app.window->openHelp();
    auto* viewer = app.window->findChild<QTextBrowser*>();
    QVERIFY(viewer);
    QVERIFY(viewer->toPlainText().contains(QStringLiteral("Virtual 01W")));
}

void MainWindowTest::choosingAnEntryInTheListSelectsItOnTheInstrument() {
    App app;
    QVERIFY(app.start());
    BankPanel* panel = app.window->bankPanel();
    QVERIFY(!panel->isVisible());
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->programList()->count(), 100);
    QTest::mouseClick(panel->bankButton(1), Qt::LeftButton);
    app.sent->clear();
    panel->programList()->setCurrentRow(42);
    QCOMPARE(*app.sent, (std::vector<Bytes>{modeChangeMessage(2, 0), Bytes{0xB0, 0x20, 0x01},
                                            Bytes{0xC0, 0x2A}, Bytes{0xF0, 0x42, 0x30, 0x2B, 0x10, 0xF7}}));
    QCOMPARE(panel->bankLabel()->text(), QStringLiteral("B: 42"));
    // The arrow key moves on by one entry, and that entry is sent once.
    app.sent->clear();
    panel->programList()->setFocus();
    QTest::keyClick(panel->programList(), Qt::Key_Down);
    QCOMPARE(app.sent->size(), 4u);
    QCOMPARE(panel->bankLabel()->text(), QStringLiteral("B: 43"));
}

void MainWindowTest::theHighlightedEntryIsTheOneLoaded() {
    App app;
    QVERIFY(app.start());
    BankPanel* panel = app.window->bankPanel();
    DataModel& m = app.session->model();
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
    QCOMPARE(app.sent->back(), Build_Program_Dump(Compose_Program(m.programs[2][42], "Kept Here"), 0));
    QCOMPARE(panel->nameBox()->text(), QStringLiteral("Kept Here"));
    app.device->waitIdle(std::chrono::seconds(5));
    QTRY_COMPARE(app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().editProgram); }),
                 std::string("Kept Here "));
    QCOMPARE(m.currentProgram, m.programs[2][42]);
    app.window->action(QStringLiteral("tbar1.combis"))->trigger();
    QCOMPARE(panel->nameBox()->text(), QStringLiteral("First Comb"));
}

void MainWindowTest::receivedModeChangeSwitchesTheWindow() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    app.sent->clear();
    app.session->feedReceived(modeChangeMessage(0, 0));
    QCOMPARE(app.session->model().mode, Mode::Combi);
    QVERIFY(app.window->action(QStringLiteral("tbar1.combis"))->isChecked());
    QVERIFY(app.window->bankPanel()->combiList()->isVisible());
    QVERIFY(app.sent->empty());
}

void MainWindowTest::fileDroppedOnTheListFillsTheShownBank() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    BankPanel* panel = app.window->bankPanel();
    QTest::mouseClick(panel->bankButton(3), Qt::LeftButton);
    ProgramBank bank = initialProgramBank();
    setRecordName(bank[0], "Dropped   ");
    const auto path = app.file("dropped.1pb");
    QVERIFY(writeFileAtomically(path, concatRecords(bank)));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
    QWidget* target = panel->programList()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QCOMPARE(recordName(app.session->model().programs[3][0]), std::string("Dropped   "));
    QCOMPARE(panel->programList()->item(0)->text(), QStringLiteral("00  Dropped   "));
    QVERIFY(app.window->statusText().endsWith(QStringLiteral(" - Program Bank")));
}

void MainWindowTest::nameBoxAndPopUpMenu() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.combis"))->trigger();
    BankPanel* panel = app.window->bankPanel();
    QCOMPARE(panel->nameBox()->maxLength(), 10);
    panel->nameBox()->clear();
    QTest::keyClicks(panel->nameBox(), QStringLiteral("Warm Layers Too Long"));
    QCOMPARE(panel->nameBox()->text(), QStringLiteral("Warm Layer"));
    QCOMPARE(recordName(app.session->model().currentCombi), std::string("Warm Layer"));
    QMenu* menu = panel->buildPopupMenu();
    auto* paste = menu->findChild<QAction*>(QStringLiteral("popPaste"));
    QCOMPARE(paste->text(), QStringLiteral("&Paste "));
    QVERIFY(!paste->isEnabled());
    menu->findChild<QAction*>(QStringLiteral("popCopy"))->trigger();
    menu = panel->buildPopupMenu();
    QCOMPARE(menu->findChild<QAction*>(QStringLiteral("popPaste"))->text(),
             QStringLiteral("&Paste Warm Layer"));
}

void MainWindowTest::transmitWindowSendsEverything() {
    App app;
    QVERIFY(app.start());
    for (std::size_t b = 0; b < 2; ++b)
        for (std::size_t i = 0; i < 100; ++i)
            setRecordName(app.session->model().programs[b][i], "Sent " + std::to_string(i));
    TransmitWindow transmit(app.window->events(), 0, app.window.get());
    transmit.show();
    transmit.start();
    QTRY_VERIFY_WITH_TIMEOUT(transmit.startButton()->isEnabled() && !transmit.sending(), 5000);
    QCOMPARE(transmit.sentBytes(), QStringLiteral("70545"));
    QCOMPARE(app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().programs[1][99]); }),
             std::string("Sent 99   "));
}

void MainWindowTest::writeWindowStoresUnderANewName() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    WriteWindow write(app.window->events(), app.window.get());
    write.bankButton(1)->click();
    write.list()->setCurrentRow(12);
    QCOMPARE(write.target().left(10), QStringLiteral("  >>> B: 1"));
    write.nameBox()->setText(QStringLiteral("Brand New Sound!"));
    write.write();
    QTRY_COMPARE(app.window->statusText(), QStringLiteral(" WRITE COMPLETED"));
    QCOMPARE(recordName(app.session->model().programs[1][12]), std::string("Brand New "));
    QCOMPARE(app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().programs[1][12]); }),
             std::string("Brand New "));
    QCOMPARE(app.window->bankPanel()->programList()->item(12)->text(), QStringLiteral("12  Brand New "));
}

void MainWindowTest::pullWindowFetchesTheBank() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    QTest::mouseClick(app.window->bankPanel()->bankButton(3), Qt::LeftButton);
    auto* pull = new PullWindow(app.window->events(), app.window.get());
    QSignalSpy done(pull, &QDialog::accepted);
    pull->show();
    pull->startButton()->click();
    QVERIFY(done.wait(15000));
    delete pull;
    const std::string expected =
        app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().cardPrograms[1][57]); });
    QCOMPARE(recordName(app.session->model().programs[3][57]), expected);
    QCOMPARE(app.window->bankPanel()->programList()->item(57)->text(),
             QString::fromStdString("57  " + expected));
}

void MainWindowTest::combinationLoaderSendsTheSet() {
    App app;
    QVERIFY(app.start());
    app.window->action(QStringLiteral("tbar1.combis"))->trigger();
    app.session->chooseEntry(0);
    QTRY_VERIFY(recordName(app.session->model().currentCombi) != std::string(10, ' '));
    CombiLoader loader(app.window->events(), app.window.get());
    loader.get();
    loader.bar()->setValue(90); // timbres to A:90 ... A:97
    QVERIFY(loader.sendBox(7)->isChecked());
    loader.send();
    QTRY_VERIFY_WITH_TIMEOUT(!loader.sending(), 10000);
    const ProgramRecord second = loader.set().programs[1];
    QTRY_COMPARE(
        app.device->withInstrument([](Virtual01W& v) { return recordName(v.memory().programs[0][91]); }),
        recordName(second));
    QCOMPARE(app.device->withInstrument([](Virtual01W& v) { return int(v.memory().combis[0][0][40 + 11]); }),
             91);
}

} // namespace quillon

QTEST_MAIN(quillon::MainWindowTest)
#include "main_window_test.moc"
