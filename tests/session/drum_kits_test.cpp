// SPDX-License-Identifier: GPL-3.0-or-later
// The drum kits and the global settings as the windows drive them, against the Virtual 01W.
#include <gtest/gtest.h>

#include <functional>

#include "files/bank_files.h"
#include "midi/catalogue.h"
#include "midi/loopback_backend.h"
#include "model/dump_codec.h"
#include "sequencer/kit_names.h"
#include "session/bank_browser.h"
#include "session/drum_kits.h"
#include "session/drum_librarian.h"
#include "session/global_settings.h"
#include "session/instrument_link.h"
#include "session/libraries.h"
#include "session/performance.h"
#include "session/session.h"
#include "support/fixtures.h"
#include "support/virtual_session.h"
#include "virtual01w/virtual_01w_device.h"

namespace quillon {
namespace {

class DrumsAndGlobal : public test::VirtualSession {
protected:
    DrumKits& drums() { return session->drumKits(); }
    // The drum kits the instrument sends back replace the model's.
    void receiveDrums() {
        model().drums = DrumKitTable{};
        drums().receive();
        settle();
    }
};

TEST_F(DrumsAndGlobal, ADrumEditComesBackWithReceive) {
    receiveDrums();
    // Bank B plays kits B1 and B2 on the instrument and in the editor.
    session->browser().switchMode(Mode::Program);
    session->browser().chooseBank(1);
    settle();
    session->browser().switchMode(Mode::DrumKit);
    drums().activate();
    drums().chooseKit(1);
    EXPECT_EQ(drums().kitButtonText(1), "D-KIT B2");
    std::vector<Bytes> sent;
    session->midi().setSentHook([&](ByteView m) { sent.emplace_back(m.begin(), m.end()); });
    drums().edit(12, DrumField::Tune, -5);
    drums().edit(12, DrumField::Sound, 130);
    drums().edit(12, DrumField::Group, 3);
    drums().edit(12, DrumField::Pan, 8);
    settle();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x53, 0x00, 0x01, 0x0C, 0x03, 0x7B, 0x7F, 0xF7}));
    EXPECT_EQ(sent[1], (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x53, 0x00, 0x01, 0x0C, 0x01, 0x02, 0x01, 0xF7}));
    EXPECT_EQ(sent[3], (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x53, 0x00, 0x01, 0x0C, 0x06, 0x08, 0x00, 0xF7}));
    const DrumKitEntry edited = model().drums[180 + 12];
    EXPECT_EQ(edited[0], 130);
    EXPECT_EQ(edited[2], 0x38);
    EXPECT_EQ(edited[3], 0xFB);
    EXPECT_EQ(instrument().drums[180 + 12], edited);

    // Undo sends the old value back, so the instrument agrees with the editor again; redo sends the new.
    sent.clear();
    EXPECT_TRUE(drums().undo());
    settle();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][8], 0x06);
    EXPECT_EQ(instrument().drums[180 + 12], model().drums[180 + 12]);
    EXPECT_NE(model().drums[180 + 12], edited);
    EXPECT_TRUE(drums().redo());
    settle();
    EXPECT_EQ(instrument().drums[180 + 12], edited);

    receiveDrums();
    EXPECT_EQ(model().drums[180 + 12], edited);
    session->midi().setSentHook(nullptr);
}

TEST_F(DrumsAndGlobal, PasteExchangeAndWholeKitsReachTheInstrument) {
    receiveDrums();
    session->browser().switchMode(Mode::DrumKit);
    drums().copyDrum(5);
    drums().exchangeDrum(12);
    drums().copyDrum(20);
    drums().pasteDrum(21);
    settle();
    EXPECT_EQ(instrument().drums, model().drums);
    const Byte key5 = model().drums[5][1];
    drums().initializeKit();
    settle();
    EXPECT_EQ(model().drums[0][1], 35);
    EXPECT_EQ(model().drums[59][1], 94);
    EXPECT_EQ(model().drums[5][1], 35 + 5);
    EXPECT_NE(key5, 40);
    receiveDrums();
    EXPECT_EQ(model().drums[59], (DrumKitEntry{0, 94, 0, 0, 0, 0, 0}));
    // The effect sends stay in the editor's table when the kits are sent as a dump.
    drums().edit(3, DrumField::SendC, 4);
    drums().transmit();
    EXPECT_EQ(drums().value(3, DrumField::SendC), 4);
}

