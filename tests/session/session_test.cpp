// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "midi/catalogue.h"
#include "midi/loopback_backend.h"
#include "model/all_data.h"
#include "model/dump_codec.h"
#include "session/bank_browser.h"
#include "session/combi_editing.h"
#include "session/instrument_link.h"
#include "session/session.h"
#include "support/fixtures.h"
#include "support/ports.h"
#include "virtual01w/virtual_01w_device.h"

namespace quillon {
namespace {

class Recorder : public SessionObserver, public BrowserObserver, public CombiEditingObserver {
public:
    void showMessage(const std::string& text) override {
        messages.push_back(text);
        if (midi)
            inputHeldDuringMessage.push_back(midi->inputSuspended());
    }
    MidiIo* midi = nullptr;
    std::vector<bool> inputHeldDuringMessage;
    void modeChangeReceived(Mode mode) override { modes.push_back(mode); }
    void zoneNotePlayed(int key, int) override { zoneKeys.push_back(key); }
    std::vector<std::string> messages;
    std::vector<Mode> modes;
    std::vector<int> zoneKeys;
};

class WithVirtual01W : public ::testing::Test {
protected:
    // Must run after every new Session is made, since it hooks the one recorder to the session and
    // to its browser and combination editor; each open() replaces the session and calls it again.
    void watch() {
        session->setObserver(&recorder);
        session->browser().setObserver(&recorder);
        session->combiEditing().setObserver(&recorder);
    }
    // Each call replaces both the virtual device and the session, so a test that loops over
    // options starts every round from fresh memory and a fresh model.
    void open(Virtual01WOptions options = {}) {
        device = std::make_shared<Virtual01WDevice>(Virtual01W(0), options);
        auto catalog = test::catalogOf({std::make_shared<VirtualMidiBackend>(device)});
        session = std::make_unique<Session>(folder.path(), catalog);
        watch();
        // startMidi followed by one pump lets the session handle the instrument's first reply
        // before a test goes on.
        session->instrument().startMidi();
        session->pumpMidi();
    }

    // The receive window's Start, the 500 ms handshake, then everything that comes in.
    bool receive(int choice) {
        session->transfers().openReceiveWindow();
        session->transfers().setReceiveChoice(choice);
        session->transfers().startReceive();
        // The wait is capped at ten seconds, and the handshake check below reads the state only
        // after the device has had its chance to answer.
        device->waitIdle(std::chrono::seconds(10));
        session->pumpMidi();
        // A device that never answers leaves the handshake unfinished, and the caller gets false
        // without pumping further.
        if (!session->transfers().handshakeElapsed())
            return false;
        // Each handled reply can make the session ask for the next dump, so pumping goes on until
        // a pump handles nothing and the device is idle too; one pass would stop after the first
        // piece of the chain.
        while (session->pumpMidi() > 0 || !device->idle())
            device->waitIdle(std::chrono::seconds(10));
        return true;
    }

