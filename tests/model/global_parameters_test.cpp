// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/dump_codec.h"
#include "model/global_parameters.h"
#include "model/initial_records.h"

namespace quillon {
namespace {

using namespace global_offset;

TEST(GlobalParameters, NegativeValuesAreWrittenAs256PlusValueAndShownWithTheirFrequency) {
    struct Case {
        std::size_t offset;
        int value;
        Byte stored;
    };
    for (const Case c : {Case{kMasterTune, -1, 255}, Case{kMasterTune, 50, 50}, Case{kMasterTune, -50, 206},
                         Case{kTranspose, -12, 244}, Case{kTranspose, 12, 12}, Case{kUserScale + 4, -50, 206},
                         Case{kMasterTune, 80, 50}, Case{kTranspose, -30, 244}}) {
        GlobalBlock g{};
        setGlobalValue(g, c.offset, c.value);
        EXPECT_EQ(g[c.offset], c.stored) << c.offset << " " << c.value;
        EXPECT_EQ(globalValue(g, c.offset), std::clamp(c.value, -globalParameters()[c.offset].maximum,
                                                       globalParameters()[c.offset].maximum));
    }
    GlobalBlock g{};
    setGlobalValue(g, kMasterTune, -1);
    EXPECT_EQ(masterTuneFrequency(globalValue(g, kMasterTune)), "439.75");
    EXPECT_EQ(masterTuneFrequency(50), "452.89");
    EXPECT_EQ(masterTuneFrequency(-50), "427.47");
    EXPECT_EQ(masterTuneFrequency(0), "440.00");
    EXPECT_EQ(masterTuneFrequency(300), "452.89");
}

// Both stored forms of a negative value read back; nothing shown ever leaves the range.
TEST(GlobalParameters, BothStoredFormsReadBackAndNothingLeavesTheRange) {
    struct Case {
        Byte stored;
        int limit;
        int shown;
    };
    for (const Case c : {Case{0, 50, 0}, Case{50, 50, 50}, Case{78, 50, -50}, Case{127, 50, -1},
                         Case{206, 50, -50}, Case{255, 50, -1}, Case{51, 50, 50}, Case{77, 50, 50},
                         Case{128, 50, -50}, Case{205, 50, -50}, Case{12, 12, 12}, Case{116, 12, -12},
                         Case{244, 12, -12}, Case{255, 12, -1}, Case{13, 12, 12}, Case{200, 12, -12}})
        EXPECT_EQ(readGlobalSigned(c.stored, c.limit), c.shown) << int(c.stored) << " " << c.limit;
    for (int b = 0; b < 256; ++b) {
        GlobalBlock g;
        g.fill(static_cast<Byte>(b));
        for (const GlobalParameter& p : globalParameters()) {
            const int v = globalValue(g, p.offset);
            EXPECT_GE(v, p.minimum) << p.name << " " << b;
            EXPECT_LE(v, p.maximum) << p.name << " " << b;
            EXPECT_FALSE(globalValueText(g, p.offset).empty());
        }
    }
}

// The initial block holds its user-scale notes E and B as 206: they are -50, not +78.
TEST(GlobalParameters, TheInitialBlockShowsMinus50ForItsUserScaleNotesEAndB) {
    const GlobalBlock g = defaultGlobalBlock();
    EXPECT_EQ(globalValue(g, kUserScale + 4), -50);
    EXPECT_EQ(globalValue(g, kUserScale + 11), -50);
    EXPECT_EQ(globalValueText(g, kVelocityCurve), "5");
    EXPECT_EQ(globalValueText(g, kAfterTouchCurve), "1");
    EXPECT_EQ(globalValueText(g, kDamperPolarity), "DOWN");
    GlobalBlock up = g;
    up[kDamperPolarity] = 3;
    EXPECT_EQ(globalValueText(up, kDamperPolarity), "UP");
    up[kScaleType] = 3;
    EXPECT_EQ(globalValueText(up, kScaleType), "Pure Minor");
}

TEST(GlobalParameters, AGlobalFileIsOnlyAGlobalDump) {
    GlobalBlock g{};
    for (std::size_t i = 0; i < kGlobalSize; ++i)
        g[i] = static_cast<Byte>(i * 12 + 1);
    const Bytes file = buildGlobalDump(g, 5);
    ASSERT_EQ(file.size(), 31u);
    // Bytes 7 to 18 (85 and up) are negative user-scale notes in the older v + 128 form.
    GlobalBlock inInstrumentForm = g;
    toInstrumentForm(inInstrumentForm);
    ASSERT_NE(inInstrumentForm, g);
    g = inInstrumentForm;
    EXPECT_EQ(globalFromFile(file), g);

    Bytes otherChannel = file;
    otherChannel[2] = 0x3F;
    EXPECT_EQ(globalFromFile(otherChannel), g);

    // A file of the same length that says something else: another function, a text file, a cut one.
    for (const Byte function : {Byte{0x50}, Byte{0x21}, Byte{0x23}, Byte{0x45}, Byte{0x47}, Byte{0x48}}) {
        Bytes other = file;
        other[4] = function;
        EXPECT_FALSE(globalFromFile(other)) << int(function);
    }
    Bytes text(31, 'P');
    EXPECT_FALSE(globalFromFile(text));
    Bytes notKorg = file;
    notKorg[1] = 0x41;
    EXPECT_FALSE(globalFromFile(notKorg));
    EXPECT_FALSE(globalFromFile(ByteView(file).first(30)));
    Bytes longer = file;
    longer.push_back(0xF7);
    EXPECT_FALSE(globalFromFile(longer));
}

// A global dump sent by a real 01W: master tune -50 as CEh, transpose 0, damper UP, the pedals Program Up
// and Program dn, the user scale +1..+12, velocity curve 5 and after-touch curve 8.
const Bytes kRealGlobalDump{0xF0, 0x42, 0x30, 0x2B, 0x51, 0x00, 0x01, 0x4E, 0x00, 0x01, 0x01,
                            0x02, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                            0x00, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x04, 0x07, 0xF7};

TEST(GlobalParameters, ARealInstrumentsDumpReadsAndIsBuiltAgainByteForByte) {
    const auto g = globalFromFile(kRealGlobalDump);
    ASSERT_TRUE(g);
    EXPECT_EQ((*g)[kMasterTune], 0xCE);
    EXPECT_EQ(globalValueText(*g, kMasterTune), "-50");
    EXPECT_EQ(globalValueText(*g, kTranspose), "0");
    EXPECT_EQ(globalValueText(*g, kDamperPolarity), "UP");
    EXPECT_EQ(globalValueText(*g, kAssignPedal1), "Program Up");
    EXPECT_EQ(globalValueText(*g, kAssignPedal2), "Program dn");
    for (int note = 0; note < 12; ++note)
        EXPECT_EQ(globalValue(*g, kUserScale + note), note + 1);
    EXPECT_EQ(globalValueText(*g, kVelocityCurve), "5");
    EXPECT_EQ(globalValueText(*g, kAfterTouchCurve), "8");
    EXPECT_EQ(buildGlobalDump(*g, 0), kRealGlobalDump);

    // Set again from the control, the same value is stored in the same form.
    GlobalBlock edited = *g;
    setGlobalValue(edited, kMasterTune, 0);
    setGlobalValue(edited, kMasterTune, -50);
    EXPECT_EQ(edited, *g);
}

// Files written before the editor knew the instrument's form hold v + 128: they read as the same values
// and are written back in the instrument's form, while bytes in neither form are left alone.
TEST(GlobalParameters, TheOlderFormIsReadAndWrittenInTheInstrumentsForm) {
    GlobalBlock older = defaultGlobalBlock();
    older[kMasterTune] = 78;    // -50
    older[kTranspose] = 116;    // -12
    older[kUserScale] = 127;    // -1
    older[kUserScale + 1] = 60; // neither form
    older[kScaleKey] = 100;     // not signed: never touched
    GlobalBlock block = older;
    toInstrumentForm(block);
    EXPECT_EQ(block[kMasterTune], 206);
    EXPECT_EQ(block[kTranspose], 244);
    EXPECT_EQ(block[kUserScale], 255);
    EXPECT_EQ(block[kUserScale + 1], 60);
    EXPECT_EQ(block[kScaleKey], 100);
    for (const GlobalParameter& p : globalParameters())
        EXPECT_EQ(globalValue(block, p.offset), globalValue(older, p.offset)) << p.name;

    // Every writer sends the instrument's form, even of a block that was never brought into it.
    EXPECT_EQ(buildGlobalDump(older, 0), buildGlobalDump(block, 0));
    EXPECT_EQ(decodeGlobal(buildGlobalDump(older, 0)), block);
}

TEST(GlobalParameters, ABlockOfBlanksIsNothingReceivedYet) {
    GlobalBlock blank;
    blank.fill(' ');
    EXPECT_TRUE(isBlankGlobal(blank));
    blank[20] = 0;
    EXPECT_FALSE(isBlankGlobal(blank));
    EXPECT_FALSE(isBlankGlobal(defaultGlobalBlock()));
}

} // namespace
} // namespace quillon
