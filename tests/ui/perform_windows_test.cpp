// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "files/file_io.h"
#include "midi/catalogue.h"
#include "model/combi_parameters.h"
#include "ui/app/bank_panel.h"
#include "ui/app/gui_setup.h"
#include "ui/editors/value_label.h"
#include "ui/perform/instrument_program_window.h"
#include "ui/perform/mixer_window.h"
#include "ui/perform/program_select_window.h"
#include "ui/perform/song_setup_window.h"
#include "ui/test_app.h"

namespace quillon {

namespace {

// Clicks at the centre of the widget's own rectangle, so the press lands inside it whatever its
// size or position.
void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Scrolls the row into view first: for a row beyond the visible part, such as row 50,
// visualItemRect lies outside the viewport and the click would hit nothing.
void clickRow(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    // The click goes to the viewport, not the list, because item rectangles are in viewport
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// What the Virtual 01W holds once it has taken everything sent so far.
Virtual01WMemory instrument(App& app) {
    // Waits up to two seconds for the device to go idle, so that every queued message has reached
    // the virtual instrument before its memory is copied out.
    app.device->waitIdle(std::chrono::milliseconds(2000));
    return app.device->withInstrument([](Virtual01W& v) { return v.memory(); });
}

SongSetupWindow* openSongSetup(App& app) {
    // Triggers the same menu action a user would, then takes the window the main window keeps for
    // it.
    app.window->action(QStringLiteral("mnuSequencer"))->trigger();
    SongSetupWindow* window = app.window->songSetupWindow();
    // Coming to the front is what puts the instrument into sequencer mode.
    app.session->songSetup().enter();
    // Returned only after enter(), so callers see the instrument already in sequencer mode.
    return window;
}

// Exact byte-for-byte match against every message recorded since the last clear; order and count
// do not matter.
bool sentAny(const App& app, const Bytes& message) {
    return std::find(app.sent->begin(), app.sent->end(), message) != app.sent->end();
}

} // namespace

// Each slot builds and starts its own App, so no test depends on the state another one left
// behind.
class PerformWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first slot, so the resources are loaded for every test.
    void initTestCase() { initQuillonResources(); }
    void songSetupPutsTheInstrumentIntoSequencerMode();
    void programSelectSetsAChannelOnTheInstrument();
    void programSelectShowsAllHundredPrograms();
    void sendAllAndResetAll();
    void mixerMovesAndStepsItsSliders();
    void setupFilesRoundTripWithoutSending();
    void combinationInstrumentSelector();
    void instrumentSelectorFollowsTheCombinationBank();
};

void PerformWindowsTest::songSetupPutsTheInstrumentIntoSequencerMode() {
    App app;
    QVERIFY(app.start());
    app.window->switchMode(Mode::Combi);
    QVERIFY(app.window->action(QStringLiteral("mnuSequencer"))->isEnabled());
    // Cleared just before opening, so the mode-change check below can only pass on what opening
    // sent.
    app.sent->clear();
    SongSetupWindow* window = openSongSetup(app);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Song Setup"));
    QVERIFY(sentAny(app, modeChangeMessage(InstrumentMode::Sequencer, 0)));
    QCOMPARE(instrument(app).mode, InstrumentMode::Sequencer);
    BankPanel* panel = app.window->bankPanel();
    QCOMPARE(panel->bankLabel()->text(), QStringLiteral("S E Q U E N C E R   M O D E"));
    // Shown whole: the name box and the item buttons, with no item to act on, give it their room.
    QTRY_VERIFY(panel->bankLabel()->width() >= panel->bankLabel()->sizeHint().width());
    QVERIFY(!panel->nameBox()->isVisible());
    for (const char* key : {"tbar1.programs", "tbar1.combis", "tbar1.drumkit"})
        QVERIFY(!app.window->action(QString::fromLatin1(key))->isChecked());
    // The item commands of the bank modes rest meanwhile.
    app.window->refreshMenus();
    QVERIFY(!app.window->action(QStringLiteral("mnuSend"))->isEnabled());
    // A bank mode again from the mode toolbar.
    app.window->action(QStringLiteral("tbar1.programs"))->trigger();
    QCOMPARE(app.session->model().mode, Mode::Program);
    QVERIFY(app.window->action(QStringLiteral("tbar1.programs"))->isChecked());
    QVERIFY(panel->nameBox()->isVisible());
    // Leaving sequencer mode through the toolbar also moves the instrument itself, not just the
    // model, back to program play.
    QCOMPARE(instrument(app).mode, InstrumentMode::ProgramPlay);
}

void PerformWindowsTest::programSelectSetsAChannelOnTheInstrument() {
    App app;
    QVERIFY(app.start());
    SongSetupWindow* window = openSongSetup(app);
    // Channel defaults before any change: volume 100 and pan shown as CNT.
    QCOMPARE(window->volumeLabel(0)->text(), QStringLiteral("100"));
    QCOMPARE(window->panLabel(0)->text(), QStringLiteral("CNT"));
    // Label index 2 is the third channel; the select window's title and list row follow it (row 2,
    // "Chn: 3").
    click(window->programLabel(2));
    ProgramSelectWindow* select = window->programSelect();
    QVERIFY(select->isVisible());
    QCOMPARE(select->windowTitle(), QStringLiteral("Program Select Chn: 3"));
    QCOMPARE(select->channelList()->currentRow(), 2);
    QCOMPARE(select->channelList()->count(), 16);
    QVERIFY(select->channelList()->item(2)->text().startsWith(QStringLiteral("Chn. 3  A:00 ")));
    click(select->bankButton(1));
    QCOMPARE(select->programList()->toolTip(), QStringLiteral("Program B"));
    app.sent->clear();
    clickRow(select->programList(), 50);
    // Program 50 of bank B on channel index 2: both status bytes carry channel 2 in their low
    // nibble, 0x01 is the bank index of B, and 0x32 is 50.
    QCOMPARE(*app.sent, (std::vector<Bytes>{{0xB2, 0x20, 0x01}, {0xC2, 0x32}}));
    QCOMPARE(instrument(app).songChannels[2].bank, 1);
    QCOMPARE(instrument(app).songChannels[2].program, 50);
    // The label is checked against the model's own record name, so the test holds whatever name
    // bank B entry 50 has.
    const QString name = QString::fromLatin1(recordName(app.session->model().programs[1][50]));
    QCOMPARE(window->programLabel(2)->text(), QStringLiteral(" B:50 ") + name);
    QVERIFY(select->channelList()->item(2)->text().startsWith(QStringLiteral("Chn. 3  B:50 ")));
    // The chosen program clicked again goes out again: the sequencer may have changed the channel since.
    app.sent->clear();
    clickRow(select->programList(), 50);
    QCOMPARE(*app.sent, (std::vector<Bytes>{{0xB2, 0x20, 0x01}, {0xC2, 0x32}}));
    // Back in its own bank after a look at the other, the channel's program is the one chosen.
    click(select->bankButton(0));
    // Row -1 means nothing is selected: the channel's program is in bank B, so bank A shows no
    // choice.
    QCOMPARE(select->programList()->currentRow(), -1);
    click(select->bankButton(1));
    QCOMPARE(select->programList()->currentRow(), 50);
    // Another channel from the list shows its own bank and program, sending nothing.
    app.sent->clear();
    clickRow(select->channelList(), 5);
    QCOMPARE(select->windowTitle(), QStringLiteral("Program Select Chn: 6"));
    QCOMPARE(select->shownBank(), 0);
    // Channel 6 was never set, so it shows bank A and program 0 with nothing selected from before.
    QCOMPARE(select->programList()->currentRow(), 0);
    QVERIFY(app.sent->empty());
    click(select->exitButton());
    QVERIFY(!select->isVisible());
}

// All hundred programs of a bank are in view at once, each name whole.
void PerformWindowsTest::programSelectShowsAllHundredPrograms() {
    App app;
    QVERIFY(app.start());
    // Odd entries get ten W's as a wide name and even entries get "Piano n", so the width check
    // below covers the widest names in the bank.
    for (std::size_t i = 0; i < 100; ++i)
        setRecordName(app.session->model().programs[1][i],
                      i % 2 ? "WWWWWWWWWW" : "Piano " + std::to_string(i));
    SongSetupWindow* window = openSongSetup(app);
    click(window->programLabel(0));
    ProgramSelectWindow* select = window->programSelect();
    for (int bank : {0, 1}) {
        click(select->bankButton(bank));
        QListWidget* list = select->programList();
        QCOMPARE(list->count(), 100);
        // Waits until the last row fits in the viewport, so the check of every row runs after
        // layout.
        QTRY_VERIFY(list->viewport()->rect().contains(list->visualItemRect(list->item(99))));
        for (int i = 0; i < 100; ++i) {
            const QRect at = list->visualItemRect(list->item(i));
            QVERIFY2(list->viewport()->rect().contains(at), qPrintable(list->item(i)->text()));
            // Each name must fit its row width as measured by the list's own font, so no name is
            // cut off.
            QVERIFY2(list->fontMetrics().horizontalAdvance(list->item(i)->text()) <= at.width(),
                     qPrintable(list->item(i)->text()));
        }
    }
}

void PerformWindowsTest::sendAllAndResetAll() {
    App app;
    QVERIFY(app.start());
    SongSetupWindow* window = openSongSetup(app);
    // These three calls go through the controls, so each value is sent singly before Send All is
    // tested.
    app.session->songSetup().sendChannelProgram(2, 1, 50);
    app.session->songSetup().setVolume(2, 90);
    app.session->songSetup().setPan(2, 70);
    // Pan 70 is 6 above the centre value 64, hence "R6".
    QCOMPARE(window->panLabel(2)->text(), QStringLiteral("R6"));
    app.sent->clear();
    click(window->button("SnallC"));
    QCOMPARE(window->button("SnallC")->text(), QStringLiteral("Send All parameters"));
    // Sixteen channels with four messages each gives 64.
    QCOMPARE(app.sent->size(), std::size_t{64});
    // Channel index 2's group starts at 2 × 4 = 8: bank select, program 50 (0x32), volume 90, then
    // pan 70.
    QCOMPARE(std::vector<Bytes>(app.sent->begin() + 8, app.sent->begin() + 12),
             (std::vector<Bytes>{{0xB2, 0x20, 0x01}, {0xC2, 0x32}, {0xB2, 0x07, 90}, {0xB2, 0x0A, 70}}));
    // The instrument had these from the single changes already; now it takes them all over again.
    QCOMPARE(instrument(app).songChannels[2], (SongChannel{1, 50, 90, 70}));
    // The status text keeps the leading space it is built with.
    QCOMPARE(app.window->statusText(), QStringLiteral(" Sent 16 channels"));

    // Reset All asks first; Cancel leaves the setup as it is and sends nothing.
    const QString question = QStringLiteral("Reset the program, volume and pan of all 16 channels?");
    app.sent->clear();
    {
        // The scoped catcher records the question's text and answers it the cancelling way, and it
        // stops when the block closes.
        ModalCloser cancel;
        click(window->button("ResetC"));
        QCOMPARE(cancel.texts, QStringList{question});
    }
    // (Coming back to the front puts the instrument into sequencer mode again; no channel is sent.)
    const auto channelMessages = [&app] {
        // Counts only status bytes below 0xF0, the per-channel messages, so system messages such
        // as the mode change are left out of the count.
        return std::count_if(app.sent->begin(), app.sent->end(), [](const Bytes& m) { return m[0] < 0xF0; });
    };
    QCOMPARE(channelMessages(), 0);
    QCOMPARE(window->panLabel(2)->text(), QStringLiteral("R6"));
    {
        MessageCatcher ok;
        click(window->button("ResetC"));
        QCOMPARE(ok.texts, QStringList{question});
    }
    QCOMPARE(window->button("ResetC")->text(), QStringLiteral("Reset All parameters"));
    QCOMPARE(app.window->statusText(), QStringLiteral(" Reset all 16 channels"));
    // The confirmed reset sends all four messages again for each of the 16 channels.
    QCOMPARE(channelMessages(), 64);
    // A default SongChannel is what every channel returns to after a reset.
    QCOMPARE(instrument(app).songChannels[2], SongChannel{});
    QVERIFY(window->programLabel(2)->text().startsWith(QStringLiteral(" A:00 ")));
    QCOMPARE(window->panLabel(2)->text(), QStringLiteral("CNT"));
}

void PerformWindowsTest::mixerMovesAndStepsItsSliders() {
    App app;
    QVERIFY(app.start());
    SongSetupWindow* window = openSongSetup(app);
    // Opening from a volume label shows the mixer in its Level view.
    click(window->volumeLabel(4));
    MixerWindow* mixer = window->mixer();
    QVERIFY(mixer->isVisible());
    QCOMPARE(mixer->windowTitle(), QStringLiteral("Level"));
    QCOMPARE(mixer->resetButton()->text(), QStringLiteral("Reset Vol"));
    app.sent->clear();
    // Moving a slider sends at once: control 7 on channel index 4 (0xB4) with the new value.
    mixer->slider(4)->setValue(90);
    QCOMPARE(*app.sent, (std::vector<Bytes>{{0xB4, 0x07, 90}}));
    QCOMPARE(mixer->valueLabel(4)->text(), QStringLiteral("90"));
    QCOMPARE(window->volumeLabel(4)->text(), QStringLiteral("90"));
    QCOMPARE(instrument(app).songChannels[4].volume, 90);

    // A value label steps its slider: 90 (any other value) -> 0 -> 63 -> 127 -> 0.
    for (int expected : {0, 63, 127, 0}) {
        click(mixer->valueLabel(4));
        QCOMPARE(mixer->slider(4)->value(), expected);
        // Each step sends, and the last message always carries the value the slider has just
        // reached.
        QCOMPARE(app.sent->back(), (Bytes{0xB4, 0x07, static_cast<Byte>(expected)}));
    }

    // Pan: the sliders show the pans and their texts.
    click(window->panLabel(0));
    QCOMPARE(mixer->windowTitle(), QStringLiteral("Pan"));
    QCOMPARE(mixer->resetButton()->text(), QStringLiteral("Reset Pan"));
    // Pan 64 is the centre, shown as CNT.
    QCOMPARE(mixer->slider(0)->value(), 64);
    QCOMPARE(mixer->valueLabel(0)->text(), QStringLiteral("CNT"));
    mixer->slider(0)->setValue(10);
    // 64 − 10 = 54 to the left, hence "L54".
    QCOMPARE(mixer->valueLabel(0)->text(), QStringLiteral("L54"));
    QCOMPARE(window->panLabel(0)->text(), QStringLiteral("L54"));
    QCOMPARE(app.sent->back(), (Bytes{0xB0, 0x0A, 10}));
    app.sent->clear();
    click(mixer->resetButton());
    // Reset Pan sends one pan message for each of the 16 channels, starting with channel 0 at
    // centre 64.
    QCOMPARE(app.sent->size(), std::size_t{16});
    QCOMPARE(app.sent->front(), (Bytes{0xB0, 0x0A, 64}));
    QCOMPARE(window->panLabel(0)->text(), QStringLiteral("CNT"));
    // The list chooses what the sliders show; filling them sends and stores nothing.
    app.sent->clear();
    mixer->choice()->setCurrentRow(0);
    QCOMPARE(mixer->windowTitle(), QStringLiteral("Level"));
    // The Level view is filled from the stored volume, which the value-label steps left at 0.
    QCOMPARE(mixer->slider(4)->value(), 0);
    QVERIFY(app.sent->empty());
    app.sent->clear();
    click(mixer->resetBothButton());
    // Resetting both sends a volume and a pan message for each channel: 2 × 16.
    QCOMPARE(app.sent->size(), std::size_t{32});
    // Volume goes back to 100, the default shown when the setup first opened.
    QCOMPARE(instrument(app).songChannels[4].volume, 100);
    // Closing the song setup closes the mixer too.
    window->close();
    QVERIFY(!mixer->isVisible());
}

void PerformWindowsTest::setupFilesRoundTripWithoutSending() {
    App app;
    QVERIFY(app.start());
    SongSetupWindow* window = openSongSetup(app);
    SongSetupControls& song = app.session->songSetup();
    // Bank B program 99 on the first channel and bank A program 12 on the last cover both ends of
    // the channel range.
    song.sendChannelProgram(0, 1, 99);
    song.sendChannelProgram(15, 0, 12);
    song.setVolume(7, 12);
    song.setPan(9, 127);
    // A copy of the setup is kept to compare with what loading produces.
    const SongSetup saved = song.setup();
    const QString path = QDir(app.folder).filePath(QStringLiteral("song.1sn"));
    {
        FileDialogAnswer answer(path);
        click(window->button("SaveC"));
        QVERIFY(answer.answered);
        QCOMPARE(answer.title, QStringLiteral("Save Sequencer Setup"));
    }
    const auto bytes = readWholeFile(path.toStdString());
    QVERIFY(bytes);
    // Pins the saved layout by its count of newline bytes.
    QCOMPARE(std::count(bytes->begin(), bytes->end(), Byte{'\n'}), 48);
    {
        MessageCatcher ok;
        click(window->button("ResetC"));
    }
    // The reset must change the setup; otherwise the later equality would not show that loading
    // restored it.
    QVERIFY(song.setup() != saved);
    app.sent->clear();
    {
        FileDialogAnswer answer(path);
        click(window->button("loadC"));
        QVERIFY(answer.answered);
        QCOMPARE(answer.title, QStringLiteral("Load Sequencer Setup"));
    }
    QVERIFY(song.setup() == saved);
    // Loading only fills the setup and the labels; it sends nothing to the instrument.
    QVERIFY(app.sent->empty());
    QVERIFY(window->programLabel(0)->text().startsWith(QStringLiteral(" B:99 ")));
    QCOMPARE(window->volumeLabel(7)->text(), QStringLiteral("12"));
    // Pan 127 is 63 above centre 64, hence "R63".
    QCOMPARE(window->panLabel(9)->text(), QStringLiteral("R63"));
}

void PerformWindowsTest::combinationInstrumentSelector() {
    App app;
    QVERIFY(app.start());
    app.window->switchMode(Mode::Combi);
    CombiRecord& combi = app.session->model().currentCombi;
    // Instrument 3 plays A:07 on channel 3; the Virtual 01W holds the same combination.
    setTimbreField(combi, 2, TimbreField::ModeChannel, 2);
    setTimbreField(combi, 2, TimbreField::Program, 7);
    setTimbreField(combi, 2, TimbreField::Volume, 80);
    app.session->transfers().sendCurrent();
    // Confirms the instrument holds the model's combination before the selector opens.
    QCOMPARE(instrument(app).editCombi, combi);
    BankPanel* panel = app.window->bankPanel();
    click(panel->instrumentName(2));
    InstrumentProgramWindow* window = app.window->instrumentProgramWindow();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Program Select Chn: 3"));
    QCOMPARE(window->instrumentList()->currentRow(), 2);
    QVERIFY(window->instrumentList()->item(2)->text().startsWith(QStringLiteral("Chn 3 - ")));
    // List 0 is the first bank, so program 7 is its row 7.
    QCOMPARE(window->programList(0)->currentRow(), 7);
    QCOMPARE(window->programList(0)->toolTip(), QStringLiteral("Program Bank A"));
    QCOMPARE(window->programList(1)->toolTip(), QStringLiteral("Program Bank B"));
    QCOMPARE(window->modeButton()->text(), QStringLiteral("ON"));
    QCOMPARE(window->modeButton()->toolTip(), QStringLiteral("Mode Switch OFF/ON/EXTERNAL"));
    QCOMPARE(window->volumeSlider()->value(), 80);

    app.sent->clear();
    clickRow(window->programList(1), 10);
    // A choice in the second list clears the selection in the first, so only one list ever shows
    // the current program.
    QCOMPARE(window->programList(0)->currentRow(), -1);
    // Row 10 of the second bank is program 100 + 10 = 110, sent as a parameter change for timbre
    // 2.
    QCOMPARE(*app.sent, (std::vector<Bytes>{parameterChange(0, 4, 2, 110, 0)}));
    QCOMPARE(timbreByte(instrument(app).editCombi, 2, TimbreField::Program), 110);
    app.sent->clear();
    clickRow(window->programList(1), 10); // chosen already: sent again, once
    QCOMPARE(*app.sent, (std::vector<Bytes>{parameterChange(0, 4, 2, 110, 0)}));

    // The mode button switches the instrument off with the combination's own mode parameter.
    click(window->modeButton());
    QCOMPARE(window->modeButton()->text(), QStringLiteral("OFF"));
    QCOMPARE(timbreMode(timbreByte(instrument(app).editCombi, 2, TimbreField::ModeChannel)), TimbreMode::Off);
    QCOMPARE(panel->instrumentName(2)->text(), QStringLiteral(" OFF"));
    // Choosing a program switches it on again.
    clickRow(window->programList(0), 3);
    QCOMPARE(window->modeButton()->text(), QStringLiteral("ON"));
    const Virtual01WMemory after = instrument(app);
    // The model's combination changed in step with every message, so it still equals what the
    // instrument holds.
    QCOMPARE(after.editCombi, combi);
    QCOMPARE(timbreByte(after.editCombi, 2, TimbreField::Program), 3);
    // Every byte between the first and the last must be below 0x80, the MIDI data range.
    for (const Bytes& m : *app.sent)
        for (std::size_t i = 1; i + 1 < m.size(); ++i)
            QVERIFY(m[i] < 0x80);

    // Volume: the slider, and the panel's click between silent and full.
    window->volumeSlider()->setValue(50);
    QCOMPARE(timbreByte(instrument(app).editCombi, 2, TimbreField::Volume), 50);
    click(window->volumePanel());
    // The first click on the panel goes from 50 to silent, and the next goes to full, 127.
    QCOMPARE(window->volumeSlider()->value(), 0);
    click(window->volumePanel());
    QCOMPARE(window->volumeSlider()->value(), 127);
    // The main window's bank panel shows the new volume too.
    QCOMPARE(panel->instrumentVolume(2)->text(), QStringLiteral("127"));
    window->panSlider()->setValue(0);
    QCOMPARE(window->panLabel()->text(), QStringLiteral("A"));
    QCOMPARE(timbreByte(instrument(app).editCombi, 2, TimbreField::Pan), 0);

    // Another instrument from the list becomes the current one in the main window too.
    clickRow(window->instrumentList(), 4);
    // Choosing in the list changes the browser's current instrument, not only the selector.
    QCOMPARE(app.session->browser().currentInstrument(), 4);
    QCOMPARE(window->windowTitle(), QStringLiteral("Program Select Chn: 5"));

    // Leaving asks the instrument for the combination it now plays.
    app.sent->clear();
    window->close();
    // Closing sends a single request for the current combination and nothing else.
    QCOMPARE(*app.sent, (std::vector<Bytes>{shortSysex(req::kCurrentCombi, 0)}));
    // A switch to program mode puts the selector away without asking.
    click(panel->instrumentName(1));
    QVERIFY(window->isVisible());
    app.sent->clear();
    // Program mode hides the selector without the request that closing sends.
    app.window->switchMode(Mode::Program);
    QVERIFY(!window->isVisible());
    // The whole log since the clear is searched, so the request went out at no point during the
    // switch.
    QVERIFY(!sentAny(app, shortSysex(req::kCurrentCombi, 0)));
}

void PerformWindowsTest::instrumentSelectorFollowsTheCombinationBank() {
    App app;
    QVERIFY(app.start());
    app.window->switchMode(Mode::Combi);
    // Bank index 2 is C; the named entry is row 7 of the list checked at the end.
    setRecordName(app.session->model().programs[2][7], "Cello C07");
    BankPanel* panel = app.window->bankPanel();
    // A bank A combination first, so the selector starts on banks A and B.
    click(panel->bankButton(0));
    click(panel->instrumentName(0));
    InstrumentProgramWindow* window = app.window->instrumentProgramWindow();
    QVERIFY(window->isVisible());
    QCOMPARE(window->programList(0)->toolTip(), QStringLiteral("Program Bank A"));
    // A combination of bank C, chosen while the selector stays open, plays from banks C and D.
    click(panel->bankButton(2));
    QVERIFY(window->isVisible());
    // The bank pair follows the combination's bank while the window stays open: C then D.
    QCOMPARE(window->programList(0)->toolTip(), QStringLiteral("Program Bank C"));
    QCOMPARE(window->programList(1)->toolTip(), QStringLiteral("Program Bank D"));
    QCOMPARE(window->programList(0)->item(7)->text(), QStringLiteral("07  Cello C07 "));
}

} // namespace quillon

// QTEST_MAIN builds the application and runs the private slots in declaration order, starting with
// initTestCase.
QTEST_MAIN(quillon::PerformWindowsTest)
#include "perform_windows_test.moc"
