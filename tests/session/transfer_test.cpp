// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "midi/catalogue.h"
#include "midi/loopback_backend.h"
#include "midi/transmit.h"
#include "midi/transmitter.h"
#include "model/combi_parameters.h"
#include "model/dump_codec.h"
#include "session/bank_browser.h"
#include "session/instrument_link.h"
#include "session/session.h"
#include "support/fixtures.h"
#include "support/ports.h"
#include "support/session_parts.h"
#include "support/virtual_session.h"
#include "virtual01w/virtual_01w_device.h"

namespace quillon {
namespace {

// cutIntoChunks splits one sysex message into chunks of at most the given size. For example, 39322
// bytes at 2000 give 19 full chunks and a last one of 39322 − 38000 = 1322, and 2001 bytes give a
// second chunk of 1 byte.
TEST(Transmit, ChunksOfTheOutputSize) {
    struct Case {
        std::size_t length, chunk, count, last;
    };
    for (const Case c : {Case{39322, 2000, 20, 1322}, Case{1927, 2000, 1, 1927}, Case{2000, 2000, 1, 2000},
                         Case{2001, 2000, 2, 1}, Case{31, 500, 1, 31}}) {
        Bytes buffer(c.length, 0x01);
        buffer.front() = 0xF0;
        buffer.back() = 0xF7;
        const auto chunks = cutIntoChunks(buffer, c.chunk);
        ASSERT_EQ(chunks.size(), c.count) << c.length;
        EXPECT_EQ(chunks.back().size(), c.last);
        EXPECT_EQ(chunks.front().front(), 0xF0);
        EXPECT_EQ(chunks.back().back(), 0xF7);
    }
    // A buffer without the closing 0xF7, or one holding only F0 F7, is not cut at all and gives no
    // chunks.
    Bytes noEnd(3000, 0x01);
    noEnd.front() = 0xF0;
    EXPECT_TRUE(cutIntoChunks(noEnd, 2000).empty());
    EXPECT_TRUE(cutIntoChunks(Bytes{0xF0, 0xF7}, 2000).empty());
}

// With 6250 bytes in chunks of 3125 at one chunk a second, the first chunk goes at once and the
// second only when a full second has passed. step returns false once nothing is left.
TEST(Transmit, PacedStepsSendOnlyWhatIsDue) {
    const auto io = test::loopbackMidi();
    MidiIo& midi = io->midi;
    const auto& loopback = io->loopback;
    Bytes buffer(6250, 0x01);
    buffer.front() = 0xF0;
    buffer.back() = 0xF7;
    Transmitter t;
    const auto start = Transmitter::Clock::now();
    t.start({buffer}, 3125, 0, 3125, start); // one chunk a second
    EXPECT_TRUE(t.step(midi, start));
    EXPECT_EQ(loopback->sent().size(), 1u);
    EXPECT_TRUE(t.step(midi, start + std::chrono::milliseconds(999)));
    EXPECT_EQ(loopback->sent().size(), 1u);
    EXPECT_FALSE(t.step(midi, start + std::chrono::milliseconds(1000)));
    EXPECT_EQ(loopback->sent().size(), 2u);
    EXPECT_EQ(t.sent(), 6250u);
}

TEST(Transmit, ALateStepSendsOnePartAndTheNextWaitsItsWireTime) {
    const auto io = test::loopbackMidi();
    MidiIo& midi = io->midi;
    const auto& loopback = io->loopback;
    Bytes buffer(10000, 0x01);
    buffer.front() = 0xF0;
    buffer.back() = 0xF7;
    Transmitter t;
    const auto start = Transmitter::Clock::now();
    // Chunks of 10000 bytes to a port that takes 2500 at a time: four parts, each 0.8 s on the wire.
    t.start({buffer}, 10000, 2500, 3125, start);
    // 10000 bytes in parts of 2500 make four parts; at 3125 bytes a second each part takes 2500 /
    // 3125 = 0.8 s.
    EXPECT_EQ(t.chunkCount(), 4u);
    EXPECT_TRUE(t.step(midi, start));
    // The machine was busy for three seconds: still only one part goes, the buffer behind the port could
    // not hold a backlog sent at once.
    const auto late = start + std::chrono::seconds(3);
    EXPECT_TRUE(t.step(midi, late));
    EXPECT_EQ(loopback->sent().size(), 2u);
    // The wait counts from the late step, not from the start: 799 ms after it nothing more goes
    // out, and at 800 ms the third part does.
    EXPECT_TRUE(t.step(midi, late + std::chrono::milliseconds(799)));
    EXPECT_EQ(loopback->sent().size(), 2u);
    EXPECT_TRUE(t.step(midi, late + std::chrono::milliseconds(800)));
    EXPECT_EQ(loopback->sent().size(), 3u);
    for (const Bytes& part : loopback->sent())
        EXPECT_EQ(part.size(), 2500u);
}

TEST(Transmit, TheBufferGoingOutIsKnownForItsText) {
    const auto io = test::loopbackMidi();
    MidiIo& midi = io->midi;
    auto message = [](std::size_t n) {
        Bytes m(n, 0x01);
        m.front() = 0xF0;
        m.back() = 0xF7;
        return m;
    };
    Transmitter t;
    const auto start = Transmitter::Clock::now();
    // There are three buffers: a 31-byte message, a lone byte with neither 0xF0 nor 0xF7, and a
    // 3000-byte message cut into 2000 and 1000.
    t.start({message(31), Bytes{0x01}, message(3000)}, 2000, 0, 3125, start);
    EXPECT_EQ(t.currentBuffer(), 0u);
    t.step(midi, start);
    EXPECT_EQ(t.currentBuffer(), 2u); // the broken buffer in between is left out
    t.step(midi, start + std::chrono::seconds(1));
    EXPECT_EQ(t.currentBuffer(), 2u);
    // Two steps send the 31 bytes of the first buffer and the first 2000-byte chunk of the third,
    // 31 + 2000 = 2031.
    EXPECT_EQ(t.sent(), 2031u);
}

TEST(Transmit, TheTextsFollowTheBuffers) {
    test::TempFolder folder;
    Session session(folder.path(), std::make_shared<PortCatalog>());
    // With no raw bytes, option 0 gives four buffers, and each text names its buffer's size in
    // brackets; option 3 gives a single empty text.
    const auto buffers = session.transfers().transmitBuffers(0, {});
    EXPECT_EQ(session.transfers().transmitTexts(0),
              (std::vector<std::string>{"Sending Globals... [31]", "Sending Drum Kits... [1927]",
                                        "Sending Combinations... [29265]", "Sending Programs... [39322]"}));
    ASSERT_EQ(buffers.size(), 4u);
    EXPECT_EQ(buffers[3].size(), 39322u);
    EXPECT_EQ(session.transfers().transmitTexts(3), std::vector<std::string>{""});
}

class Transfer : public test::VirtualSession {
protected:
    // Runs the pull as the window would, taking every reply at once.
    void runPull(int maxRequests) {
        session->transfers().startPull();
        // maxRequests bounds the loop, so a pull that never ends still returns. Each pass fires
        // the pull timer, then pumps MIDI so the virtual instrument's reply is handled before the
        // next request.
        for (int i = 0; i < maxRequests && session->transfers().pulling(); ++i) {
            session->transfers().pullTimerElapsed();
            session->pumpMidi();
        }
    }
};

TEST_F(Transfer, AFullPullFillsTheShownBank) {
    session->browser().switchMode(Mode::Program);
    session->browser().chooseBank(2);
    session->pumpMidi();
    runPull(150);
    EXPECT_FALSE(session->transfers().pulling());
    const auto names = session->browser().bankNames(2);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(names[static_cast<std::size_t>(i)], device->withInstrument([i](Virtual01W& v) {
            return recordName(v.memory().cardPrograms[0][static_cast<std::size_t>(i)]);
        }));
    // Bank index 2 is shown, and after the pull its names match the instrument's first card bank;
    // its label starts with "C".
    EXPECT_EQ(session->browser().bankLabel().substr(0, 1), "C");
}

TEST_F(Transfer, ASilentInstrumentLeavesThePullWaitingAndCancelChangesNothing) {
    session->browser().switchMode(Mode::Program);
    session->browser().chooseBank(2);
    session->pumpMidi();
    const ProgramBank before = session->model().programs[2];
    // Under NoReply the virtual instrument answers nothing, so the pull keeps waiting with its
    // counter at 0. Cancelling leaves bank 2 equal to the copy taken before.
    device->setOptions({std::chrono::milliseconds(0), 0, 0, Virtual01WOptions::Fault::NoReply});
    runPull(5);
    EXPECT_TRUE(session->transfers().pulling());
    EXPECT_EQ(session->transfers().pullCounter(), 0);
    session->transfers().cancelPull();
    EXPECT_FALSE(session->transfers().pulling());
    EXPECT_EQ(session->model().programs[2], before);
}

TEST_F(Transfer, APullIgnoresReplyOfTheOtherKind) {
    session->browser().switchMode(Mode::Program);
    session->transfers().startPull();
    // A combination dump that arrives while a pull runs in program mode is not counted.
    session->feedReceived(buildCombiDump(test::sampleCombi(1), 0));
    EXPECT_EQ(session->transfers().pullCounter(), 0);
    session->transfers().cancelPull();
}

TEST_F(Transfer, WritingStoresTheNameCutToTenInBothMemories) {
    session->browser().switchMode(Mode::Program);
    session->browser().setNameBox("Twelve Chars");
    session->transfers().sendCurrent();
    session->transfers().writeToMemory(1, 5);
    session->pumpMidi();
    // "Twelve Chars" has twelve characters; both the model and the instrument keep the first ten,
    // "Twelve Cha". The label shows bank B, number 05 for bank 1, number 5.
    EXPECT_EQ(recordName(session->model().programs[1][5]), "Twelve Cha");
    EXPECT_EQ(device->withInstrument([](Virtual01W& v) { return recordName(v.memory().programs[1][5]); }),
              "Twelve Cha");
    EXPECT_EQ(session->status(), " WRITE COMPLETED");
    EXPECT_EQ(session->browser().bankLabel(), "B: 05");
}

TEST_F(Transfer, TransmittingAllDataFillsTheInstrument) {
    test::fillModel(session->model());
    Transmitter t;
    t.start(session->transfers().transmitBuffers(0, {}), 2000, 0, 0, Transmitter::Clock::now());
    // The four buffers of option 0 add up to 31 + 1927 + 29265 + 39322 = 70545 bytes, and stepping
    // with the current time until step returns false sends them all.
    EXPECT_EQ(t.total(), 70545u);
    while (t.step(session->midi(), Transmitter::Clock::now())) {
    }
    session->pumpMidi();
    DataModel& m = session->model();
    device->withInstrument([&](Virtual01W& v) {
        EXPECT_EQ(v.memory().programs[0], m.programs[0]);
        EXPECT_EQ(v.memory().combis[1], m.combis[1]);
        EXPECT_EQ(v.memory().global, m.global);
        for (std::size_t i = 0; i < kDrumEntryCount; ++i) {
            // The instrument gets every drum but not the effect sends, which stay in the table.
            EXPECT_TRUE(std::equal(m.drums[i].begin(), m.drums[i].begin() + 6, v.memory().drums[i].begin()));
            EXPECT_EQ(v.memory().drums[i][6], 0);
        }
        // The model's drum table stays equal to the sample drums, effect sends included.
        EXPECT_EQ(m.drums, test::sampleDrums());
        return 0;
    });
    EXPECT_EQ(session->transfers().buildTransmitDump(TransmitKind::ProgramBanks).second,
              "Sending Programs... [39322]");
}

// The transmit says what the instrument took: every dump acknowledged, or which ones were not.
TEST_F(Transfer, TransmitSaysWhichDumpsTheInstrumentDidNotAcknowledge) {
    Transfers& t = session->transfers();
    // transmit runs one transmit to its end. It steps until transmitStep returns false, then waits
    // for the device to go idle and pumps until no message is left, so every acknowledgement is in
    // before the text is read.
    const auto transmit = [&](int option, const Bytes& raw) {
        t.startTransmit(option, raw);
        while (t.transmitStep()) {
        }
        do
            device->waitIdle(std::chrono::seconds(10));
        while (session->pumpMidi() > 0);
    };
    transmit(0, {});
    EXPECT_EQ(t.transmitAcknowledgement(), " - the 01W acknowledged all 4 dumps");

    // The raw bytes hold three messages: a program dump for channel 0, a short message that is not
    // a dump, and a program dump for channel 5. Only the first is acknowledged, and the third is
    // named by its place, "message 3".
    Bytes raw = buildProgramDump(test::sampleProgram(1), 0);
    const Bytes otherChannel = buildProgramDump(test::sampleProgram(2), 5);
    const Bytes change{0xF0, 0x42, 0x30, 0x2B, 0x41, 0x00, 0x01, 0x05, 0x00, 0x00, 0xF7};
    raw.insert(raw.end(), change.begin(), change.end());
    raw.insert(raw.end(), otherChannel.begin(), otherChannel.end());
    transmit(3, raw);
    EXPECT_EQ(t.transmitAcknowledgement(),
              " - the 01W acknowledged 1 of 2 dumps; not acknowledged: message 3");

    // Under the Unacknowledged fault nothing is acknowledged, so option 1's single dump is named:
    // Programs.
    Virtual01WOptions deaf;
    deaf.fault = Virtual01WOptions::Fault::Unacknowledged;
    device->setOptions(deaf);
    transmit(1, {});
    EXPECT_EQ(t.transmitAcknowledgement(),
              " - the 01W acknowledged 0 of 1 dumps; not acknowledged: Programs");
}

} // namespace
} // namespace quillon

