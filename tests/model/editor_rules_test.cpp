// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/editor_rules.h"
#include "model/effect_parameters.h"

namespace quillon {
namespace {

// Tests two editor rules. Key and velocity zone ends show as text and reset to fixed values on a
// click. The two-bit effect switches in byte 8 of an effects block must read the same way in the
// effects editor.
TEST(EditorRules, ZoneEndsAndWhatAClickResetsThemTo) {
    struct Case {
        TimbreField field;
        int value;
        const char* text;
        int reset;
    };
    for (const Case c :
         {Case{TimbreField::KeyBottom, 0, "C-1", 0}, Case{TimbreField::KeyTop, 127, "G9", 127},
          Case{TimbreField::KeyBottom, 60, "C4", 0}, Case{TimbreField::KeyTop, 61, "C#4", 127},
          Case{TimbreField::VelocityBottom, 1, "1", 1}, Case{TimbreField::VelocityTop, 100, "100", 127}}) {
        EXPECT_EQ(zoneEndText(c.field, c.value), c.text) << c.value;
        // Bottom ends reset to their lowest value, key 0 or velocity 1, and top ends reset to 127.
        EXPECT_EQ(zoneEndReset(c.field), c.reset);
    }
}

TEST(EditorRules, AnEffectSwitchReadsAndWritesBothItsBits) {
    EffectsBlock b{};
    b[8] = 0x20; // PARALLEL2, both effects off
    setEffectSwitch(b, 1, true);
    // Effect 1's switch sets two bits, 0x0C, while effect 0 uses 0x03, so 0x20 with only effect 0
    // on gives 0x23.
    EXPECT_EQ(b[8], 0x2C);
    EXPECT_TRUE(effectSwitchOn(b, 1));
    EXPECT_FALSE(effectSwitchOn(b, 0));
    setEffectSwitch(b, 0, true);
    setEffectSwitch(b, 1, false);
    EXPECT_EQ(b[8], 0x23);
    // The effects editor reads the same switches and the same placement.
    const EffectsEdit e = readEffectsBlock(b);
    EXPECT_EQ(e.fx[0].on, 1);
    EXPECT_EQ(e.fx[1].on, 0);
    // The placement comes from the bits above the switches, so 0x20 reads as 2.
    EXPECT_EQ(e.placement, 2);
}

} // namespace
} // namespace quillon
