// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/program_breeding.h"

#include <gtest/gtest.h>

#include <set>

#include "model/initial_records.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

std::vector<ProgramRecord> programMommiesOf(std::size_t count) {
    std::vector<ProgramRecord> list;
    for (std::size_t i = 0; i < count; ++i)
        list.push_back(test::sampleProgram(static_cast<int>(i)));
    return list;
}

// Breeds with a fresh generator seeded by `seed`, and with a Mommy list of only the mother.
std::vector<ProgramRecord> breed(BreedMethod method, const ProgramRecord& mother, const ProgramRecord& father,
                                 const BreedingSettings& settings = {}, std::uint64_t seed = 1) {
    UniformRandom random(seed);
    return breedPrograms(method, mother, father, {mother}, settings, random);
}

TEST(BreedingParameters, LimitsNamesAndTheMendedRows) {
    const BreedingLimits plain = breedingLimits(false);
    const BreedingLimits pro = breedingLimits(true);
    // The two parameter tables differ at byte 12: the top value is 254 in one and 255 in the
    // other.
    EXPECT_EQ(plain[12].maximum, 254);
    EXPECT_EQ(pro[12].maximum, 255);
    EXPECT_EQ(pro[15].maximum, 255);
    struct Row {
        std::size_t k;
        int minimum, maximum;
        const char* line;
    };
    // Each row checks a parameter's limits and its list line, which is the byte number, two spaces
    // and the name. Signed parameters such as detune take negative minimums.
    for (const Row& r :
         {Row{19, -50, 50, "19  DETUNE"}, Row{40, -99, 99, "40  OSC-1 PITCH EG INTENSITY"},
          Row{91, -99, 99, "91  OSC-2 PITCH EG INTENSITY"}, Row{89, 0, 51, "89  F-1:A-1 KBD TRACK MODE"},
          Row{140, 0, 51, "140  F-2:A-2 KBD TRACK MODE"}, Row{90, 0, 14, "90  OSC-1 PANPOT"},
          Row{141, 0, 14, "141  OSC-2 PANPOT"}, Row{120, 0, 99, "120  VDA2 EG TIME KBD TRACK "},
          Row{133, 0, 187, "133  WSH2 TABLE NO."}, Row{0, 32, 127, "0  PROGRAM Name 0"}}) {
        SCOPED_TRACE(r.k);
        EXPECT_EQ(plain[r.k].minimum, r.minimum);
        EXPECT_EQ(plain[r.k].maximum, r.maximum);
        EXPECT_EQ(breedingParameterLine(r.k), r.line);
    }
}

TEST(ProgramBreeding, MorphRunsFromMotherToFather) {
    ProgramRecord mother = initialProgram(), father = initialProgram();
    mother[50] = 10;
    father[50] = 20;
    const auto kids = breed(BreedMethod::Morph, mother, father);
    ASSERT_EQ(kids.size(), 100u);
    // Morph gives 100 kids running straight from the mother to the father: kid i gets 10 + int(10
    // * i / 99). Kid 49 gets 10 + int(4.95), which is 14.
    EXPECT_EQ(kids[0][50], 10);
    EXPECT_EQ(kids[49][50], 14); // 10 + Int(10 * 49 / 99)
    EXPECT_EQ(kids[99][50], 20);
}

TEST(ProgramBreeding, BrokenFamilyHomeStepsByTheParameterRange) {
    ProgramRecord mother = initialProgram(), father = initialProgram();
    // With this gene, each offspring moves one step, so kid 4 has 4 and kid 9 reaches 9.
    mother[49] = 0; // range 0-9: the morph reaches the father at offspring 9
    father[49] = 9;
    BreedingSettings s;
    s.setGene(Gene::BrokenFamilyHome, true);
    const auto kids = breed(BreedMethod::Morph, mother, father, s);
    EXPECT_EQ(kids[4][49], 4);
    EXPECT_EQ(kids[9][49], 9);
    // Later kids do not overshoot; they stay at the father's value, which is the top of the range.
    EXPECT_EQ(kids[50][49], 9); // past the father, held to the maximum
}