#include "model/combi_with_programs.h"
#include "model/program_parameters.h"

namespace quillon {
namespace {

TEST_F(Transfer, ACombinationTravelsWithItsPrograms) {
    DataModel& m = session->model();
    test::fillModel(m);
    m.currentCombi = initialCombi();
    // 112 in timbre 3's first byte reads as 1 × 100 + 12, bank 1, number 12, which is where its
    // destination starts.
    m.currentCombi[kTimbreOffset + 2 * kTimbreSize] = 112; // timbre 3 plays B:12
    CombiWithPrograms set = CombiWithPrograms::fromModel(m);
    EXPECT_EQ(set.destinations[2].bank, 1);
    EXPECT_EQ(set.destinations[2].number, 12);
    EXPECT_EQ(slotLabel(1, 12, set.programs[2]), "B:12  " + recordName(m.programs[1][12]));
    EXPECT_EQ(slotLabel(0, 7, set.programs[2]).substr(0, 7), "A:07   ");

    const Bytes file = set.fileBytes();
    // The file is 1504 bytes and reads back to the same bytes; a file one byte short is refused.
    ASSERT_EQ(file.size(), 1504u);
    const auto again = CombiWithPrograms::fromFile(file);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->fileBytes(), file);
    EXPECT_FALSE(CombiWithPrograms::fromFile(Bytes(1503, 0)));

