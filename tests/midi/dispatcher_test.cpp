// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "midi/catalogue.h"
#include "midi/dispatcher.h"
#include "model/dump_codec.h"
#include "support/fixtures.h"
#include "support/testdata.h"

namespace quillon {
namespace {

// Records every callback so tests can check what requests and dispatch sent, showed and switched.
// The model is reached only through model().
class RecordingHost : public DispatchHost {
public:
    DataModel& model() override { return *m_model; }
    ReceiveState& receive() override { return state; }
    void sendSysex(ByteView m) override { sent.emplace_back(m.begin(), m.end()); }
    void setStatus(const std::string& text) override { status = text; }
    void modeChangeReceived(Mode mode) override { modes.push_back(mode); }
    void offerRawSave(const Bytes& m) override { rawOffers.push_back(m.size()); }

    // The model is held by pointer so tests can copy it before dispatch and reset it in place.
    std::unique_ptr<DataModel> m_model = std::make_unique<DataModel>();
    ReceiveState state;
    std::vector<Bytes> sent;
    std::string status;
    std::vector<Mode> modes;
    std::vector<std::size_t> rawOffers;
};

TEST(Dispatcher, HexDisplay) {
    // Bytes print in hex without leading zeros, each followed by a comma.
    EXPECT_EQ(sysexHexText(modeChangeMessage(InstrumentMode::ProgramPlay, 0)),
              " Syx: F0,42,30,2B,4E,2,0,F7,");
    EXPECT_EQ(sysexHexText(Bytes(129, 0)), " Message: 129 Bytes");
    // 128 bytes are still shown in full as a 6-character prefix plus two characters per byte
    // ("0,"). From 129 bytes on, only the count is shown.
    EXPECT_EQ(sysexHexText(Bytes(128, 0)).size(), 6u + 128 * 2);
}

TEST(Dispatcher, RequestsCarryTheGlobalChannelAndTheirTexts) {
    RecordingHost host;
    host.m_model->globalChannel = 4;
    // With global channel 4, every request's third byte is 34h. The fifth byte is the function
    // code of each kind.
    const std::tuple<ReceiveKind, Byte, const char*> cases[] = {
        {ReceiveKind::GlobalChain, 0x0E, " Requesting Global Settings..."},
        {ReceiveKind::ProgramBanks, 0x1C, " Requesting Program Banks..."},
        {ReceiveKind::CombiBanks, 0x1D, " Requesting Combi Banks..."},
        {ReceiveKind::AllData, 0x0F, " Requesting All Data...wait!"},
        {ReceiveKind::Sequencer, 0x18, " Requesting Sequencer..."},
        {ReceiveKind::DrumKits, 0x0D, " Requesting Drumkits..."}};
    for (const auto& [kind, code, text] : cases) {
        ASSERT_TRUE(sendDumpRequest(kind, host));
        EXPECT_EQ(host.sent.back(), (Bytes{0xF0, 0x42, 0x34, 0x2B, code, 0x00, 0xF7}));
        EXPECT_EQ(host.state.status, text);
    }
    // The flag is read after all six requests have been sent.
    EXPECT_EQ(host.state.flag, 2);
    // Kind 6 lies past the six known kinds, so it is refused and no seventh message goes out.
    EXPECT_FALSE(sendDumpRequest(static_cast<ReceiveKind>(6), host));
    EXPECT_EQ(host.sent.size(), 6u);
}

TEST(Dispatcher, ReceiveProgressRunsOnTheWireRateAndEndsAtTheTrueCount) {
    RecordingHost host;
    ReceiveState& r = host.state;
    r.flag = 1;
    // The send time is overwritten with a time captured beforehand, so every elapsed time in at()
    // is exact.
    const auto asked = ReceiveState::Clock::now();
    ASSERT_TRUE(sendDumpRequest(ReceiveKind::ProgramBanks, host)); // 39322 bytes
    r.askedAt = asked;
    auto at = [&](double seconds) {
        return receiveView(r, asked + std::chrono::microseconds(static_cast<long long>(seconds * 1e6)));
    };
    EXPECT_EQ(at(0).bytes, 0u);
    // The estimate is 3125 bytes a second: 2 s gives 6250 bytes.
    EXPECT_EQ(at(2).bytes, 6250u);
    EXPECT_EQ(at(2).value, 6250);
    EXPECT_EQ(at(2).maximum, 39322);
    // Even after 60 s, the estimate stops one byte short of the 39322-byte dump.
    EXPECT_EQ(at(60).bytes, 39321u); // never claims the dump before it is there
    // Pieces, where the port delivers them, count when they run ahead of the estimate.
    r.byteCounter = r.pieceBytes = 20000;
    EXPECT_EQ(at(2).bytes, 20000u);
    // At 2 s the counted 20000 bytes lead. At 10 s the estimate of 31250 bytes has passed them and
    // is shown.
    EXPECT_EQ(at(10).bytes, 31250u);
    // The dump has come: the true count, and the bar back at 0.
    r.byteCounter = 39322;
    r.askedAt.reset();
    EXPECT_EQ(at(60).bytes, 39322u);
    EXPECT_EQ(at(60).value, 0);
    // A reply whose length varies runs up to the table's maximum in thousands.
    ASSERT_TRUE(sendDumpRequest(ReceiveKind::Sequencer, host));
    r.askedAt = asked;
    // The 39322 bytes already counted stay. The new estimate stops at 239999, one byte short of
    // the sequencer's 240000 maximum.
    EXPECT_EQ(at(1000).bytes, 39322u + 239999u);
}

TEST(Dispatcher, WhatWasReceivedReplacesTheRequestOnTheStatusLine) {
    RecordingHost host;
    host.state.flag = 1;
    sendDumpRequest(ReceiveKind::ProgramBanks, host);
    EXPECT_EQ(host.status, " Requesting Program Banks...");
    dispatchSysex(buildProgramBanksDump(host.m_model->programs[0], host.m_model->programs[1], 0), host);
    EXPECT_EQ(host.status, " Program Banks A+B received!");
}

TEST(Dispatcher, EachDumpGoesToItsDecoder) {
    RecordingHost host;
    DataModel& m = *host.m_model;
    test::fillModel(m);
    // The filled model is copied before being cleared, so each dump built from the copy can be
    // checked against what was decoded.
    const auto source = std::make_unique<DataModel>(m);
    m = DataModel{};

    EXPECT_EQ(dispatchSysex(buildGlobalDump(source->global, 0), host), Dispatched::Global);
    EXPECT_EQ(host.status, " Global Setup received!");
    EXPECT_EQ(m.global, source->global);

    DrumKitTable drums = source->drums;
    EXPECT_EQ(dispatchSysex(buildDrumKitsDump(drums, 0), host), Dispatched::DrumKits);
    // The expected table is made to match the decoded one, which has byte 6 zeroed.
    for (auto& e : drums)
        e[6] = 0; // the dump carries no effect sends
    EXPECT_EQ(m.drums, drums);

    EXPECT_EQ(dispatchSysex(buildCombiBanksDump(source->combis[0], source->combis[1], 0), host),
              Dispatched::CombiBanks);
    EXPECT_EQ(host.state.status, " Combi Banks A+B received!");
    EXPECT_EQ(m.combis[1], source->combis[1]);

    EXPECT_EQ(dispatchSysex(buildProgramDump(source->programs[2][5], 0), host), Dispatched::Program);
    EXPECT_EQ(host.status, " PRG : " + recordName(source->programs[2][5]) + " - received!");
    EXPECT_EQ(m.currentProgram, source->programs[2][5]);
    // A single-program dump also copies that program's bytes from offset 143 into currentEffects.
    EXPECT_TRUE(std::equal(m.currentEffects.begin(), m.currentEffects.end(), m.currentProgram.begin() + 143));

    EXPECT_EQ(dispatchSysex(buildCombiDump(source->combis[3][9], 0), host), Dispatched::Combi);
    EXPECT_EQ(host.status, " CMB : " + recordName(source->combis[3][9]) + " - received!");

    EXPECT_TRUE(host.sent.empty()); // no chain was running: nothing is asked for
}

TEST(Dispatcher, WrongLengthsAndUnknownMessagesChangeNothing) {
    RecordingHost host;
    const auto before = std::make_unique<DataModel>(*host.m_model);
    Bytes program = buildProgramDump(test::sampleProgram(3), 0);
    program.pop_back();
    Bytes global = buildGlobalDump(test::sampleGlobal(), 0);
    global.erase(global.begin() + 10);
    // These are a program dump missing its F7h, a global dump missing one byte, an unknown mode 5,
    // an unknown function 77h and a three-byte stub. The unknown mode may still be classed as a
    // mode change, but it switches nothing.
    for (const Bytes& m : {program, global, modeChangeMessage(static_cast<InstrumentMode>(5), 0),
                           Bytes{0xF0, 0x42, 0x30, 0x2B, 0x77, 0xF7}, Bytes{0xF0, 0x42, 0xF7}}) {
        const Dispatched d = dispatchSysex(m, host);
        EXPECT_TRUE(d == Dispatched::Ignored || d == Dispatched::ModeChange);
    }
    EXPECT_EQ(host.m_model->currentProgram, before->currentProgram);
    EXPECT_EQ(host.m_model->global, before->global);
    EXPECT_TRUE(host.modes.empty()); // mode 5 switches nothing
    EXPECT_TRUE(host.status.empty());
}

// Another Korg on the same cable uses the same function codes: an M1's sequencer dump is a 48h message, a
// 03R/W's program dump could have a 01W's length. Nothing of theirs may reach the model.
TEST(Dispatcher, OtherInstrumentsMessagesChangeNothing) {
    RecordingHost host;
    test::fillModel(*host.m_model);
    const auto before = std::make_unique<DataModel>(*host.m_model);
    const auto withHeader = [](Bytes m, std::size_t at, Byte value) {
        m[at] = value;
        return m;
    };
    const Bytes program = buildProgramDump(test::sampleProgram(3), 0);
    // Each message changes one header byte of a valid dump: model (byte 3), maker (byte 1) or the
    // channel byte (byte 2).
    std::vector<Bytes> messages{withHeader(program, 3, 0x19), // an M1
                                withHeader(program, 3, 0x30), // a 03R/W
                                withHeader(program, 1, 0x41), // another maker
                                withHeader(program, 2, 0x40), // not a dump's channel byte
                                withHeader(modeChangeMessage(InstrumentMode::ProgramPlay, 0), 3, 0x19),
                                Bytes{0xF0, 0x42, 0x30, 0x19, 0x48, 0x00, 0xF7}};
    const auto seqs = test::sharedTestData("foreign/Korg_M1/ORIGSEQS.SYX");
    // The M1 file is added only when present. A missing file fails the test only when
    // kTestDataRequired is set.
    if (std::filesystem::exists(seqs))
        messages.push_back(test::readBytes(seqs));
    else
        EXPECT_FALSE(test::kTestDataRequired) << "shared test data not found at " << seqs;
    for (const Bytes& m : messages)
        EXPECT_EQ(dispatchSysex(m, host), Dispatched::Ignored) << m.size();
    EXPECT_EQ(host.m_model->currentProgram, before->currentProgram);
    EXPECT_EQ(host.m_model->sequencerDump, before->sequencerDump);
    EXPECT_TRUE(host.rawOffers.empty());
    EXPECT_TRUE(host.modes.empty());
    EXPECT_TRUE(host.status.empty());
}

TEST(Dispatcher, ModeChangesSwitchTheMainWindow) {
    RecordingHost host;
    for (const InstrumentMode mode :
         {InstrumentMode::CombiPlay, InstrumentMode::CombiEdit, InstrumentMode::ProgramPlay,
          InstrumentMode::ProgramEdit, InstrumentMode::DrumKit, InstrumentMode::Sequencer})
        dispatchSysex(modeChangeMessage(mode, 0), host);
    // Play and edit modes both map to the same window. DrumKit and Sequencer switch nothing.
    EXPECT_EQ(host.modes, (std::vector<Mode>{Mode::Combi, Mode::Combi, Mode::Program, Mode::Program}));
}

TEST(Dispatcher, CardDrumNamesAskOnceForTheMultisoundNames) {
    RecordingHost host;
    const Bytes drumNames{0xF0, 0x42, 0x30, 0x2B, 0x47, 0x00, 0x01, 0x00, 'K', 'i',
                          'c',  'k',  ' ',  ' ',  ' ',  0x00, ' ',  ' ',  ' ', 0xF7};
    // A drum-names message leads to exactly one request, with code 16h, on the global channel.
    EXPECT_EQ(dispatchSysex(drumNames, host), Dispatched::CardDrumNames);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0], dumpRequest(0x16, 0));
    EXPECT_EQ(host.status, " Requesting CARD PCM Multisound Names...");
}

TEST(Dispatcher, ShortAllDataIsRefusedButStillOfferedForSaving) {
    RecordingHost host;
    test::fillModel(*host.m_model);
    const auto before = std::make_unique<DataModel>(*host.m_model);
    Bytes m(5001, 0x01);
    const Bytes head{0xF0, 0x42, 0x30, 0x2B, 0x50, 0x00, 0x00, 0x00};
    std::copy(head.begin(), head.end(), m.begin());
    m.back() = 0xF7;
    // A 5001-byte all-data message is recognised but leaves the programs unchanged. The whole
    // message is still offered for raw saving.
    EXPECT_EQ(dispatchSysex(m, host), Dispatched::AllData);
    EXPECT_EQ(host.m_model->programs, before->programs);
    EXPECT_EQ(host.rawOffers, (std::vector<std::size_t>{m.size()}));
}

} // namespace
} // namespace quillon