    // Members are destroyed in reverse order, so the session goes before the folder it was given a
    // path from.
    test::TempFolder folder;
    std::shared_ptr<Virtual01WDevice> device;
    std::unique_ptr<Session> session;
    Recorder recorder;
};

// This test builds its own device with argument 6 and never calls watch(), so nothing is recorded;
// that argument is what shows up as globalChannel 6.
TEST_F(WithVirtual01W, DeviceInquiryIdentifiesTheInstrumentAndItsChannel) {
    device = std::make_shared<Virtual01WDevice>(Virtual01W(6));
    auto catalog = test::catalogOf({std::make_shared<VirtualMidiBackend>(device)});
    session = std::make_unique<Session>(folder.path(), catalog);
    session->instrument().startMidi();
    session->pumpMidi();
    ASSERT_TRUE(session->instrument().identity());
    EXPECT_EQ(session->instrument().identity()->description, "Korg 01W 0 ROM 1.0 Soft Ver.1.2");
    EXPECT_EQ(session->model().globalChannel, 6);
    EXPECT_EQ(session->midi().sysexInTag, "MIDI IN - Sysex  - Korg 01W 0");
}

TEST_F(WithVirtual01W, ChainedReceiveFetchesEverythingAndEndsAtTheFullCount) {
    // Four rounds: no splitting and a 1000 split, each without fault and with noise; every round
    // must still end at the full count with a model equal to the device's memory.
    for (std::size_t pieces : {0u, 1000u}) {
        for (auto fault : {Virtual01WOptions::Fault::None, Virtual01WOptions::Fault::Noise}) {
            open({std::chrono::milliseconds(0), 0.0, pieces, fault});
            ASSERT_TRUE(receive(0));
            EXPECT_EQ(session->transfers().receive().status, kAllReceived) << pieces;
            // The expected image is read inside withInstrument, from the device's own memory, and
            // compared with what buildAllData makes from the received model.
            const AllDataImage expected =
                device->withInstrument([](Virtual01W& v) { return allDataImageOf(v.memory()); });
            EXPECT_EQ(buildAllData(session->model()), expected);
        }
    }
}

TEST_F(WithVirtual01W, MissingOrShortDumpsStopTheChain) {
    for (auto fault : {Virtual01WOptions::Fault::TruncatedReply, Virtual01WOptions::Fault::CorruptedLength}) {
        open({std::chrono::milliseconds(0), 0.0, 0, fault});
        ASSERT_TRUE(receive(0));
        // A short or bad-length dump must leave both the program bank and the global block at
        // their starting values, with no partial data written into the model.
        EXPECT_NE(session->transfers().receive().status, kAllReceived);
        EXPECT_EQ(session->model().programs[0], initialProgramBank());
        EXPECT_EQ(session->model().global, defaultGlobalBlock());
    }
}

TEST_F(WithVirtual01W, SilentInstrumentFailsTheHandshake) {
    open({std::chrono::milliseconds(0), 0.0, 0, Virtual01WOptions::Fault::NoReply});
    EXPECT_FALSE(receive(1));
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"NO MIDI COMMUNICATION!\r\nCheck Midi Setup!"}));
    // After a failed handshake, Start must be enabled again so the user can retry.
    EXPECT_TRUE(session->transfers().receive().startEnabled);
}

TEST_F(WithVirtual01W, AMessageWindowHoldsInputBackWhileItIsOpen) {
    open({std::chrono::milliseconds(0), 0.0, 0, Virtual01WOptions::Fault::NoReply});
    // Set only after open(), so only the message shown during this receive records the input
    // state; exactly one entry, true, proves input was held while it was shown.
    recorder.midi = &session->midi();
    EXPECT_FALSE(receive(1));
    EXPECT_EQ(recorder.inputHeldDuringMessage, std::vector<bool>{true});
    EXPECT_FALSE(session->midi().inputSuspended());
}

TEST_F(WithVirtual01W, ANewAttemptDoesNotKeepTheLastOnesResult) {
    open();
    ASSERT_TRUE(receive(0));
    ASSERT_EQ(session->transfers().receive().status, kAllReceived);
    EXPECT_EQ(session->status(), kAllReceived);
    // The fault is changed on the same device and session, so the second attempt runs with the
    // first one's result still in place; it must clear both the status and the byte counter.
    device->setOptions({std::chrono::milliseconds(0), 0.0, 0, Virtual01WOptions::Fault::NoReply});
    EXPECT_FALSE(receive(0));
    EXPECT_EQ(session->transfers().receive().status, "");
    EXPECT_EQ(session->transfers().receiveView().bytes, 0u);
}

// The counter shows what arrived after "ALL 01W DATA RECEIVED!"; a window opened later starts without it.
TEST_F(WithVirtual01W, TheTotalStaysUntilAnotherReceiveWindowOpens) {
    open();
    ASSERT_TRUE(receive(0));
    ASSERT_EQ(session->transfers().receive().status, kAllReceived);
    // The byte total of a complete receive from this device with default options.
    EXPECT_EQ(session->transfers().receiveView().bytes, 70545u);
    session->transfers().closeReceiveWindow();
    session->transfers().openReceiveWindow();
    EXPECT_EQ(session->transfers().receive().status, "");
    EXPECT_EQ(session->transfers().receiveView().bytes, 0u);
}