// Random parents, every byte anything: the offspring stay within the limits whatever the method and genes.
TEST(ProgramBreeding, OffspringStayWithinTheLimits) {
    const BreedingLimits limits = breedingLimits(false);
    for (const BreedMethod method :
         {BreedMethod::Mix, BreedMethod::Mutate, BreedMethod::Generate, BreedMethod::Morph}) {
        for (const bool genes : {false, true}) {
            BreedingSettings s;
            s.setGene(Gene::Chaos, genes);
            s.setGene(Gene::MadCowDisease, genes);
            for (int pair = 0; pair < 4; ++pair) {
                // Each pair of sample parents gets its own seed, so different draws are checked as
                // well as different parents.
                const auto kids = breed(method, test::sampleProgram(pair), test::sampleProgram(pair + 7), s,
                                        static_cast<std::uint64_t>(pair));
                for (const ProgramRecord& kid : kids) {
                    // Byte 142 is zero in every offspring, whatever the parents hold there.
                    EXPECT_EQ(kid[142], 0);
                    for (std::size_t k = 0; k < kBredParameterCount; ++k) {
                        if (k == kAlwaysExcludedParameter || k == 82 || k == 133)
                            continue; // 82/133: 255 stands for "no table"
                        // Reads the stored byte as the parameter's value, signed where the limits
                        // are signed, before checking it against the limits.
                        const int v = breedingValue(limits, k, kid[k]);
                        ASSERT_GE(v, limits[k].minimum) << "byte " << k;
                        ASSERT_LE(v, limits[k].maximum) << "byte " << k;
                    }
                }
            }
        }
    }
}

// A stored negative value breeds as itself: a detune of -10 (246) must not become +50.
TEST(ProgramBreeding, SignedParentBytesBreedAsNegativeValues) {
    ProgramRecord mother = initialProgram(), father = initialProgram();
    // Both parents hold the same value, so every method that mixes or runs between them should
    // give that value back unchanged.
    mother[19] = father[19] = 246; // detune -10
    mother[40] = father[40] = 255; // pitch EG intensity -1
    mother[14] = father[14] = 254; // octave -2 (32')
    for (const BreedMethod method : {BreedMethod::Mix, BreedMethod::Morph, BreedMethod::Mutate}) {
        const auto kids = breed(method, mother, father);
        for (const ProgramRecord& kid : kids) {
            ASSERT_EQ(kid[19], 246);
            ASSERT_EQ(kid[40], 255);
            ASSERT_EQ(kid[14], 254);
        }
    }
}

TEST(ProgramBreeding, MutateGivesValuesBetweenTheParents) {
    ProgramRecord mother = initialProgram(), father = initialProgram();
    mother[50] = 10;
    father[50] = 40;
    const auto kids = breed(BreedMethod::Mutate, mother, father);
    std::set<int> seen;
    for (const ProgramRecord& kid : kids) {
        ASSERT_GE(kid[50], 10);
        ASSERT_LE(kid[50], 40);
        seen.insert(kid[50]);
    }
    // Over 100 kids, more than 10 distinct values show that Mutate draws between the parents
    // rather than picking one of them.
    EXPECT_GT(seen.size(), 10u); // not a pick of one parent, as Mix would be
}

// Both parents hold the value, so every method that mixes them bred it; the corrections then apply.
TEST(ProgramBreeding, WholeProgramCorrections) {
    struct Case {
        std::size_t k;
        Byte value;
        Byte expected;
    };
    // Pattern of corrections: byte 89 turns 7 and 12 into 51, and 23 into 19, but keeps 50. At
    // byte 29, 7 becomes 4, and 0xE7 becomes 0xE4, which keeps the upper bits. Byte 82 turns 60
    // into 255 while byte 133 keeps 59. Bytes 13 and 16 turn 1 into 0.
    for (const Case& c : {Case{89, 7, 51}, Case{140, 12, 51}, Case{89, 23, 19}, Case{89, 50, 50},
                          Case{29, 7, 4}, Case{29, 0xE7, 0xE4}, Case{41, 133, 132}, Case{92, 6, 4},
                          Case{82, 60, 255}, Case{133, 59, 59}, Case{13, 1, 0}, Case{16, 1, 0}}) {
        SCOPED_TRACE(c.k);
        ProgramRecord p = initialProgram();
        p[c.k] = c.value;
        // Breeding a program with itself isolates the corrections, checked on the first and last
        // of the 100 kids.
        const auto kids = breed(BreedMethod::Mix, p, p);
        EXPECT_EQ(kids[0][c.k], c.expected);
        EXPECT_EQ(kids[99][c.k], c.expected);
    }
}

