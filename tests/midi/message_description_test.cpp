// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/message_description.h"

#include <gtest/gtest.h>

#include "midi/device_inquiry.h"
#include "model/drum_kit.h"
#include "model/dump_codec.h"
#include "model/effect_parameters.h"
#include "model/initial_records.h"
#include "model/program_parameters.h"

namespace quillon {
namespace {

// Rebuilds the message a ParameterChange goes out as: the other three fields pass through in order
// and the value is joined from two 7-bit halves as low | high << 7, so low 3 and high 1 give 131.
Bytes asSent(const ParameterChange& c) {
    return parameterChange(c.a1, c.a2, c.a3, c.low | (c.high << 7), 0);
}

// The change a program edit sends, framed as it goes out.
Bytes programEdit(int group, int index, int shown) {
    // Each edit starts from a fresh initial program, so a row's text never depends on an edit made
    // by an earlier row; only the first change produced is framed, and an edit that yields no
    // change gives empty bytes.
    ProgramRecord p = initialProgram();
    const auto changes = setProgramParameter(p, group, index, shown);
    return changes.empty() ? Bytes{} : asSent(changes.front());
}

// A whole program dump of an initial program under the given name, so rows can check that the name
// is read out of the dump.
Bytes programNamed(const char* name) {
    ProgramRecord p = initialProgram();
    setRecordName(p, name);
    return buildProgramDump(p, 0);
}

// One describer takes the rows in order, as a monitor does: bank selects, program changes and mode changes
// give the rows after them their meaning.
TEST(MessageDescriber, SaysWhatEachMessageIs) {
    // Dropping one byte from the middle keeps the closing byte, so the message is complete but one
    // byte short (202 against 203) and is reported as a wrong-length dump rather than as
    // unfinished SysEx.
    Bytes shortProgram = programNamed("Short");
    shortProgram.erase(shortProgram.begin() + 10);
    // Dropping the last byte instead removes the end of the SysEx, so this one is described as
    // unfinished.
    Bytes unfinished = programNamed("Cut");
    unfinished.pop_back();
    // Each row pairs a message with its expected text; the order matters because the describer
    // keeps state between rows.
    const struct {
        Bytes message;
        const char* text;
    } rows[] = {
        {{0x90, 60, 100}, "Note on C4, velocity 100, channel 1"},
        {{0x90, 61, 0}, "Note off C#4 (note on, velocity 0), channel 1"},
        {{0x8F, 0, 64}, "Note off C-1, velocity 64, channel 16"},
        {{0xB0, 7, 100}, "Control change 7 (Volume) = 100, channel 1"},
        {{0xB3, 90, 1}, "Control change 90 = 1, channel 4"},
        {{0xE1, 0x00, 0x40}, "Pitch bend 0, channel 2"},
        {{0xE0, 0x7F, 0x7F}, "Pitch bend +8191, channel 1"},
        {{0xD0, 12}, "Channel pressure 12, channel 1"},
        {{0xFA}, "Start"},
        {kDeviceInquiry, "Device inquiry"},
        {{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0x2B, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x02, 0xF7},
         "Device inquiry reply: Korg 01W, channel 1"},
        {{0xF0, 0x7E, 0x04, 0x06, 0x02, 0x43, 0x00, 0x41, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0xF7},
         "Device inquiry reply: Yamaha (43h), channel 5"},
        {{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7},
         "SysEx, 11 bytes, manufacturer Roland (41h)"},
        {{0xF0, 0x00, 0x20, 0x29, 0x01, 0xF7}, "SysEx, 6 bytes, manufacturer 00 20 29h"},
        {dumpRequest(req::kGlobal, 0), "Global data request"},
        {shortSysex(req::kCurrentProgram, 0), "Current program request"},
        {writeRequest(req::kWriteProgram, 1, 7, 0), "Program write request B07"},
        {shortSysex(ack::kDataReceived, 0), "Data received OK"},
        {shortSysex(0x5F, 0), "01W message 5Fh, 6 bytes"},
        // Before any program change the slot of the edit buffer is unknown.
        {programNamed("Fat Bass"), "Program dump 'Fat Bass', 203 bytes"},
        {{0xB0, 0x20, 0x00}, "Control change 32 (Bank select LSB) = 0, channel 1"},
        {{0xC0, 7}, "Program change 7, channel 1"},
        {programNamed("Choir A07"), "Program dump A07 'Choir A07', 203 bytes"},
        {shortProgram, "Program dump of 202 bytes, not the 203 it takes"},
        {unfinished, "SysEx, 202 bytes, unfinished"},
        {buildProgramBanksDump(initialProgramBank(), initialProgramBank(), 0),
         "Program banks A and B dump, 39322 bytes"},
        {buildGlobalDump(defaultGlobalBlock(), 0), "Global data dump, 31 bytes"},
        {parameterChange(0x02, 0x00, 0x00, 87, 0), "Parameter change VDF 1 Cutoff = 87"},
        {programEdit(-1, 8, -5), "Parameter change Detune = -5"},
        {programEdit(1, 59, 5), "Parameter change OSC 2 Pan = CNT"},
        {programEdit(0, 36, 40), "Parameter change VDA 1 EG Slope Time = 40"},
        {asSent(effectParameterChange(3, 0, 5)), "Parameter change Effect 2 Type = 5"},
        {asSent(effectParameterChange(1, 2, -3)), "Parameter change Effect 1 Parameter 3 = -3"},
        {drumParameterMessage(1, 12, 4, -5, 0), "Drum parameter change kit A2 drum 12 Level = -5"},
        // In combination modes the same addresses name a timbre's fields.
        {modeChangeMessage(InstrumentMode::CombiEdit, 0), "Mode change: Combination edit"},
        {parameterChange(0x00, 0x05, 2, 100, 0), "Parameter change Timbre 3 Volume = 100"},
        {parameterChange(0x01, 0x03, 0, -12, 0), "Parameter change Timbre 1 Transpose = -12"},
        {parameterChange(0x02, 0x04, 7, 72, 0), "Parameter change Timbre 8 Key Top = C5"},
        {parameterChange(0x00, 0x02, 1, 2, 0), "Parameter change Timbre 2 Mode = EXT"},
        {parameterChange(0x06, 0x06, 1, 2, 0), "Parameter change 06 06 01 = 2"},
        {{0xB0, 0x20, 0x01}, "Control change 32 (Bank select LSB) = 1, channel 1"},
        {{0xC0, 42}, "Program change 42, channel 1"},
        {buildCombiDump(initialCombi(), 0), "Combination dump B42 '', 153 bytes"},
        {{0xF0, 0x42, 0x30, 0x2B, 0x47, 0x00, 0x02, 0xF7}, "Card drum names, 2 names, 8 bytes"},
        {{0x12, 0x34}, "Data without a status byte, 2 bytes"},
    };
    // One describer for all rows: bank select LSB 0 then program change 7 make the next program
    // dump A07, and LSB 1 then 42 make the combination dump B42; after the mode change to
    // combination edit, the same parameter addresses are read as timbre fields.
    MessageDescriber describer;
    // The expected text is streamed into the failure message so a failing row can be found in the
    // table.
    for (const auto& row : rows)
        EXPECT_EQ(describer.describe(row.message), row.text) << row.text;
}

// The global request fixes the instrument's channel, so only the program change on channel 3
// (0xC2, program 5) sets the slot and the dump reads A05; program 9 on channel 1 leaves it alone.
TEST(MessageDescriber, ProgramChangesOnAnotherChannelThanTheInstrumentsLeaveTheSlotAlone) {
    MessageDescriber describer;
    describer.describe(dumpRequest(req::kGlobal, 2)); // the instrument listens on channel 3
    describer.describe(Bytes{0xC2, 5});
    describer.describe(Bytes{0xC0, 9}); // a keyboard controller on channel 1
    EXPECT_EQ(describer.describe(programNamed("Pad")), "Program dump A05 'Pad', 203 bytes");
}

TEST(MessageKind, SortsMessagesAsTheMonitorFiltersThem) {
    EXPECT_EQ(messageKind(kDeviceInquiry), MessageKind::Sysex);
    // A piece that ends in 0xF7 without starting with 0xF0 still counts as SysEx, so the later
    // chunks of a long dump are filtered with the message they close.
    EXPECT_EQ(messageKind(Bytes{0x12, 0x34, 0xF7}), MessageKind::Sysex);
    EXPECT_EQ(messageKind(Bytes{0x95, 60, 1}), MessageKind::Note);
    // Polyphonic key pressure (0xA0) is sorted with the notes.
    EXPECT_EQ(messageKind(Bytes{0xA0, 60, 1}), MessageKind::Note);
    EXPECT_EQ(messageKind(Bytes{0xB0, 1, 1}), MessageKind::Controller);
    // Pitch bend (0xE0) is sorted with the controllers.
    EXPECT_EQ(messageKind(Bytes{0xE0, 0, 64}), MessageKind::Controller);
    // Program change and system real-time bytes such as clock fall to Other.
    EXPECT_EQ(messageKind(Bytes{0xC0, 1}), MessageKind::Other);
    EXPECT_EQ(messageKind(Bytes{0xF8}), MessageKind::Other);
}

} // namespace
} // namespace quillon
