// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "midi/catalogue.h"
#include "midi/loopback_backend.h"
#include "model/combi_parameters.h"
#include "session/bank_browser.h"
#include "session/instrument_selector.h"
#include "session/session.h"
#include "session/song_setup_controls.h"
#include "support/fixtures.h"
#include "support/session_fixture.h"

namespace quillon {
namespace {

class SongSetupSession : public test::LoopbackSession {
protected:
    void SetUp() override { LoopbackSession::SetUp(); }
    SongSetupControls& song() { return session->songSetup(); }
};

// For bank 1, program 50, the control change 0x20 carries the bank on channel index 2, then the
// program change carries 0x32 = 50. The setup stores 1 × 100 + 50 = 150, the label shows "B:50",
// and the channel entry counts from one, so index 2 reads "Chn. 3".
TEST_F(SongSetupSession, ChoosingAProgramSendsBankAndProgramOnItsChannel) {
    song().sendChannelProgram(2, 1, 50);
    EXPECT_EQ(loopback->sent(), (std::vector<Bytes>{{0xB2, 0x20, 0x01}, {0xC2, 0x32}}));
    EXPECT_EQ(song().setup().programs[2], 150);
    EXPECT_EQ(song().currentChannel(), 2);
    EXPECT_EQ(song().programLabel(2).substr(0, 6), " B:50 ");
    EXPECT_EQ(song().channelEntry(2).substr(0, 12), "Chn. 3  B:50");
}

TEST_F(SongSetupSession, SendAllThenResetAll) {
    song().sendChannelProgram(2, 1, 50);
    song().setVolume(2, 90);
    song().setPan(2, 70);
    loopback->clearSent();
    song().sendAll();
    const auto& sent = loopback->sent();
    // sendAll sends four messages per channel (bank, program, volume, pan), 16 × 4 = 64, so
    // channel index 2 fills indices 2 × 4 = 8 to 11.
    ASSERT_EQ(sent.size(), 64u);
    EXPECT_EQ(std::vector<Bytes>(sent.begin() + 8, sent.begin() + 12),
              (std::vector<Bytes>{{0xB2, 0x20, 0x01}, {0xC2, 0x32}, {0xB2, 0x07, 90}, {0xB2, 0x0A, 70}}));

    loopback->clearSent();
    song().resetAll();
    // resetAll both clears the setup to its defaults and sends them: bank 0, program 0, volume 100
    // and pan 64 on channel index 2, as on the rest.
    EXPECT_EQ(song().setup(), SongSetup{});
    ASSERT_EQ(loopback->sent().size(), 64u);
    EXPECT_EQ(loopback->sent()[8], (Bytes{0xB2, 0x20, 0x00}));
    EXPECT_EQ(loopback->sent()[9], (Bytes{0xC2, 0x00}));
    EXPECT_EQ(loopback->sent()[10], (Bytes{0xB2, 0x07, 100}));
    EXPECT_EQ(loopback->sent()[11], (Bytes{0xB2, 0x0A, 64}));
}

TEST_F(SongSetupSession, MixerSendsItsControllers) {
    song().setVolume(15, 3);
    song().setPan(0, 10);
    // Channel index 15 goes out with status 0xBF and index 0 with 0xB0; controller 7 is volume and
    // 10 is pan.
    EXPECT_EQ(loopback->sent(), (std::vector<Bytes>{{0xBF, 0x07, 3}, {0xB0, 0x0A, 10}}));
    // Pan 10 is 64 − 10 = 54 steps left of the centre value 64, shown as "L54".
    EXPECT_EQ(song().panText(0), "L54");
    loopback->clearSent();
    song().resetPans();
    // resetPans sends one pan message per channel, 16 in all, and stores 64 for each.
    EXPECT_EQ(loopback->sent().size(), 16u);
    EXPECT_EQ(song().setup().pans[0], 64);
}

TEST_F(SongSetupSession, SaveAndLoadRestoreAllValuesWithoutSending) {
    song().sendChannelProgram(0, 1, 99);
    song().setVolume(7, 12);
    song().setPan(15, 127);
    const SongSetup saved = song().setup();
    ASSERT_TRUE(song().save(folder / "a.1sn"));
    song().resetAll();
    loopback->clearSent();
    // load returns how many values it took, 48 for this file, and sends nothing, so a loaded setup
    // reaches the instrument only through a later send.
    EXPECT_EQ(song().load(folder / "a.1sn"), 48);
    EXPECT_EQ(song().setup(), saved);
    EXPECT_TRUE(loopback->sent().empty());

    // A file with no line the setup can use is told apart from one that was read: nothing is taken.
    test::writeBytes(folder / "all.01w", Bytes(300, 0xF0));
    song().resetAll();
    const SongSetup reset = song().setup();
    EXPECT_EQ(song().load(folder / "all.01w"), 0);
    EXPECT_EQ(song().setup(), reset);
    // A file that cannot be read gives nullopt, not the 0 of a file that was read.
    EXPECT_EQ(song().load(folder / "missing.1sn"), std::nullopt);
}

// Entering from combination mode sends exactly one mode change, to sequencer mode, sets the
// model's mode and replaces the browser's bank label with the spaced-out mode name.
TEST_F(SongSetupSession, EnteringPutsTheInstrumentAndTheWindowIntoSequencerMode) {
    session->browser().switchMode(Mode::Combi);
    loopback->clearSent();
    song().enter();
    EXPECT_EQ(loopback->sent(), (std::vector<Bytes>{modeChangeMessage(InstrumentMode::Sequencer, 0)}));
    EXPECT_EQ(session->model().mode, Mode::Sequencer);
    EXPECT_EQ(session->browser().bankLabel(), "S E Q U E N C E R   M O D E");
    // Back to a bank mode: the instrument is asked into it again.
    loopback->clearSent();
    session->browser().switchMode(Mode::Program);
    // Leaving for program mode sends the program-play mode change as the first message.
    EXPECT_EQ(loopback->sent().front(), modeChangeMessage(InstrumentMode::ProgramPlay, 0));
    EXPECT_EQ(session->model().mode, Mode::Program);
}

// This fixture works in combination mode and sets three timbres of the current combination. It
// clears the sent list afterwards, so each test sees only the selector's own messages.
class Selector : public SongSetupSession {
protected:
    void SetUp() override {
        SongSetupSession::SetUp();
        session->browser().switchMode(Mode::Combi);
        // Instrument 2 plays A:07 on channel 3; instrument 5 is switched off on channel 6, instrument 6 sends
        // to an external channel.
        setTimbreField(session->model().currentCombi, 2, TimbreField::ModeChannel, 2);
        setTimbreField(session->model().currentCombi, 2, TimbreField::Program, 7);
        setTimbreField(session->model().currentCombi, 5, TimbreField::ModeChannel, 16 + 5);
        setTimbreField(session->model().currentCombi, 6, TimbreField::ModeChannel, 32 + 1);
        loopback->clearSent();
    }
    // change builds the expected parameter-change message with its last argument fixed at 0.
    Bytes change(Byte s, Byte p, Byte t, int value) { return parameterChange(s, p, t, value, 0); }
    InstrumentSelector& selector() { return session->instrumentSelector(); }
};

TEST_F(Selector, ChoosingAProgramSendsTheProgramParameter) {
    selector().open(2, true);
    selector().chooseProgram(1, 50);
    // Bank 1, program 50 goes out as the single value 1 × 100 + 50 = 150 in parameter 4 of timbre
    // 2, and the same value is stored in the timbre.
    EXPECT_EQ(loopback->sent(), (std::vector<Bytes>{change(0, 4, 2, 150)}));
    EXPECT_EQ(timbreByte(session->model().currentCombi, 2, TimbreField::Program), 150);
}

TEST_F(Selector, AnInstrumentSwitchedOffIsSwitchedOnInTheCombinationEncodings) {
    // Instrument 5 starts at ModeChannel 21, which is off on channel 6.
    selector().open(5, true);
    EXPECT_EQ(selector().modeText(), "OFF");
    selector().chooseProgram(0, 9);
    const auto& sent = loopback->sent();
    // Mode ON is 1 in the mode parameter; no channel message, the channel stays.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), change(0, 2, 5, 1));
    EXPECT_EQ(sent.back(), change(0, 4, 5, 9));
    // The stored field drops the off offset, 21 − 16 = 5, so the channel is kept.
    EXPECT_EQ(timbreByte(session->model().currentCombi, 5, TimbreField::ModeChannel), 5);
    EXPECT_EQ(selector().modeText(), "ON");
}

TEST_F(Selector, SwitchingOffSendsModeOffAndNoStrayProgramBytes) {
    selector().open(2, true);
    selector().switchOff();
    const auto& sent = loopback->sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), change(0, 2, 2, 0));
    // After each message's first byte and before its last, every byte must be below 0x80, as MIDI
    // data bytes must be, and the one listed message must never appear.
    for (const Bytes& m : sent) {
        EXPECT_NE(m, (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x41, 0x00, 0x04, 0x02, 0x00, 0x7F, 0xF7}));
        for (std::size_t i = 1; i + 1 < m.size(); ++i)
            EXPECT_LT(m[i], 0x80);
    }
    // Switching off keeps the channel and adds the off offset of 16: 2 becomes 18.
    EXPECT_EQ(timbreByte(session->model().currentCombi, 2, TimbreField::ModeChannel), 16 + 2);
}

