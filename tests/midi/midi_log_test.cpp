// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/midi_log.h"

#include <gtest/gtest.h>

#include <regex>

#include "midi/loopback_backend.h"
#include "midi/midi_io.h"
#include "model/dump_codec.h"
#include "model/initial_records.h"

namespace quillon {
namespace {

using Dir = MidiDirection;

// Pieces are joined per port and direction, so the interleaved note becomes the first entry and
// the 39322-byte dump becomes one entry only when its last piece arrives; the 100-byte piece on
// the input stays pending meanwhile.
TEST(MidiLog, JoinsTheChunksOfASysexIntoOneEntryPerPortAndDirection) {
    const Bytes dump = buildProgramBanksDump(initialProgramBank(), initialProgramBank(), 0);
    const ByteView all(dump);
    MidiLog log;
    // The dump is split at 2000 and 22000 bytes, and the three pieces together cover it exactly.
    log.passed(Dir::Out, "A", all.first(2000));
    log.passed(Dir::In, "A", all.first(100)); // another stream's message starts meanwhile
    log.passed(Dir::Out, "A", Bytes{0x90, 60, 100});
    log.passed(Dir::Out, "A", all.subspan(2000, 20000));
    log.passed(Dir::Out, "A", all.subspan(22000));
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].text, "Note on C4, velocity 100, channel 1");
    const MidiLogEntry& joined = log.entries()[1];
    EXPECT_EQ(joined.bytes, dump);
    EXPECT_EQ(joined.length, dump.size());
    EXPECT_EQ(joined.direction, Dir::Out);
    EXPECT_EQ(joined.kind, MessageKind::Sysex);
    EXPECT_EQ(joined.text, "Program banks A and B dump, 39322 bytes");
    // A new message on the input ends the piece that never finished.
    log.passed(Dir::In, "A", shortSysex(0x23, 0));
    ASSERT_EQ(log.entries().size(), 4u);
    EXPECT_EQ(log.entries()[2].text, "SysEx, 100 bytes, unfinished");
    EXPECT_EQ(log.entries()[3].text, "Data received OK");
    EXPECT_EQ(log.portName(log.entries()[3].port), "A");
}

// Past kMaxEntries the oldest entries go first, but sequence numbers keep counting, so after 5
// extra entries the front has sequence 5 and find(4) returns null.
TEST(MidiLog, KeepsTheLastEntriesWithinItsCountAndItsMemory) {
    MidiLog log;
    for (std::size_t i = 0; i < MidiLog::kMaxEntries + 5; ++i)
        log.passed(Dir::In, "A", Bytes{0xB0, 7, static_cast<Byte>(i & 0x7F)});
    EXPECT_EQ(log.entries().size(), MidiLog::kMaxEntries);
    EXPECT_EQ(log.entries().front().sequence, 5u);
    EXPECT_EQ(log.find(4), nullptr);
    EXPECT_EQ(log.find(5), &log.entries().front());

    const Bytes dump = buildProgramBanksDump(initialProgramBank(), initialProgramBank(), 0);
    // 600 large dumps exceed kMaxBytes, so old entries are dropped until the memory count is
    // within the limit, while the newest entry is kept whole.
    for (int i = 0; i < 600; ++i)
        log.passed(Dir::In, "A", dump);
    EXPECT_LE(log.memoryBytes(), MidiLog::kMaxBytes);
    EXPECT_LT(log.entries().size(), 600u);
    EXPECT_EQ(log.entries().back().bytes, dump);
    // nextSequence is one past the last entry's sequence.
    EXPECT_EQ(log.entries().back().sequence + 1, log.nextSequence());
}

// Three pieces of half kMaxMessageBytes, the first starting with 0xF0 and the last ending with
// 0xF7, join into one 1.5 times the limit: the bytes are dropped but the length is still counted.
TEST(MidiLog, AMessageTooLongToKeepKeepsItsLengthOnly) {
    MidiLog log;
    Bytes piece(MidiLog::kMaxMessageBytes / 2, 0x01);
    piece[0] = 0xF0;
    log.passed(Dir::In, "A", piece);
    piece[0] = 0x01;
    log.passed(Dir::In, "A", piece);
    piece.back() = 0xF7;
    log.passed(Dir::In, "A", piece);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.entries()[0].bytes.empty());
    EXPECT_EQ(log.entries()[0].length, 3 * piece.size());
    EXPECT_EQ(log.entries()[0].text,
              "SysEx, " + std::to_string(3 * piece.size()) + " bytes, too long to keep");
    // clear removes the entries and resets the memory count to zero.
    log.clear();
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(log.memoryBytes(), 0u);
}

// The log sees only what passes while it is set as the tap: the SysEx sent before setTap and the
// program change after setTap(nullptr) are absent; a log line reads time with milliseconds,
// direction, port name and text, separated by tabs.
TEST(MidiLog, TheTapOfThePortsSeesWhatGoesOutAndWhatComesIn) {
    auto loopback = std::make_shared<LoopbackBackend>();
    PortCatalog catalog;
    catalog.addBackend(loopback);
    MidiIo midi(catalog);
    midi.openPorts();
    MidiLog log;
    midi.sendSysex(shortSysex(0x10, 0));
    EXPECT_TRUE(log.entries().empty()); // nobody watched
    midi.setTap(&log);
    midi.sendShort(0xC0, 7, 0);
    loopback->incoming()->push(shortSysex(0x23, 0));
    midi.pump();
    midi.setTap(nullptr);
    midi.sendShort(0xC0, 8, 0);
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_TRUE(
        std::regex_match(logLine(log, log.entries()[0]),
                         std::regex(R"(\d\d:\d\d:\d\d\.\d{3}\tOut\tLoopback\tProgram change 7, channel 1)")))
        << logLine(log, log.entries()[0]);
    EXPECT_EQ(log.entries()[1].direction, Dir::In);
    EXPECT_EQ(log.entries()[1].text, "Data received OK");
}

} // namespace
} // namespace quillon