// A command on the shown kit never changes another kit on the instrument, even when the computer's table
// was never received: the dump that carries it is built from the instrument's own kits.
TEST_F(DrumsAndGlobal, OneKitCommandsLeaveTheInstrumentsOtherKitsAsTheyWere) {
    const DrumKitTable original = instrument().drums;
    ASSERT_NE(model().drums, original);
    session->browser().switchMode(Mode::DrumKit);
    drums().activate();
    settle();
    DrumKitTable kit2{};
    for (std::size_t i = 0; i < kDrumKitSize; ++i)
        kit2[i] = DrumKitEntry{static_cast<Byte>(i + 3), static_cast<Byte>(40 + i % 50), 0x21, 2, 0, 0, 0};
    test::writeBytes(folder / "k.drk", drumKitFile(kit2, 0));
    test::writeBytes(folder / "05w.bin", Bytes(kDrumKitSize * kDrumEntrySize, Byte{0x11}));
    drums().copyKit();

    struct Command {
        const char* name;
        std::function<void()> run;
    };
    std::string status;
    const Command commands[] = {
        {"Initialize Kit", [&] { drums().initializeKit(); }},
        {"Paste Kit", [&] { drums().pasteKit(); }},
        {"Undo", [&] { drums().undo(); }},
        {"Load .drk", [&] { drums().loadFile(folder / "k.drk", status); }},
        {"Import 05R/W", [&] { drums().import05W(folder / "05w.bin", status); }},
        {"Key of one drum", [&] { drums().edit(7, DrumField::Key, 50); }},
    };
    for (const Command& c : commands) {
        const DrumKitTable before = model().drums;
        c.run();
        ASSERT_NE(model().drums, before) << c.name;
        settle();
        const DrumKitTable now = instrument().drums;
        EXPECT_TRUE(std::equal(original.begin() + kDrumKitSize, original.end(), now.begin() + kDrumKitSize))
            << c.name << ": A2, B1 and B2 changed on the instrument";
        for (std::size_t i = 0; i < kDrumKitSize; ++i) {
            DrumKitEntry shown = model().drums[i];
            shown[6] = 0; // a dump carries no effect sends
            EXPECT_EQ(now[i], shown) << c.name << ": A1 drum " << i;
        }
        EXPECT_FALSE(drums().waitingForInstrumentKits());
    }
    // The editor's other kits are the instrument's now.
    EXPECT_TRUE(
        std::equal(original.begin() + kDrumKitSize, original.end(), model().drums.begin() + kDrumKitSize));
}
// Taking back a kit command, or an edit made before it, puts back what the instrument held, never the
// computer's table from before its kits were fetched.
TEST_F(DrumsAndGlobal, UndoAfterAFetchPutsBackTheInstrumentsOwnDrums) {
    auto withoutSends = [](DrumKitTable t) {
        for (DrumKitEntry& e : t)
            e[6] = 0; // a dump carries no effect sends
        return t;
    };
    session->browser().switchMode(Mode::DrumKit);
    drums().activate();
    settle();
    ASSERT_NE(model().drums[5], instrument().drums[5]);
    drums().edit(5, DrumField::Tune, 7); // a single change on a drum the computer never received
    settle();
    const DrumKitTable original = withoutSends(instrument().drums);
    drums().initializeKit();
    settle();
    ASSERT_FALSE(drums().waitingForInstrumentKits());
    ASSERT_NE(withoutSends(instrument().drums), original);

    ASSERT_TRUE(drums().undo());
    settle();
    EXPECT_EQ(withoutSends(instrument().drums), original)
        << "Undo put the computer's old kit on the instrument";
    EXPECT_EQ(withoutSends(model().drums), original);
    // Nothing older is left to take back: those steps were made on kits the instrument did not hold.
    EXPECT_FALSE(drums().undo());
    EXPECT_EQ(withoutSends(instrument().drums), original);
    // Redo gives the initialized kit back, over the kits the instrument holds now.
    ASSERT_TRUE(drums().redo());
    settle();
    EXPECT_EQ(drums().value(5, DrumField::Tune), 0);
    EXPECT_EQ(withoutSends(instrument().drums), withoutSends(model().drums));
    EXPECT_TRUE(std::equal(original.begin() + kDrumKitSize, original.end(),
                           withoutSends(instrument().drums).begin() + kDrumKitSize));
}