TEST(ProgramBreeding, DrumModeOffspring) {
    ProgramRecord p = initialProgram();
    p[10] = 2;   // DRUMS
    p[12] = 130; // no drum kit of that number: the second kit
    auto kids = breed(BreedMethod::Mix, p, p);
    EXPECT_EQ(kids[0][10], 2);
    // A kit number past the available kits is replaced by 1 in drum mode.
    EXPECT_EQ(kids[0][12], 1);
    BreedingSettings s;
    s.setGene(Gene::DrumToMultisounds, true);
    kids = breed(BreedMethod::Mix, p, p, s);
    // This gene switches mode 2 to mode 1 and leaves the kit byte untouched, even though 130 is
    // out of range there.
    EXPECT_EQ(kids[0][10], 1); // DOUBLE
    EXPECT_EQ(kids[0][12], 130);
}

TEST(ProgramBreeding, ExcludedParametersKeepTheMothersByteExactly) {
    ProgramRecord mother = test::sampleProgram(3), father = test::sampleProgram(9);
    mother[19] = 100; // outside -50..50
    mother[11] = 3;   // assign and hold
    mother[89] = 7;   // a correction would make it 51
    BreedingSettings s;
    // Excluded bytes copy the mother's byte unchanged, even one outside its limits (100 against
    // -50..50) or one a correction would change (89 holding 7).
    s.setExcluded(19, true);
    s.setExcluded(89, true);
    // Byte 11 stays excluded even when asked to include it, and keeps the mother's 3.
    s.setExcluded(11, false); // stays excluded
    s.setGene(Gene::Chaos, true);
    for (const BreedMethod method : {BreedMethod::Mix, BreedMethod::Generate, BreedMethod::Morph}) {
        for (const ProgramRecord& kid : breed(method, mother, father, s)) {
            ASSERT_EQ(kid[19], 100);
            ASSERT_EQ(kid[11], 3);
            ASSERT_EQ(kid[89], 7);
        }
    }
}

TEST(ProgramBreeding, FxWizPairsTheMotherWithEveryMommysEffects) {
    auto mommies = programMommiesOf(100);
    ProgramRecord& mother = mommies[2];
    // These are values the limits or corrections would change; FxWiz must leave them exactly as
    // the mother has them.
    mother[40] = 250; // values the limits or corrections would change
    mother[89] = 7;
    mother[13] = 16;
    mother[90] = 13;
    UniformRandom random;
    const auto kids =
        breedPrograms(BreedMethod::FxWiz, mommies[2], test::sampleProgram(77), mommies, {}, random);
    // Kid j is the mother with byte 142 zeroed and everything from byte 143 to the end taken from
    // Mommy j.
    for (const std::size_t j : {0u, 5u, 99u}) {
        SCOPED_TRACE(j);
        ProgramRecord expected = mommies[2];
        expected[142] = 0;
        std::copy(mommies[j].begin() + 143, mommies[j].end(), expected.begin() + 143);
        EXPECT_EQ(kids[j], expected);
    }
}

// A Mommy list shorter than 100 lends its effects round and round and is never read past its end.
TEST(ProgramBreeding, ShortMommyListsAreUsedRoundAndRound) {
    const auto mommies = programMommiesOf(3);
    UniformRandom random;
    const auto kids = breedPrograms(BreedMethod::FxWiz, mommies[0], mommies[1], mommies, {}, random);
    // With 3 Mommies, kid 4 takes the effects of Mommy 4 % 3, which is Mommy 1.
    EXPECT_EQ(programEffects(kids[4]), programEffects(mommies[1]));
    BreedingSettings s;
    // With this gene, Mix offspring take their effects from a Mommy in the list, so only the three
    // Mommies' blocks may appear.
    s.setGene(Gene::AlcoholicDaddy, true);
    const auto drunk = breedPrograms(BreedMethod::Mix, mommies[0], mommies[1], mommies, s, random);
    for (const ProgramRecord& kid : drunk) {
        const EffectsBlock fx = programEffects(kid);
        ASSERT_TRUE(fx == programEffects(mommies[0]) || fx == programEffects(mommies[1]) ||
                    fx == programEffects(mommies[2]));
    }
    auto again = drunk;
    // Gives each kid the effects of a randomly chosen Mommy, which again must be one of the three.
    applyFxWizToKids(again, mommies, random);
    for (const ProgramRecord& kid : again)
        ASSERT_TRUE(programEffects(kid) == programEffects(mommies[0]) ||
                    programEffects(kid) == programEffects(mommies[1]) ||
                    programEffects(kid) == programEffects(mommies[2]));
    // With no effects to take, the mother's stay.
    EXPECT_EQ(programEffects(breedPrograms(BreedMethod::FxWiz, mommies[2], mommies[1], {}, {}, random)[7]),
              programEffects(mommies[2]));
}

