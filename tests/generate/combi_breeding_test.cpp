// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/combi_breeding.h"

#include <gtest/gtest.h>

#include <set>

#include "model/initial_records.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

// Builds a list of `count` distinct sample combinations, numbered from 0, to serve as the Mommy
// list.
std::vector<CombiRecord> combiMommiesOf(std::size_t count) {
    std::vector<CombiRecord> list;
    for (std::size_t i = 0; i < count; ++i)
        list.push_back(test::sampleCombi(static_cast<int>(i)));
    return list;
}

// Only timbre 1 and only its transpose group are randomised, so every offspring must equal the
// chosen mother except at byte 42, which is the transpose of timbre 1 (40 + 11 * 0 + 2).
TEST(CombiBreeding, GenerateWithChannelOneTransposeOnly) {
    const auto mommies = combiMommiesOf(100);
    TimbreRandomiser r;
    r.timbres[0] = true;
    r.groups[static_cast<std::size_t>(TimbreGroup::Transpose)] = true;
    UniformRandom random;
    // Index 4 picks `mommies[4]` as the mother, and one call gives 100 offspring.
    const auto kids = *generateCombis(mommies, 4, r, random);
    ASSERT_EQ(kids.size(), 100u);
    std::set<int> seen;
    for (const CombiRecord& kid : kids) {
        CombiRecord rest = kid;
        // Copying the mother's transpose back lets the whole record be compared at once, so a
        // change anywhere else fails the assertion.
        rest[42] = mommies[4][42];
        ASSERT_EQ(rest, mommies[4]);
        seen.insert(kid[42]);
    }
    // As signed bytes these are -24, -12, 0, 12 and 24. The set shows that the draw lands only on
    // these five values, and that 100 draws reach each of them.
    EXPECT_EQ(seen, (std::set<int>{232, 244, 0, 12, 24}));
    // A mother index past the end of the list gives no offspring at all rather than reading out of
    // range.
    EXPECT_FALSE(generateCombis(mommies, 100, r, random).has_value());
}

// For each of the 8 timbres, the byte at +5 must stay at or above +6 and the byte at +7 at or
// above +8, and the velocity pair must stay inside its limits.
TEST(CombiBreeding, WindowsKeepTopAboveBottom) {
    TimbreRandomiser r;
    r.timbres.fill(true);
    r.groups[static_cast<std::size_t>(TimbreGroup::KeyWindow)] = true;
    r.groups[static_cast<std::size_t>(TimbreGroup::VelocityWindow)] = true;
    // Low and high are one apart, so the drawn velocity window can only be 60-60, 60-61 or 61-61.
    r.setLow(TimbreGroup::VelocityWindow, 60);
    r.setHigh(TimbreGroup::VelocityWindow, 61);
    UniformRandom random;
    std::vector<CombiRecord> kids = combiMommiesOf(100);
    // Regenerates the list in place, one record per kid, rather than breeding from one mother.
    regenerateCombis(kids, r, random);
    for (const CombiRecord& kid : kids)
        for (std::size_t t = 0; t < 8; ++t) {
            // Each timbre takes 11 bytes from byte 40, so timbre t starts at 40 + 11 * t.
            const std::size_t base = 40 + 11 * t;
            ASSERT_GE(kid[base + 5], kid[base + 6]);
            ASSERT_GE(kid[base + 7], kid[base + 8]);
            ASSERT_GE(kid[base + 8], 60);
            ASSERT_LE(kid[base + 7], 61);
        }
}

// Byte +10 of timbre 3 holds mode and channel. In the four cases, setting channel 4 turns 35 into
// 36, and Turn ON turns 35 into 4. Turn OFF turns 3 into 19 and Turn ON turns 19 back into 3, so
// on and off move only the 16 bit there.
TEST(CombiBreeding, ModeAndChannel) {
    struct Case {
        bool setChannel, on, off;
        Byte before, after;
    };
    for (const Case& c : {Case{true, false, false, 35, 36}, Case{true, true, false, 35, 4},
                          Case{false, false, true, 3, 19}, Case{false, true, false, 19, 3}}) {
        TimbreRandomiser r;
        // Only timbre 3 is randomised, and no group is chosen, so the only change can come from
        // the mode and channel settings.
        r.timbres[2] = true;
        r.setChannel = c.setChannel;
        r.channel = 4; // "5"
        r.turnOn = c.on;
        r.turnOff = c.off;
        CombiRecord combi = initialCombi();
        combi[40 + 22 + 10] = c.before;
        UniformRandom random;
        r.randomise(combi, random);
        EXPECT_EQ(combi[40 + 22 + 10], c.after);
    }
    TimbreRandomiser r;
    // The two checks exclude each other: checking Turn OFF clears Turn ON.
    r.checkTurnOn(true);
    r.checkTurnOff(true);
    EXPECT_FALSE(r.turnOn);
    EXPECT_TRUE(r.turnOff);
    // Unchecking Turn ON also leaves Turn OFF cleared, as the next assertion shows.
    r.checkTurnOn(false);
    EXPECT_FALSE(r.turnOff);
}