// Drums received from the instrument half way through a drum sound library's Dump leave it nothing to
// take back: its Undo would otherwise put the computer's old kits on the instrument. Without a Receive,
// its Undo takes back the one drum.
TEST_F(DrumsAndGlobal, ALibraryDumpsUndoTakesBackOnlyItsDrum) {
    session->browser().switchMode(Mode::DrumKit);
    drums().activate();
    settle();
    test::writeBytes(folder / "one.drl",
                     Bytes{'K', 'o', 'r', 'g', '0', '1', 'W', 9, 40, 0x25, 250, 3, 0xFE, 0});
    DrumLibrarian& library = session->libraries().drums();
    ASSERT_TRUE(library.loadFile(folder / "one.drl", LibrarySource::Load));
    auto runDump = [&](int key, bool receiveHalfWay) {
        ASSERT_TRUE(library.startDump(0, key, false));
        ASSERT_TRUE(library.dumpStep());
        if (receiveHalfWay)
            receiveDrums();
        while (library.dumpStep()) {
        }
        settle();
    };

    runDump(4, true);
    const DrumKitTable received = instrument().drums;
    ASSERT_EQ(received[4][0], 9);
    if (drums().undo())
        settle();
    EXPECT_EQ(instrument().drums, received) << "the Dump's Undo changed the instrument's kits";

    const DrumKitEntry before = drums().entry(5);
    runDump(5, false);
    ASSERT_EQ(drums().entry(5)[0], 9);
    ASSERT_TRUE(drums().undo());
    settle();
    EXPECT_EQ(drums().entry(5), before);
    EXPECT_EQ(instrument().drums, received);
}

// A Receive given while a kit command waits asks nothing more: the answer on its way, with the command's
// drums put in, is what both sides then hold.
TEST_F(DrumsAndGlobal, AReceiveWhileAKitCommandWaitsKeepsTheCommand) {
    session->browser().switchMode(Mode::DrumKit);
    std::size_t requests = 0;
    session->midi().setSentHook(
        [&](ByteView m) { requests += Bytes(m.begin(), m.end()) == dumpRequest(req::kDrumKits, 0); });
    drums().initializeKit();
    drums().receive();
    settle();
    session->midi().setSentHook(nullptr);
    EXPECT_EQ(requests, 1u);
    EXPECT_EQ(model().drums[0][1], 35);
    EXPECT_EQ(instrument().drums, model().drums);
}

// Without an answer the change stays on the computer, the status line says so, and no dump goes out.
TEST_F(DrumsAndGlobal, AKitCommandWithNoAnswerSendsNoDump) {
    const DrumKitTable original = instrument().drums;
    session->browser().switchMode(Mode::DrumKit);
    Virtual01WOptions silent;
    silent.fault = Virtual01WOptions::Fault::NoReply;
    device->setOptions(silent);
    std::vector<Bytes> sent;
    session->midi().setSentHook([&](ByteView m) { sent.emplace_back(m.begin(), m.end()); });
    drums().initializeKit();
    settle();
    EXPECT_TRUE(drums().waitingForInstrumentKits());
    drums().instrumentKitsUnanswered();
    session->midi().setSentHook(nullptr);
    EXPECT_FALSE(drums().waitingForInstrumentKits());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], dumpRequest(req::kDrumKits, 0));
    EXPECT_EQ(instrument().drums, original);
    EXPECT_EQ(model().drums[0][1], 35);
    EXPECT_EQ(session->status().rfind(" The 01W did not send its drum kits", 0), 0u) << session->status();
}

