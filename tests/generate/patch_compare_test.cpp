// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/patch_compare.h"

#include <gtest/gtest.h>

#include "generate/program_breeding.h"
#include "model/effect_parameters.h"
#include "model/initial_records.h"
#include "model/program_parameters.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

// Turns each difference into the one line `differenceLine` shows for it, so whole results compare
// as strings.
std::vector<std::string> lines(const std::vector<ParameterDifference>& d) {
    std::vector<std::string> out;
    for (const auto& x : d)
        out.push_back(differenceLine(x));
    return out;
}

TEST(PatchCompare, ProgramsShowEachDifferingParameterAsTheEditorShowsIt) {
    const NameTables t = buildNameTables(false, {}, {});
    ProgramRecord a = initialProgram(), b = initialProgram();
    // Two identical records give no differences.
    EXPECT_TRUE(comparePrograms(a, b, t).empty());
    a[50] = 63; // oscillator 1 cutoff
    b[50] = 87;
    b[91 + 50] = 3; // oscillator 2 pan
    b[19] = 246;    // detune -10
    // The lines come in byte order: detune (byte 19), then OSC1 cutoff (byte 50), then OSC2 pan
    // (byte 91 + 50). Each value is shown as the editor shows it: 246 as -10, and pan 0 as "A".
    EXPECT_EQ(lines(comparePrograms(a, b, t)),
              (std::vector<std::string>{"Detune  0 \xE2\x86\x92 -10", "OSC1 VDF Cutoff  63 \xE2\x86\x92 87",
                                        "OSC2 Pan  A \xE2\x86\x92 7:3"}));
}

TEST(PatchCompare, EffectsNamesAndHiddenBytesCount) {
    const NameTables t = buildNameTables(false, {}, {});
    ProgramRecord a = initialProgram(), b = initialProgram();
    setRecordName(b, "Other");
    b[143] = 4; // effect 1: Room
    const auto d = comparePrograms(a, b, t);
    ASSERT_GE(d.size(), 2u);
    // The name comes first. Its first side is an empty string, as the initial program's name
    // reads.
    EXPECT_EQ(d[0], (ParameterDifference{"Name", "", "Other"}));
    EXPECT_EQ(d[1].parameter, "FX1 Type");
    EXPECT_EQ(d[1].second, "4 Room");
    ProgramRecord c = initialProgram();
    // Byte 142 has no parameter that shows it, so the difference is reported by its byte number
    // and plain values.
    c[142] = 1; // shows nowhere, yet the records differ
    EXPECT_EQ(lines(comparePrograms(a, c, t)), (std::vector<std::string>{"Byte 142  0 \xE2\x86\x92 1"}));
}

// Two effect types may use a slot for different parameters; wave shaping reads as on or off, not as its flag.
TEST(PatchCompare, EachSideIsNamedByItsOwnEffectTypeAndSwitchesReadOnOrOff) {
    const NameTables t = buildNameTables(false, {}, {});
    // Builds a program whose second effect has the given type and first slot value. It reads the
    // effects block into an edit, sets the type and slot, writes the block back, and copies it
    // over the program at `kProgramEffectsOffset`.
    const auto withFx2 = [](int type, int slot0) {
        ProgramRecord p = initialProgram();
        EffectsEdit fx = readEffectsBlock(programEffects(p));
        setupEffectType(fx.fx[1], type);
        fx.fx[1].slotValues[0] = slot0;
        const EffectsBlock block = writeEffectsBlock(fx);
        std::copy(block.begin(), block.end(), p.begin() + kProgramEffectsOffset);
        return p;
    };
    const ProgramRecord multiTap = withFx2(18, 300); // Multi-Tap 3: slot 1 is Delay Time 1
    const ProgramRecord phaser = withFx2(33, 99);    // Phaser 2: slot 1 is Manual
    const auto d = comparePrograms(multiTap, phaser, t);
    const auto slot = std::find_if(
        d.begin(), d.end(), [](const ParameterDifference& x) { return x.parameter == "FX2 Parameter 1"; });
    ASSERT_NE(slot, d.end());
    // The same slot is named on each side by that side's own effect type, with units where that
    // type has them.
    EXPECT_EQ(slot->first, "Delay Time 1 300 ms");
    EXPECT_EQ(slot->second, "Manual 99");

    ProgramRecord on = initialProgram(), off = initialProgram();
    // Setting this parameter of OSC1 to 1 reads "OFF", while the initial program reads "ON". The
    // single difference shows the state, not the stored flag.
    setProgramParameter(off, 0, 60, 1);
    EXPECT_EQ(comparePrograms(off, on, t),
              (std::vector<ParameterDifference>{{"OSC1 Wave Shaping", "OFF", "ON"}}));
}

TEST(PatchCompare, Combinations) {
    const NameTables t = buildNameTables(false, {}, {});
    CombiRecord a = initialCombi(), b = initialCombi();
    EXPECT_TRUE(compareCombis(a, b, t).empty());
    // Timbre t starts at 40 + 11 * (t - 1); offset +2 is transpose and +10 is mode and channel.
    b[40 + 11 * 2 + 2] = 244; // timbre 3 transpose -12
    b[40 + 11 * 2 + 10] = 4;  // ON, channel 5
    const auto l = lines(compareCombis(a, b, t));
    EXPECT_NE(std::find(l.begin(), l.end(), "Timbre 3 Transpose  0 \xE2\x86\x92 -12"), l.end());
    const auto ch = std::find_if(l.begin(), l.end(),
                                 [](const std::string& s) { return s.rfind("Timbre 3 Channel", 0) == 0; });
    ASSERT_NE(ch, l.end());
    // Byte value 4 shows as channel 5, so the line ends in "5".
    EXPECT_EQ(ch->substr(ch->size() - 1), "5");
    // Every sample pair differs somewhere the lists show.
    EXPECT_FALSE(compareCombis(test::sampleCombi(1), test::sampleCombi(2), t).empty());
    EXPECT_FALSE(comparePrograms(test::sampleProgram(1), test::sampleProgram(2), t).empty());
}

} // namespace
} // namespace quillon