TEST(ProgramBreeding, UnseededRunsRepeatAndSeedsChooseOtherOffspring) {
    const ProgramRecord mother = test::sampleProgram(1), father = test::sampleProgram(2);
    // A default generator starts the same way every time, so `a` and `b` match. The seed 12345
    // gives other offspring, and the same seed repeats them.
    UniformRandom a, b, c(12345), d(12345);
    const auto first = breedPrograms(BreedMethod::Mix, mother, father, {mother}, {}, a);
    EXPECT_EQ(first, breedPrograms(BreedMethod::Mix, mother, father, {mother}, {}, b));
    const auto seeded = breedPrograms(BreedMethod::Mix, mother, father, {mother}, {}, c);
    EXPECT_NE(first, seeded);
    EXPECT_EQ(seeded, breedPrograms(BreedMethod::Mix, mother, father, {mother}, {}, d));
}

TEST(ProgramBreeding, ChangeKidsParameter) {
    struct Case {
        std::size_t k;
        int value;
        Byte expected;
    };
    // The value is given in the parameter's own units and stored as the record holds it. -10 is
    // stored as 246 and -99 as 157 (256 - 99), and -1 at byte 82 as 255. The byte 89, 29 and 92
    // values are corrected as breeding corrects them.
    for (const Case& c : {Case{89, 7, 3}, Case{89, 12, 16}, Case{89, 51, 51}, Case{82, -1, 255},
                          Case{29, 0xEF, 0xE4}, Case{92, 135, 132}, Case{19, -10, 246}, Case{40, -99, 157}}) {
        SCOPED_TRACE(c.k);
        std::vector<ProgramRecord> kids(3, initialProgram());
        changeKidsParameter(kids, c.k, c.value);
        for (const ProgramRecord& kid : kids)
            EXPECT_EQ(kid[c.k], c.expected);
    }
    const BreedingLimits limits = breedingLimits(false);
    // At byte 133 the range starts at -1, one below the bred range, to allow the setting that
    // reads "OFF".
    EXPECT_EQ(kidsParameterRange(limits, 133).minimum, -1);
    EXPECT_EQ(kidsParameterRange(limits, 133).maximum, 59);
    EXPECT_EQ(kidsParameterRange(limits, 89).maximum, 51);
}

TEST(ProgramBreeding, KidsParameterTexts) {
    const NameTables t = buildNameTables(false, {}, {});
    // A name byte reads as its character. Both -1 at byte 82 and 60 at byte 133 read "OFF", and
    // signed values read with their sign.
    EXPECT_EQ(kidsParameterText(0, 'A', t), "A");
    EXPECT_EQ(kidsParameterText(82, -1, t), "OFF");
    EXPECT_EQ(kidsParameterText(133, 60, t), "OFF");
    EXPECT_EQ(kidsParameterText(89, 49, t), "VF:LOW VA:ALL");
    EXPECT_EQ(kidsParameterText(41, 131, t), "SQUARE SYNC");
    EXPECT_EQ(kidsParameterText(78, 0x13, t), "A:- D:+ S:  R: ");
    EXPECT_EQ(kidsParameterText(19, -7, t), "-7");
}

TEST(ProgramBreeding, RenameAllNumbersEveryOffspring) {
    std::vector<ProgramRecord> kids(100, initialProgram());
    renameAll(kids, "AB");
    // The name is padded to 8 characters and followed by the two-digit index of the kid in the
    // list.
    EXPECT_EQ(recordName(kids[0]), "AB      00");
    EXPECT_EQ(recordName(kids[99]), "AB      99");
    renameAll(kids, "ABCDEFGHIJK");
    // A name longer than 8 characters is cut to 8 before the number is added.
    EXPECT_EQ(recordName(kids[7]), "ABCDEFGH07");
    // A list line is the two-digit index, two spaces and the name.
    EXPECT_EQ(breedingListLine(7, kids[7]), "07  ABCDEFGH07");
}

} // namespace
} // namespace quillon