// The instrument keeps a bank for each mode: a combination chosen in bank B leaves drum edits on the
// program bank's pair, which the editor selects again when it is shown.
TEST_F(DrumsAndGlobal, DrumEditsReachTheShownKitAfterACombinationInAnotherBank) {
    session->browser().switchMode(Mode::Combi);
    session->browser().chooseBank(1);
    session->browser().chooseEntry(5);
    settle();
    session->browser().switchMode(Mode::DrumKit);
    drums().activate();
    EXPECT_EQ(drums().kitButtonText(0), "D-KIT A1");
    drums().edit(12, DrumField::Tune, -5);
    settle();
    receiveDrums();
    EXPECT_EQ(drums().value(12, DrumField::Tune), -5);
    EXPECT_EQ(model().drums[120 + 12], instrument().drums[120 + 12]);
    EXPECT_EQ(instrument().drums[12][3], 0xFB);

    // Back in front after the song setup put the instrument in sequencer mode: drum kit mode again, once.
    session->instrument().sendModeChange(InstrumentMode::Sequencer);
    std::vector<Bytes> sent;
    session->midi().setSentHook([&](ByteView m) { sent.emplace_back(m.begin(), m.end()); });
    drums().cameToFront();
    drums().cameToFront();
    session->midi().setSentHook(nullptr);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], modeChangeMessage(InstrumentMode::DrumKit, 0));
    EXPECT_EQ(sent[1], (Bytes{0xB0, 0x20, 0x00}));
    settle();
    EXPECT_EQ(instrument().mode, InstrumentMode::DrumKit);
}

TEST_F(DrumsAndGlobal, TheGangEditsItsOwnBytesAndItsUndoStoresAndSends) {
    receiveDrums();
    session->browser().switchMode(Mode::DrumKit);
    model().drums[44][2] = 0x23; // group 2, pan 3
    drums().openGang(50, GangParameter::Pan);
    EXPECT_EQ(drums().gangFirst(), 44);
    EXPECT_EQ(drums().gangUndoCaption(), "Undo Pan");
    EXPECT_EQ(drums().gangValue(0), 3);
    std::vector<Bytes> sent;
    session->midi().setSentHook([&](ByteView m) { sent.emplace_back(m.begin(), m.end()); });
    drums().setGangValue(0, 5);
    EXPECT_EQ(model().drums[44][2], 0x25);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x53, 0x00, 0x00, 0x2C, 0x06, 0x05, 0x00, 0xF7}));
    const DrumKitEntry tune = model().drums[44];
    drums().chooseGangParameter(GangParameter::Level);
    drums().setGangValue(15, -40);
    EXPECT_EQ(model().drums[59][4], 256 - 40);
    EXPECT_EQ(model().drums[59][3], instrument().drums[59][3]);
    settle();
    drums().undoGang();
    settle();
    EXPECT_EQ(model().drums[59][4], instrument().drums[59][4]);
    EXPECT_NE(model().drums[59][4], 256 - 40);
    EXPECT_EQ(model().drums[44], tune);
    session->midi().setSentHook(nullptr);
}

TEST_F(DrumsAndGlobal, TheGlobalSendComesBackWithGet) {
    GlobalSettings& g = session->globalSettings();
    g.show();
    EXPECT_EQ(g.caption(), "Global Settings");
    g.setValue(global_offset::kMasterTune, -1);
    g.setValue(global_offset::kScaleType, kUserScaleType);
    g.setValue(global_offset::kUserScale + 3, -50);
    EXPECT_EQ(g.frequencyText(), "439.75 Hz");
    EXPECT_TRUE(g.userScaleShown());
    const GlobalBlock edited = model().global;
    EXPECT_EQ(edited[0], 255);
    EXPECT_NE(instrument().global, edited); // nothing is sent before Send
    g.send();
    settle();
    EXPECT_EQ(instrument().global, edited);
    model().global = defaultGlobalBlock();
    g.get();
    settle();
    EXPECT_EQ(model().global, edited);

    // Restore puts the first block shown back and sends it.
    g.restore();
    settle();
    EXPECT_EQ(instrument().global, defaultGlobalBlock());
    EXPECT_TRUE(g.undo());
    EXPECT_EQ(model().global, edited);
}

