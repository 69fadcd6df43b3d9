#include <gtest/gtest.h>

#include "model/dump_codec.h"
#include "model/global_parameters.h"
#include "model/initial_records.h"

namespace quillon {
namespace {

using namespace global_offset;

TEST(GlobalParameters, NegativeValuesAreWrittenAsValuePlus128AndShownWithTheirFrequency) {
    struct Case {
        std::size_t offset;
        int value;
        Byte stored;
    };
    for (const Case c : {Case{kMasterTune, -1, 127}, Case{kMasterTune, 50, 50}, Case{kMasterTune, -50, 78},
                         Case{kTranspose, -12, 116}, Case{kTranspose, 12, 12}, Case{kUserScale + 4, -50, 78},
                         Case{kMasterTune, 80, 50}, Case{kTranspose, -30, 116}}) {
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