TEST_F(WithVirtual01W, SingleKindsAndTheCurrentItem) {
    open();
    ASSERT_TRUE(receive(2));
    // Choice 2 fetches only combination banks A and B, so combis are checked by record name and
    // program bank 0 stays at its initial value.
    EXPECT_EQ(session->transfers().receive().status, " Combi Banks A+B received!");
    EXPECT_EQ(recordName(session->model().combis[1][7]),
              device->withInstrument([](Virtual01W& v) { return recordName(v.memory().combis[1][7]); }));
    EXPECT_EQ(session->model().programs[0], initialProgramBank()); // only combinations were asked for

    // requestCurrent follows the model's mode: in Program mode it fetches the edit program, and
    // afterwards the editor is marked stale.
    session->model().mode = Mode::Program;
    session->transfers().requestCurrent();
    session->pumpMidi();
    EXPECT_EQ(session->model().currentProgram,
              device->withInstrument([](Virtual01W& v) { return v.memory().editProgram; }));
    EXPECT_TRUE(session->flags().editorStale);
}

TEST_F(WithVirtual01W, OfflineEditingTakesTheItemFromMemory) {
    open();
    // Offline, requestCurrent copies programs[programBank][programNumber] into currentProgram and
    // sends nothing.
    session->flags().offline = true;
    session->model().mode = Mode::Program;
    session->model().programs[2][42] = test::sampleProgram(42);
    session->model().programBank = 2;
    session->model().programNumber = 42;
    session->transfers().requestCurrent();
    EXPECT_EQ(session->status(), " OFF - LINE");
    EXPECT_EQ(session->model().currentProgram, test::sampleProgram(42));
}

class WithLoopback : public ::testing::Test {
protected:
    void watch() {
        session->setObserver(&recorder);
        session->browser().setObserver(&recorder);
        session->combiEditing().setObserver(&recorder);
    }
    // sent is cleared after startMidi, so each test sees only the output it causes.
    void SetUp() override {
        auto catalog = test::catalogOf({loopback});
        session = std::make_unique<Session>(folder.path(), catalog);
        watch();
        session->instrument().startMidi();
        loopback->clearSent();
    }
    // One push followed by one pump; each call handles exactly the message just queued.
    void arrive(const Bytes& m) {
        loopback->incoming()->push(m);
        session->pumpMidi();
    }

    test::TempFolder folder;
    // Built with the fixture, before SetUp hands it to catalogOf.
    std::shared_ptr<LoopbackBackend> loopback = std::make_shared<LoopbackBackend>();
    std::unique_ptr<Session> session;
    Recorder recorder;
};

TEST_F(WithLoopback, ReceivedModeChangeSwitchesWithoutAnswering) {
    session->model().mode = Mode::Program;
    arrive(modeChangeMessage(InstrumentMode::CombiPlay, 0));
    EXPECT_EQ(session->model().mode, Mode::Combi);
    EXPECT_EQ(recorder.modes, (std::vector<Mode>{Mode::Combi}));
    EXPECT_TRUE(loopback->sent().empty());
    // The status line shows the received message as hex bytes.
    EXPECT_EQ(session->status(), " Syx: F0,42,30,2B,4E,0,0,F7,");
    // The quiet ends with it: a mode chosen here is sent again.
    session->browser().switchMode(Mode::Program);
    EXPECT_EQ(loopback->sent().front(), modeChangeMessage(InstrumentMode::ProgramPlay, 0));
}

// A byte of 80h or more between the status byte and F7 would end the message on the wire: the output
// refuses it and says so. Pieces of a long SysEx message start with a data byte.
TEST_F(WithLoopback, TheOutputRefusesDataBytesOfEightBits) {
    const struct {
        Bytes message;
        bool sent;
    } cases[] = {
        {{0xF0, 0x42, 0x30, 0x2B, 0x41, 0x00, 0x05, 0x02, 0x7F, 0x7F, 0xF7}, true},
        {{0xF0, 0x42, 0x30, 0x2B, 0x41, 0x00, 0x05, 0x02, 0x85, 0x00, 0xF7}, false},
        {{0xF0, 0x42, 0x30, 0x2B, 0x4C, 0x00, 0x01}, true},        // first piece of a bank dump
        {{0x01, 0x02, 0x03}, true},                                // a piece from its middle
        {{0x01, 0x02, 0xF7}, true},                                // its last piece
        {{0x01, 0x90, 0x02, 0x03, 0xF7}, false},                   // a status byte inside
        {{0x90, 0x3C, 0x64}, true},                                // a note-on
        {{0xC0, 0x85}, false},                                     // a program change above 127
        {{0xF0, 0x42, 0x30, 0x2B, 0x4C, 0x00, 0xF7, 0x01}, false}, // F7 is the end, not inside
    };
    for (const auto& c : cases) {
        loopback->clearSent();
        recorder.messages.clear();
        // sendSysex returns whether it sent; a refused message sends nothing and shows one
        // message, a sent one shows none.
        EXPECT_EQ(session->midi().sendSysex(c.message), c.sent) << c.message.size();
        EXPECT_EQ(loopback->sent().size(), c.sent ? 1u : 0u);
        EXPECT_EQ(recorder.messages.size(), c.sent ? 0u : 1u);
    }
    // The last refusal in the table is the bytes after F7, so its message is the one left last.
    EXPECT_EQ(recorder.messages.back(),
              "MIDI OUT -  Sysex\r\nNot sent: a data byte of 80h or more inside a MIDI message");
}