// A global dump a real 01W sent, with master tune -50 as CEh, passes through opening, sending, saving and
// fetching back byte for byte.
TEST_F(DrumsAndGlobal, ARealInstrumentsGlobalDumpPassesThroughUnchanged) {
    const Bytes real{0xF0, 0x42, 0x30, 0x2B, 0x51, 0x00, 0x01, 0x4E, 0x00, 0x01, 0x01,
                     0x02, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                     0x00, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x04, 0x07, 0xF7};
    test::writeBytes(folder / "real.01g", real);
    GlobalSettings& g = session->globalSettings();
    std::string status;
    ASSERT_TRUE(g.openFile(folder / "real.01g", status));
    EXPECT_EQ(g.text(global_offset::kMasterTune), "-50");
    EXPECT_EQ(g.frequencyText(), "427.47 Hz");
    EXPECT_EQ(g.text(global_offset::kAssignPedal2), "Program dn");

    std::vector<Bytes> sent;
    session->midi().setSentHook([&](ByteView m) { sent.emplace_back(m.begin(), m.end()); });
    g.send();
    settle();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], real);
    ASSERT_TRUE(g.saveFile(folder / "again.01g"));
    EXPECT_EQ(test::readBytes(folder / "again.01g"), real);

    session->midi().setSentHook(nullptr);

    const auto replies =
        device->withInstrument([](Virtual01W& v) { return v.receive(dumpRequest(req::kGlobal, 0)); });
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], real);
    model().global = defaultGlobalBlock();
    g.get();
    settle();
    EXPECT_EQ(buildGlobalDump(model().global, 0), real);
}

TEST_F(DrumsAndGlobal, ABlankGlobalBlockShowsTheInitialData) {
    GlobalSettings& g = session->globalSettings();
    model().global.fill(' ');
    g.show();
    EXPECT_EQ(g.caption(), "Global Settings - Initial");
    EXPECT_EQ(model().global, defaultGlobalBlock());
    // The instrument's own settings are no longer the initial ones.
    g.get();
    settle();
    EXPECT_EQ(g.caption(), "Global Settings");
}

// A file of a global dump's length that holds anything else changes nothing.
TEST_F(DrumsAndGlobal, OnlyAGlobalDumpOpensAsGlobalSettings) {
    GlobalSettings& g = session->globalSettings();
    GlobalBlock saved = defaultGlobalBlock();
    setGlobalValue(saved, global_offset::kTranspose, -12);
    model().global = saved;
    ASSERT_TRUE(g.saveFile(folder / "g.01g"));
    EXPECT_EQ(test::readBytes(folder / "g.01g"), buildGlobalDump(saved, 0));
    model().global = defaultGlobalBlock();
    std::string status;
    EXPECT_TRUE(g.openFile(folder / "g.01g", status));
    EXPECT_EQ(status, " Global Setup received!");
    EXPECT_EQ(model().global, saved);

    const ProgramBank banks = model().programs[0];
    Bytes allData = buildGlobalDump(defaultGlobalBlock(), 0);
    allData[4] = 0x50;
    test::writeBytes(folder / "x.01g", allData);
    EXPECT_FALSE(g.openFile(folder / "x.01g", status));
    EXPECT_EQ(model().global, saved);
    EXPECT_EQ(model().programs[0], banks);
    EXPECT_FALSE(g.openFile(folder / "missing.01g", status));
}

TEST_F(DrumsAndGlobal, OnlyADrumKitsDumpLoadsAsAllKits) {
    session->browser().switchMode(Mode::DrumKit);
    const DrumKitTable before = model().drums;
    Bytes notDrums(1927, 0);
    notDrums[0] = 0xF0;
    notDrums[1] = 0x42;
    notDrums[2] = 0x30;
    notDrums[3] = 0x2B;
    notDrums[4] = 0x50;
    notDrums.back() = 0xF7;
    test::writeBytes(folder / "x.01d", notDrums);
    std::string status;
    EXPECT_FALSE(drums().loadFile(folder / "x.01d", status));
    EXPECT_EQ(model().drums, before);
    DrumKitTable table = test::sampleDrums();
    test::writeBytes(folder / "k.01d", buildDrumKitsDump(table, 0));
    EXPECT_TRUE(drums().loadFile(folder / "k.01d", status));
    for (auto& e : table)
        e[6] = 0; // the dump carries no effect sends
    EXPECT_EQ(model().drums, table);
}