    // Destinations run on from number 95: timbres 1 to 5 get A:95 to A:99, and then the count goes
    // on in bank B, so timbre 6 gets B:00 and timbre 8 gets B:02.
    set.setDestinationsFrom(95);
    EXPECT_EQ(set.destinations[0].number, 95);
    EXPECT_EQ(set.destinations[4].bank, 0);
    EXPECT_EQ(set.destinations[5].bank, 1);
    EXPECT_EQ(set.destinations[7].number, 2);

    // Only timbres 1 and 4 are sent: to A:50 and A:51.
    for (auto& d : set.destinations)
        d.send = false;
    set.destinations[0] = {0, 50, true};
    set.destinations[3] = {0, 51, true};
    // Slot 120 is bank 1, number 20, which is read back from combis[1][20] below.
    set.combiSlot = 120;
    int step = 0;
    // Each call sends one step and returns whether more remain; pumping between steps lets the
    // instrument take each step before the next.
    while (session->transfers().sendCombiWithProgramsStep(set, "Travelling", step++))
        session->pumpMidi();
    session->pumpMidi();
    device->withInstrument([&](Virtual01W& v) {
        // The instrument gets each program as it is sent: composed.
        EXPECT_EQ(v.memory().programs[0][50], composeProgram(set.programs[0], recordName(set.programs[0])));
        EXPECT_EQ(v.memory().programs[0][51], composeProgram(set.programs[3], recordName(set.programs[3])));
        const CombiRecord& written = v.memory().combis[1][20];
        EXPECT_EQ(recordName(written), "Travelling");
        EXPECT_EQ(written[kTimbreOffset], 50);
        EXPECT_EQ(written[kTimbreOffset + 3 * kTimbreSize], 51);
        EXPECT_EQ(written[kTimbreOffset + 2 * kTimbreSize], 112); // not sent: still pointing where it did
        return 0;
    });
}

// The instrument changes mode before it takes the combination: the switch and the combination's dump
// and write go out in separate steps, which the window spaces 500 ms apart.
TEST_F(Transfer, TheCombinationGoesOutAStepAfterTheModeSwitch) {
    DataModel& m = session->model();
    test::fillModel(m);
    CombiWithPrograms set = CombiWithPrograms::fromModel(m);
    set.destinations[0] = {0, 40, true};
    std::vector<std::vector<Byte>> codes; // the function codes sent in each step
    // The hook adds byte 4 of each sysex message longer than four bytes to the list of the current
    // step.
    session->midi().setSentHook([&](ByteView message) {
        if (message.size() > 4 && message[0] == 0xF0)
            codes.back().push_back(message[4]);
    });
    for (int step = 0;; ++step) {
        codes.emplace_back();
        const bool more = session->transfers().sendCombiWithProgramsStep(set, "Travelling", step);
        session->pumpMidi();
        if (!more)
            break;
    }
    session->midi().setSentHook({});
    // There are eleven steps in all: the mode change goes alone in step 9, and the combination
    // dump with its write request in step 10.
    ASSERT_EQ(codes.size(), 11u);
    auto sent = [&](std::size_t step, Byte code) {
        return std::find(codes[step].begin(), codes[step].end(), code) != codes[step].end();
    };
    EXPECT_TRUE(sent(9, kModeChange));
    EXPECT_FALSE(sent(9, fn::kCombi));
    EXPECT_FALSE(sent(9, req::kWriteCombi));
    EXPECT_TRUE(sent(10, fn::kCombi));
    EXPECT_TRUE(sent(10, req::kWriteCombi));
    EXPECT_EQ(m.mode, Mode::Combi);
}

// The transfers work from the model, the MIDI output, the instrument link and the edit buffers alone. A write
// sends the composed edit buffer and the write request of its kind, stores the same record, and only then
// tells the part above that follows it (the bank browser) where it went.
class WrittenPlace : public TransfersListener {
public:
    explicit WrittenPlace(const LoopbackBackend& loopback) : m_loopback(loopback) {}
    void placeWritten(int bank, int number) override {
        heard.push_back({bank, number, m_loopback.sent().size()});
    }
    struct Heard {
        int bank, number;
        std::size_t sentBefore; // the messages already on the wire when the notice came
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;

private:
    const LoopbackBackend& m_loopback;
};

// In both modes a write to bank 2, number 7 sends the composed edit buffer as a dump on global
// channel 3, then the write request. It stores the record with its name padded to ten characters,
// moves the shown place to 2, 7, and gives one notice.
TEST(TransfersAlone, AWriteSendsAndStoresTheComposedRecordOfTheModeAndTellsWhereItWent) {
    for (const Mode mode : {Mode::Program, Mode::Combi}) {
        SCOPED_TRACE(static_cast<int>(mode));
        test::SessionParts parts;
        WrittenPlace listener(*parts.loopback);
        parts.transfers.addListener(listener);
        parts.m.mode = mode;
        parts.m.globalChannel = 3;
        ProgramRecord program = initialProgram();
        setRecordName(program, "Written");
        CombiRecord combi = initialCombi();
        setRecordName(combi, "Written");
        parts.editBuffers.loadProgram(program);
        parts.editBuffers.loadCombi(combi);

        parts.transfers.writeToMemory(2, 7);

        const bool isProgram = mode == Mode::Program;
        const Bytes dump = isProgram ? buildProgramDump(parts.editBuffers.composedProgram(), 3)
                                     : buildCombiDump(parts.editBuffers.composedCombi(), 3);
        const Bytes request =
            writeRequest(isProgram ? req::kWriteProgram : req::kWriteCombi, 2, 7, parts.m.globalChannel);
        EXPECT_EQ(parts.loopback->sent(), (std::vector<Bytes>{dump, request}));
        EXPECT_EQ(isProgram ? recordName(parts.m.programs[2][7]) : recordName(parts.m.combis[2][7]),
                  "Written   ");
        EXPECT_EQ(parts.m.shownBank(), 2);
        EXPECT_EQ(parts.m.shownNumber(), 7);
        // A sentBefore of 2 means the dump and the write request were both sent before the notice
        // came.
        EXPECT_EQ(listener.heard, (std::vector<WrittenPlace::Heard>{{2, 7, 2}}));
    }
}

TEST(TransfersAlone, NothingIsWrittenInAModeWithoutItems) {
    test::SessionParts parts;
    WrittenPlace listener(*parts.loopback);
    parts.transfers.addListener(listener);
    parts.m.mode = Mode::DrumKit;
    const DataModel before = parts.m;
    // In drum kit mode writeToMemory sends nothing, leaves the program and combination banks as
    // they were, and gives no notice.
    parts.transfers.writeToMemory(2, 7);
    EXPECT_TRUE(parts.loopback->sent().empty());
    EXPECT_EQ(parts.m.programs, before.programs);
    EXPECT_EQ(parts.m.combis, before.combis);
    EXPECT_TRUE(listener.heard.empty());
}

} // namespace
} // namespace quillon
