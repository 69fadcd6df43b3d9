// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "midi/catalogue.h"
#include "model/name_tables.h"
#include "model/program_parameters.h"
#include "support/fixtures.h"
#include "virtual01w/virtual_01w.h"

namespace quillon {
namespace {

using PC = ParameterChange;

// A shown value is stored and sent as the instrument expects. A negative value v is stored as 256
// + v, while a message carries a negative value as its low 7 bits with high byte 0x7F and a
// positive one as low 7 bits plus the higher bits.
TEST(ProgramParameters, SettersStoreAndSendAsTheInstrumentExpects) {
    struct Case {
        const char* what;
        int group, index, shown;
        std::size_t offset;
        Byte stored;
        PC sent;
    };
    // Examples: -12 is stored as 244 and sent as 0x74 0x7F, since 0x74 is 128 - 12; 300 is sent as
    // 0x2C 0x02, since 2 × 128 + 44 = 300. The offsets show oscillator 1's bytes starting at 40
    // and oscillator 2's at 91.
    const Case cases[] = {
        {"pitch EG attack level -1", -1, 12, -1, 23, 255, {0x00, 0x05, 0x02, 0x7F, 0x7F}},
        {"interval -12", -1, 7, -12, 18, 244, {0x00, 0x04, 0x00, 0x74, 0x7F}},
        {"detune -50", -1, 8, -50, 19, 206, {0x00, 0x04, 0x03, 0x4E, 0x7F}},
        {"VDF keyboard-track key 127 (OSC 1)", 0, 12, 127, 51, 127, {0x02, 0x01, 0x04, 0x7F, 0x00}},
        {"VDA EG sustain (OSC 2)", 1, 37, 60, 91 + 36, 60, {0x05, 0x05, 0x05, 60, 0}},
        {"pitch MG frequency (OSC 2)", 1, 3, 20, 93, 20, {0x06, 0x04, 0x03, 20, 0}},
        {"emphasis velocity -99 (OSC 1)", 0, 56, -99, 88, 157, {0x01, 0x01, 0x05, 0x1D, 0x7F}},
        {"pan (OSC 2)", 1, 59, 10, 91 + 50, 10, {0x00, 0x03, 0x07, 10, 0}},
        {"octave -2 (OSC 1)", 0, 101, -2, 14, 254, {0x00, 0x02, 0x04, 0x7E, 0x7F}},
        {"multisound 300 (OSC 1)", 0, 100, 300, 13, 16, {0x00, 0x02, 0x00, 0x2C, 0x02}},
        {"wave shaping table 5 (OSC 1)", 0, 61, 5, 82, 5, {0x01, 0x04, 0x00, 0x05, 0x00}},
    };
    for (const Case& c : cases) {
        ProgramRecord p = initialProgram();
        // The setter returns the messages to send, and the loop expects exactly one message per
        // case.
        const auto sent = setProgramParameter(p, c.group, c.index, c.shown);
        EXPECT_EQ(p[c.offset], c.stored) << c.what;
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(sent[0], c.sent) << c.what;
        EXPECT_EQ(shownValue(p, c.group, c.index), c.shown) << c.what;
    }
}

// Foreign or damaged records hold bytes outside a parameter's range; whatever the byte, the message that
// carries it has 7-bit value bytes (undo and redo send such bytes back as they were).
TEST(ProgramParameters, EveryStoredByteIsSentAsSevenBitValues) {
    // Every byte from the end of the name to the effects offset is tried with all 256 values.
    for (std::size_t offset = kNameSize; offset < kProgramEffectsOffset; ++offset)
        for (int value = 0; value < 256; ++value) {
            ProgramRecord p = initialProgram();
            p[10] = 1; // DOUBLE: both oscillators answer
            // setProgramByte stores the raw byte and returns the messages for the fields it
            // touches. Every such message must keep low and high below 0x80.
            for (const ParameterChange& c : setProgramByte(p, offset, static_cast<Byte>(value))) {
                EXPECT_LT(c.low, 0x80) << offset << " " << value;
                EXPECT_LT(c.high, 0x80) << offset << " " << value;
            }
        }
}

// Where a byte starts to read as negative depends on the parameter: at offset 18, 244 reads as
// -12, while the octave byte at 14 already reads 2 as 2 - 256 = -254.
TEST(ProgramParameters, SignedBytesReadBackFromTheirThreshold) {
    ProgramRecord p = initialProgram();
    p[18] = 12;
    EXPECT_EQ(shownValue(p, -1, 7), 12);
    p[18] = 244;
    EXPECT_EQ(shownValue(p, -1, 7), -12);
    p[19] = 50;
    EXPECT_EQ(shownValue(p, -1, 8), 50);
    p[14] = 1;
    EXPECT_EQ(shownValue(p, 0, 101), 1);
    p[14] = 2;
    EXPECT_EQ(shownValue(p, 0, 101), 2 - 256); // 2 and up are negative
}

// A byte holding several fields sends one message for each field whose value differs from the one
// already stored, and nothing for the others.
TEST(ProgramParameters, PackedBytesSendOnlyTheFieldsThatChanged) {
    ProgramRecord p = initialProgram();
    // In byte 11, going from 2 to 3 changes only bit 0. This shows bit 1 as hold and bit 0 as
    // assign.
    EXPECT_EQ(setProgramByte(p, 11, 2), (std::vector<PC>{{0x00, 0x01, 0x04, 1, 0}})); // hold alone
    EXPECT_EQ(setProgramByte(p, 11, 3), (std::vector<PC>{{0x00, 0x01, 0x00, 1, 0}})); // then assign
    // VDF MG: waveform 3, oscillator BOTH, key sync on at once: three messages in field order.
    EXPECT_EQ(
        setProgramByte(p, 29, 3 + 32 * 3 + 128),
        (std::vector<PC>{{0x07, 0x03, 0x00, 3, 0}, {0x07, 0x04, 0x00, 3, 0}, {0x07, 0x04, 0x07, 1, 0}}));
    // A waveform field above 4 is shown and sent as 4.
    EXPECT_EQ(setProgramByte(p, 41, 6), (std::vector<PC>{{0x06, 0x02, 0x00, 4, 0}}));
    // Keyboard-track modes of OSC 2: VDA only.
    EXPECT_EQ(setProgramByte(p, 91 + 49, 16 * 2), (std::vector<PC>{{0x05, 0x02, 0x06, 2, 0}}));
    // Writing the same byte again changes no field, so no message is sent.
    EXPECT_TRUE(setProgramByte(p, 91 + 49, 16 * 2).empty());
}

// Byte 78 holds stage switches. In these values the low nibble marks a stage as on and the high
// nibble marks it as minus: 0b0100'0101 gives A on and plus (1), the next stage off (0), and S on
// with bit 6 set (2).
TEST(ProgramParameters, StageSwitches) {
    ProgramRecord p = initialProgram();
    // OSC 1 VDF keyboard-EG row: stage A plus, stage S minus.
    setProgramByte(p, 78, 0b0100'0101);
    EXPECT_EQ(shownValue(p, 0, 39), 1);
    EXPECT_EQ(shownValue(p, 0, 40), 0);
    EXPECT_EQ(shownValue(p, 0, 41), 2);
    // Stage A from plus to minus: one message, 00 for minus.
    EXPECT_EQ(setProgramParameter(p, 0, 39, 2), (std::vector<PC>{{0x02, 0x04, 0x04, 0x00, 0x00}}));
    // Switching A to minus sets bit 4: 69 + 16 = 85.
    EXPECT_EQ(p[78], 0b0101'0101);
    EXPECT_EQ(setProgramParameter(p, 1, 54, 1), (std::vector<PC>{{0x05, 0x03, 0x07, 0x02, 0x00}}));
}

// Indexes 60 and 61 both write byte 82. Index 60 set to 1 stores 255 and sends 7F 7F, and once
// index 61 stores table 5 there, index 60 reads 0.
TEST(ProgramParameters, WaveShapingOnAndOff) {
    ProgramRecord p = initialProgram();
    EXPECT_EQ(setProgramParameter(p, 0, 60, 1), (std::vector<PC>{{0x01, 0x04, 0x00, 0x7F, 0x7F}}));
    EXPECT_EQ(p[82], 255);
    EXPECT_EQ(setProgramParameter(p, 0, 61, 5), (std::vector<PC>{{0x01, 0x04, 0x00, 0x05, 0x00}}));
    EXPECT_EQ(shownValue(p, 0, 60), 0);
}

// Notes read as in a combination's key zone (60 is C4), octaves in organ feet, and a card's multisound 0 is
// a card multisound like any other.
TEST(ProgramParameters, ShownTextOfNotesOctavesAndCardMultisounds) {
    const NameTables plain = buildNameTables(false, {}, {});
    // The Pro option with two card names; no card drums.
    const NameTables named = buildNameTables(true, {"CardPiano", "CardBass"}, {});
    struct Case {
        int group, index, shown;
        std::string text;
    };
    const Case cases[] = {
        {0, 12, 60, "C4"}, {1, 27, 0, "C-1"}, {0, 27, 127, "G9"}, {0, 101, 0, "8'"}, {1, 101, -2, "32'"}};
    for (const Case& c : cases) {
        ProgramRecord p = initialProgram();
        setProgramParameter(p, c.group, c.index, c.shown);
        EXPECT_EQ(shownText(p, c.group, c.index, plain), c.text) << c.index << " " << c.shown;
    }
    struct Multisound {
        int group;
        Byte number, source;
        const NameTables& tables;
        std::string text;
    };
    const Multisound multisounds[] = {
        {0, 254, 0, plain, " 254  Sine"},
        {1, 0, 16, plain, " C0"},
        {1, 1, 16, plain, " C1"},
        {0, 0, 16, named, " C00  CardPiano"},
        {0, 1, 16, named, " C01  CardBass"},
        {0, 255, 0, named, " 255  A.Piano2"}, // the Pro's extra internal multisound is not the card's first
    };
    for (const Multisound& m : multisounds) {
        ProgramRecord p = initialProgram();
        // The multisound number is at 12 or 15 and its source at 13 or 16, for oscillator 1 and 2.
        // Source 16 is the card in these cases.
        p[m.group == 0 ? 12 : 15] = m.number;
        p[m.group == 0 ? 13 : 16] = m.source;
        // Without card names a card multisound shows only C and its bare number; with names it
        // shows two digits and the name.
        EXPECT_EQ(shownText(p, m.group, 100, m.tables), m.text) << int(m.number) << " " << int(m.source);
    }
}

TEST(ProgramParameters, ComposeGivesBackTheRecordWithItsThreeNormalisations) {
    ProgramRecord p = test::sampleProgram(3);
    const ProgramRecord original = p;
    // The untouched sample composes back with index 100 unchanged.
    EXPECT_EQ(composeProgram(p, recordName(p))[100], original[100]);
    p[10] = 2;  // DRUMS
    p[12] = 7;  // capped at 1
    p[16] = 40; // a card source above 16 becomes 16
    p[142] = 9; // not used
    p[13] = 3;
    const ProgramRecord composed = composeProgram(p, recordName(p));
    // The four skipped offsets are the ones compose may normalise; every other byte must come back
    // as it was.
    for (std::size_t i = 0; i < kProgramSize; ++i) {
        if (i == 12 || i == 16 || i == 142 || i == kProgramEffectsOffset + 8)
            continue;
        EXPECT_EQ(composed[i], p[i]) << i;
    }
    EXPECT_EQ(composed[12], 1);
    EXPECT_EQ(composed[16], 16);
    EXPECT_EQ(composed[142], 0);
    // Bits 4 and 5 of the effects byte at offset 8 are held to at most 2.
    EXPECT_LE((composed[kProgramEffectsOffset + 8] >> 4) & 3, 2);
    // The name is cut to its ten bytes: "Renamed Program" becomes "Renamed Pr".
    EXPECT_EQ(recordName(composeProgram(p, "Renamed Program")), "Renamed Pr");
}

TEST(ProgramParameters, EveryParameterSentIsAppliedBackByTheInstrument) {
    Virtual01W instrument(0);
    // The editor's copy starts from the instrument's own edit program, so both start from the same
    // bytes.
    instrument.receive(modeChangeMessage(InstrumentMode::ProgramEdit, 0));
    ProgramRecord edited = instrument.memory().editProgram;
    struct Edit {
        int group, index, shown;
    };
    const Edit edits[] = {{-1, 0, 1},  {-1, 2, 1},  {-1, 7, -5},  {-1, 12, -40}, {-1, 19, 2},
                          {-1, 20, 1}, {0, 0, -30}, {0, 1, 3},    {0, 12, 100},  {0, 41, 2},
                          {1, 47, 1},  {0, 57, 3},  {1, 58, 1},   {0, 59, 12},   {1, 60, 1},
                          {0, 61, 33}, {1, 100, 5}, {0, 101, -1}, {1, 65, -9},   {0, 26, 77}};
    for (const Edit& e : edits)
        for (const PC& c : setProgramParameter(edited, e.group, e.index, e.shown))
            instrument.receive(
                parameterChange(c.a1, c.a2, c.a3, c.high == 0x7F ? c.low - 128 : c.low | (c.high << 7), 0));
    // After all the messages, the instrument's edit program must show every edited value.
    for (const Edit& e : edits)
        EXPECT_EQ(shownValue(instrument.memory().editProgram, e.group, e.index), e.shown)
            << e.group << "/" << e.index;
}

TEST(ProgramParameters, UnknownIndexesDoNotExist) {
    // Indexes with no parameter give an empty result.
    EXPECT_FALSE(programParameter(-1, 4));
    EXPECT_FALSE(programParameter(0, 70));
    // The multisound maximum of 256 leaves room for the Pro's extra internal multisound.
    EXPECT_EQ(programParameter(0, 100)->maximum, 256);
    EXPECT_EQ(programParameter(1, 1)->maximum, 5);
    ProgramRecord p = initialProgram();
    // Setting an unknown index sends nothing and leaves the record as it was.
    EXPECT_TRUE(setProgramParameter(p, -1, 4, 3).empty());
    EXPECT_EQ(p, initialProgram());
}

} // namespace
} // namespace quillon

#include "model/program_editor_rules.h"

namespace quillon {
namespace {

TEST(ProgramEditing, OscillatorCopyAndItsClipboardText) {
    ProgramRecord p = test::sampleProgram(4);
    const ProgramRecord before = p;
    const OscillatorCopy copy = copyOscillator(p, 0);
    const std::string text = oscillatorClipboardText(copy);
    // 141 = 3 + 46 × 3: the "OSC" tag, then 46 copied bytes in three characters each.
    ASSERT_EQ(text.size(), 141u);
    EXPECT_EQ(text.substr(0, 3), "OSC");
    OscillatorCopy small{};
    small[0] = 5;
    small[1] = 127;
    // Each value is written left-aligned in three characters, so 5 becomes "5  ", followed by
    // "127".
    EXPECT_EQ(oscillatorClipboardText(small).substr(3, 6), "5  127");
    const auto parsed = parseOscillatorClipboard(text);
    ASSERT_TRUE(parsed);
    pasteOscillator(p, 1, *parsed);
    // Pasting into oscillator 2 writes the 46 bytes at 91 to 136, which now equal oscillator 1's
    // bytes at 40 to 85.
    EXPECT_TRUE(std::equal(p.begin() + 91, p.begin() + 137, p.begin() + 40));
    EXPECT_TRUE(
        std::equal(p.begin() + 137, p.begin() + 142, before.begin() + 137)); // its last five bytes stay
    // Text one character short, or with another tag, is not accepted.
    EXPECT_FALSE(parseOscillatorClipboard(text.substr(0, 140)));
    EXPECT_FALSE(parseOscillatorClipboard("EFX" + text.substr(3)));
}

TEST(ProgramEditing, StageClicksCycleAndPackAsTheInstrumentExpects) {
    // A click moves a stage from off to plus, then minus, then back to off.
    EXPECT_EQ(nextStage(0), 1);
    EXPECT_EQ(nextStage(1), 2);
    EXPECT_EQ(nextStage(2), 0);
    ProgramRecord p = initialProgram();
    setProgramParameter(p, 0, 39, 1); // A "+"
    setProgramParameter(p, 0, 41, 2); // S "-"
    EXPECT_EQ(p[78], 69);             // 1 + 4 + 64
}

TEST(ProgramEditing, EnvelopeHandlesDragWithinTheirRanges) {
    ProgramRecord p = initialProgram();
    EnvelopeGraph vdf = envelopeGraph(EnvelopeKind::Filter, 0, p);
    // Dragging handle 0 sets values[0] from x and values[1] from y. Here x = 200 is capped at 99.
    dragHandle(vdf, 0, 200, 50);
    EXPECT_EQ(vdf.values[0], 99);
    EXPECT_EQ(vdf.values[1], 50);
    // A time dragged below the left edge stops at 0, and y = -10 above the top caps the level at
    // 99.
    dragHandle(vdf, 0, 2, -10);
    EXPECT_EQ(vdf.values[0], 0);
    EXPECT_EQ(vdf.values[1], 99);
    // Handle 2 drives values[5], and y = 300 stops its level at -99.
    dragHandle(vdf, 2, 0, 300);
    EXPECT_EQ(vdf.values[5], -99);

    EnvelopeGraph vda = envelopeGraph(EnvelopeKind::Amplifier, 1, p);
    // Values 2 and 3 belong to handle 1.
    dragHandle(vda, 1, 50, 150);
    EXPECT_EQ(vda.values[3], 0); // the bottom of the amplifier graph is 0
    EXPECT_EQ(handleParameters(EnvelopeKind::Amplifier, 3), std::vector<int>{38});

    EnvelopeGraph peg = envelopeGraph(EnvelopeKind::Pitch, 0, p);
    const double left = envelopeHandles(peg)[0].left;
    // On the pitch envelope, y = 46 gives a level of 54 here, and x is ignored.
    dragHandle(peg, 0, 300, 46);
    EXPECT_EQ(peg.values[0], 54);
    EXPECT_EQ(envelopeHandles(peg)[0].left, left); // handle 0 moves only up and down
    EXPECT_EQ(handleParameters(EnvelopeKind::Pitch, 0), std::vector<int>{10});
    // A point a few pixels inside a handle finds it; a point far from every handle finds none.
    EXPECT_EQ(handleAt(peg, left + 3, envelopeHandles(peg)[0].top + 3), 0);
    EXPECT_FALSE(handleAt(peg, 480, 5));
}

TEST(ProgramEditing, ThumbnailsFollowTheValues) {
    ProgramRecord p = initialProgram();
    setProgramParameter(p, -1, 10, 20);  // SL
    setProgramParameter(p, -1, 11, 30);  // AT
    setProgramParameter(p, -1, 12, -40); // AL
    const auto lines = pitchEnvelopeThumbnail(p);
    // The pitch thumbnail has five line segments, and the last one ends at x = 500.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].y1, 80);
    EXPECT_EQ(lines[0].x2, 30);
    EXPECT_EQ(lines[0].y2, 140);
    EXPECT_EQ(lines[4].x2, 500);
    EXPECT_EQ(vdfThumbnail(p, 0).size(), 6u);
    EXPECT_EQ(vdaThumbnail(p, 1).size(), 5u);
}

} // namespace
} // namespace quillon