TEST_F(Selector, AnExternalInstrumentStopsAtProgram127) {
    selector().open(6, true);
    selector().chooseProgram(1, 60);
    // Bank 1, program 60 would be 160, but the value for an external instrument is capped at 127.
    EXPECT_EQ(loopback->sent(), (std::vector<Bytes>{change(0, 4, 6, 127)}));
}

TEST_F(Selector, VolumeAndPan) {
    selector().open(2, true);
    selector().setVolume(0);
    selector().toggleVolume();
    selector().setPan(5);
    EXPECT_EQ(loopback->sent(),
              (std::vector<Bytes>{change(0, 5, 2, 0), change(0, 5, 2, 127), change(1, 5, 2, 5)}));
    EXPECT_EQ(selector().panText(), "CNT");
}

TEST_F(Selector, LeavingAsksForTheCombinationOnlyWhenOpenedFromThePanelAndOnLine) {
    // The second argument of open decides, together with the offline flag, whether leave sends
    // this request.
    const Bytes request = shortSysex(req::kCurrentCombi, 0);
    selector().open(2, true);
    selector().leave();
    EXPECT_EQ(loopback->sent(), (std::vector<Bytes>{request}));
    loopback->clearSent();
    selector().open(2, false);
    selector().leave();
    EXPECT_TRUE(loopback->sent().empty());
    // Off-line, asking would replace the choices just made by the bank's stored copy.
    session->flags().offline = true;
    selector().open(2, true);
    selector().leave();
    EXPECT_TRUE(loopback->sent().empty());
}

} // namespace
} // namespace quillon