TEST(CombiBreeding, ExternalTimbresDrawProgramsAnExternalInstrumentCanTake) {
    struct Case {
        Byte modeChannel; // before the draw
        bool turnOn;      // Turn ON makes an EXT timbre play the 01W's own programs
        int low, high;    // the Programs limits
        int expectedLow, expectedHigh, reachesAbove; // range of the drawn programs; one drawn above this
    };
    // With mode byte 35 and no Turn ON, the draws stay within 0-127 even when the limits allow
    // 199, and still pass 100. Mode 3, or Turn ON, lets them reach past 127. A low limit of 150
    // for an EXT timbre leaves 127 as the only value.
    for (const Case& c : {Case{35, false, 0, 199, 0, 127, 100}, Case{3, false, 0, 199, 0, 199, 127},
                          Case{35, true, 0, 199, 0, 199, 127}, Case{35, false, 150, 199, 127, 127, 126}}) {
        TimbreRandomiser r;
        r.timbres[1] = true;
        r.groups[static_cast<std::size_t>(TimbreGroup::Programs)] = true;
        // The high limit is set before the low one, because a low limit above the current high one
        // pushes the high limit up with it (see LimitsFollowEachOther).
        r.setHigh(TimbreGroup::Programs, c.high);
        r.setLow(TimbreGroup::Programs, c.low);
        r.checkTurnOn(c.turnOn);
        CombiRecord mother = initialCombi();
        mother[40 + 11 + 10] = c.modeChannel;
        UniformRandom random;
        // A list of one mother with index 0; the offspring give 100 draws of timbre 2's program at
        // byte 40 + 11.
        const auto kids = *generateCombis({mother}, 0, r, random);
        // Starting at 255 and 0 means the first kid sets both bounds, since a byte never lies
        // outside them.
        int lowest = 255, highest = 0;
        for (const CombiRecord& kid : kids) {
            lowest = std::min<int>(lowest, kid[40 + 11]);
            highest = std::max<int>(highest, kid[40 + 11]);
        }
        EXPECT_GE(lowest, c.expectedLow) << int(c.modeChannel) << " " << c.turnOn;
        EXPECT_LE(highest, c.expectedHigh) << int(c.modeChannel) << " " << c.turnOn;
        EXPECT_GT(highest, c.reachesAbove) << int(c.modeChannel) << " " << c.turnOn;
    }
}

TEST(CombiBreeding, LimitsFollowEachOther) {
    const NameTables t = buildNameTables(false, {}, {});
    TimbreRandomiser r;
    // Some limit values read as words rather than numbers: pan 14 reads "All", and the top SendCD
    // limit reads "PRG".
    EXPECT_EQ(r.limitText(TimbreGroup::Pan, 14, t), "All");
    EXPECT_EQ(r.limitText(TimbreGroup::SendCD, r.limits(TimbreGroup::SendCD).high, t), "PRG");
    // Setting low to 1 above the high limit of 0 raises high to 1, so the pair never crosses.
    r.setHigh(TimbreGroup::Transpose, 0);
    r.setLow(TimbreGroup::Transpose, 1);
    EXPECT_EQ(r.limits(TimbreGroup::Transpose).high, 1);
    // A limit is a position, not the value it names: the Transpose low limit of 1 reads "12".
    EXPECT_EQ(r.limitText(TimbreGroup::Transpose, r.limits(TimbreGroup::Transpose).low, t), "12");
    r.setHigh(TimbreGroup::Level, -5); // held to the range, and the low limit follows
    EXPECT_EQ(r.limits(TimbreGroup::Level).high, 0);
    EXPECT_EQ(r.limits(TimbreGroup::Level).low, 0);
}

TEST(CombiBreeding, FxWizAndKidFxWiz) {
    const auto mommies = combiMommiesOf(100);
    std::vector<CombiRecord> kids;
    // Replaces `kids` with 100 copies of `mommies[3]`, each taking the effects of the Mommy at its
    // own index: kid 7 gets those of `mommies[7]`.
    combiFxWiz(kids, mommies, 3);
    ASSERT_EQ(kids.size(), 100u);
    CombiRecord expected = mommies[3];
    setCombiEffects(expected, combiEffects(mommies[7]));
    EXPECT_EQ(kids[7], expected);

    // Short lists are used round and round, never read past.
    const auto few = combiMommiesOf(3);
    // With no mother index, the 100 kids already in the list keep their own records and only take
    // effects. With 3 Mommies, kid 4 takes those of `few[4 % 3]`, which is `few[1]`.
    combiFxWiz(kids, few, std::nullopt);
    EXPECT_EQ(combiEffects(kids[4]), combiEffects(few[1]));
    UniformRandom random;
    // Each kid takes the effects of a randomly picked Mommy, so any of the three may appear, and
    // nothing outside them.
    combiKidFxWiz(kids, few, random);
    for (const CombiRecord& kid : kids)
        ASSERT_TRUE(combiEffects(kid) == combiEffects(few[0]) || combiEffects(kid) == combiEffects(few[1]) ||
                    combiEffects(kid) == combiEffects(few[2]));
    // An empty Mommy list leaves the kids as they are and must not read an element.
    combiKidFxWiz(kids, {}, random); // nothing to take from: nothing changes
}

TEST(CombiBreeding, PasteEffectToAllTakesTheBlockAfterTheLabel) {
    std::vector<CombiRecord> kids(2, initialCombi());
    // 80 bytes of label come first, then the effects block of `kEffectsSize` bytes holding 1, 2, 3
    // and on.
    std::string clipboard(80, 'x');
    for (std::size_t i = 0; i < kEffectsSize; ++i)
        clipboard.push_back(static_cast<char>(i + 1));
    pasteEffectToAll(kids, clipboard, kCombiEffectsOffset);
    // The block lands at `kCombiEffectsOffset`. Byte 11 gets 1 and byte 39 gets 29, so the block
    // starts at 11 and its 29th byte ends at 39.
    EXPECT_EQ(kids[1][11], 1);
    EXPECT_EQ(kids[1][39], 29);
    const auto before = kids;
    // 100 bytes hold the 80-byte label but not the whole 29-byte block, so nothing is pasted and
    // every kid stays unchanged.
    pasteEffectToAll(kids, clipboard.substr(0, 100), kCombiEffectsOffset);
    EXPECT_EQ(kids, before);
}

} // namespace
} // namespace quillon