// The instrument's drum dump carries no effect sends, but the table keeps them whatever sends or saves it.
TEST_F(DrumsAndGlobal, DrumFilesAreSavedUnderTheirEndingsAndTheTableKeepsItsSends) {
    session->browser().switchMode(Mode::DrumKit);
    model().drums[5][6] = 0x23;
    struct Case {
        const char* name;
        bool ok;
        std::size_t size;
    };
    for (const Case& c : {Case{"kit.drk", true, 420}, Case{"kits.01d", true, 1927},
                          Case{"kits.SYX", true, 1927}, Case{"kit.txt", false, 0}}) {
        std::string status;
        EXPECT_EQ(drums().saveFile(folder / c.name, status), c.ok) << c.name;
        EXPECT_EQ(std::filesystem::exists(folder / c.name), c.ok) << c.name;
        if (c.ok)
            EXPECT_EQ(test::readBytes(folder / c.name).size(), c.size) << c.name;
        else
            EXPECT_EQ(status, " Not saved - drum kits are saved as .drk, .01d or .syx");
    }
    const auto saved = decodeDrumKits(test::readBytes(folder / "kits.01d"));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)[5][6], 0);
    EXPECT_EQ(session->transfers().buildTransmitDump(TransmitKind::DrumKits).first,
              test::readBytes(folder / "kits.01d"));
    EXPECT_EQ(model().drums[5][6], 0x23);
}

// A pad learns the note and channel of the next strike while its note list is open, and only from a
// note-on with a velocity.
TEST_F(DrumsAndGlobal, ACalibrationPadLearnsANote) {
    drums().setCalibrating(true);
    drums().setLearningPad(3);
    drums().keyboardMessage(0xB9, 38, 100); // a hi-hat pedal controller
    drums().keyboardMessage(0x89, 38, 64);  // a note-off
    drums().keyboardMessage(0x99, 38, 0);   // a note-on without velocity
    EXPECT_EQ(drums().pads()[3], DrumPad{});
    std::vector<Bytes> sent;
    session->midi().setSentHook([&](ByteView m) { sent.emplace_back(m.begin(), m.end()); });
    drums().keyboardMessage(0x99, 38, 100);
    EXPECT_EQ(drums().pads()[3].note, 38);
    EXPECT_EQ(drums().pads()[3].channel, 9);
    EXPECT_FALSE(drums().learningPad());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Bytes{0x99, 38, 100}));
    EXPECT_EQ(sent[1], (Bytes{0x89, 38, 0}));
    session->midi().setSentHook(nullptr);
    ASSERT_TRUE(drums().savePads());
    const auto text = test::readBytes(folder / "DrumKit.ini");
    EXPECT_EQ(parseDrumPads(std::string(text.begin(), text.end()))[3].note, 38);
}

// The pads play from the computer keys as soon as the program has started.
TEST_F(DrumsAndGlobal, ThePadFileIsReadAtStartUp) {
    DrumPadTable pads{};
    pads[3] = DrumPad{"Snare", 38, 9};
    const std::string text = formatDrumPads(pads);
    test::writeBytes(folder / "DrumKit.ini", Bytes(text.begin(), text.end()));
    session->startUp("");
    std::vector<Bytes> sent;
    session->midi().setSentHook([&](ByteView m) { sent.emplace_back(m.begin(), m.end()); });
    session->performance().computerKey(ComputerKey{'4'}, true);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0x99, 38, 100}));
    session->midi().setSentHook(nullptr);
}

TEST_F(DrumsAndGlobal, AnAuditionPlaysTheKeyOctavesUp) {
    session->browser().switchMode(Mode::DrumKit);
    model().drums[7][1] = 110;
    drums().setOctaves(2);
    EXPECT_EQ(drums().octaveText(), "2 OCT");
    EXPECT_EQ(drums().auditionNote(7), 122);
    model().drums[8][1] = 140;
    EXPECT_FALSE(drums().auditionNote(8));
    std::vector<Bytes> sent;
    session->midi().setSentHook([&](ByteView m) { sent.emplace_back(m.begin(), m.end()); });
    drums().audition(8);
    EXPECT_TRUE(sent.empty());
    drums().audition(7);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Bytes{0x90, 122, 100}));
    EXPECT_EQ(sent[1], (Bytes{0x80, 122, 0}));
    session->midi().setSentHook(nullptr);
}

} // namespace
} // namespace quillon