TEST_F(WithLoopback, AcknowledgementTextsStayVisible) {
    // Each acknowledgement only sets the status text, and it stays until something else replaces
    // it.
    arrive(shortSysex(0x21, 0));
    EXPECT_EQ(session->status(), " WRITE COMPLETED");
    arrive(shortSysex(0x23, 0));
    EXPECT_EQ(session->status(), " 01W - received OK");
}

TEST_F(WithLoopback, InputWaitsWhileSuspended) {
    session->model().mode = Mode::Program;
    session->midi().suspendInput();
    loopback->incoming()->push(modeChangeMessage(InstrumentMode::CombiEdit, 0));
    // pumpMidi returns how many messages it handled: none while suspended, with the message left
    // queued and handled after resume.
    EXPECT_EQ(session->pumpMidi(), 0u);
    EXPECT_EQ(session->model().mode, Mode::Program);
    session->midi().resumeInput();
    EXPECT_EQ(session->pumpMidi(), 1u);
    EXPECT_EQ(session->model().mode, Mode::Combi);
}

TEST_F(WithLoopback, OnlyNoteOnsOnTheGlobalChannelPickZones) {
    session->model().globalChannel = 2;
    // With global channel 2: 92h is a note-on on that channel and picks key 60; 93h is another
    // channel; velocity 0 counts as a note-off under MIDI; 82h is a note-off.
    arrive(Bytes{0x92, 60, 100});
    arrive(Bytes{0x93, 61, 100});
    arrive(Bytes{0x92, 62, 0});
    arrive(Bytes{0x82, 63, 100});
    EXPECT_EQ(recorder.zoneKeys, (std::vector<int>{60}));
}

TEST_F(WithLoopback, SingleDumpsFollowTheMode) {
    session->model().globalChannel = 3;
    session->model().mode = Mode::Combi;
    // In Combi mode a program dump is refused; a combination dump is sent with its channel byte
    // changed from 0 to the global channel 3.
    EXPECT_FALSE(session->instrument().sendSingleDump(buildProgramDump(test::sampleProgram(1), 0)));
    EXPECT_TRUE(session->instrument().sendSingleDump(buildCombiDump(test::sampleCombi(1), 0)));
    ASSERT_EQ(loopback->sent().size(), 1u);
    EXPECT_EQ(loopback->sent()[0], buildCombiDump(test::sampleCombi(1), 3));
}

} // namespace
} // namespace quillon

namespace quillon {
namespace {

// The catalog lists one backend, so sysex-in position 3 and out position -1 fall outside it and
// each makes one message and falls back to position 0; keyboard-in 7 makes no message but turns
// remapping off. After that both sysex ports open.
TEST(PortChoices, StoredPositionsOutsideTheListsFallBackWithAMessage) {
    test::TempFolder folder;
    auto catalog = test::catalogOf({std::make_shared<LoopbackBackend>()});
    MidiIo midi(*catalog);
    midi.settings().sysexInPort = 3;
    midi.settings().outPort = -1;
    midi.settings().keyboardInPort = 7;
    midi.settings().keyboardRemap = true;
    EXPECT_EQ(
        midi.checkPortChoices(),
        (std::vector<std::string>{"MIDI IN - Sysex\r\nMidi IN Interface not set! Default to Loopback",
                                  "MIDI OUT -  Sysex\r\nMidi OUT Interface not set! Default to Loopback"}));
    EXPECT_EQ(midi.settings().sysexInPort, 0);
    EXPECT_FALSE(midi.settings().keyboardRemap);
    midi.openPorts();
    EXPECT_TRUE(midi.sysexInOpen());
    EXPECT_TRUE(midi.outOpen());
}

} // namespace
} // namespace quillon
