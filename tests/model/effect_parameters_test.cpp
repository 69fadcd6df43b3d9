// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/effect_parameters.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

// Tests the effect parameter layer: formatting each slot's value, writing an effects edit into the
// raw block and reading it back, and the parameter-change values sent for a slot. The fixture
// builds the name tables once per test for slot formatting.
class Effects : public ::testing::Test {
protected:
    NameTables tables = buildNameTables(false, {}, {});
};

TEST_F(Effects, HallDefaultsReadAsTheInstrumentShowsThem) {
    EffectValues fx;
    // setupEffectType fills the slot values with type 1's defaults, which formatSlot then renders
    // as the instrument's text.
    setupEffectType(fx, 1);
    const std::pair<int, const char*> shown[] = {{0, "3.2"},   {1, "60 ms"}, {2, "62"}, {3, "30 %"},
                                                 {5, "-4 dB"}, {6, "0 dB"},  {7, "DRY"}};
    for (const auto& [slot, text] : shown)
        EXPECT_EQ(formatSlot(tables, 1, slot, fx.slotValues[static_cast<std::size_t>(slot)]), text) << slot;
}

TEST_F(Effects, AreasHeadersAndRouting) {
    EffectsEdit e;
    setupEffectType(e.fx[0], 13); // Stereo Delay
    e.fx[0].slotValues[0] = 300;
    e.fx[0].on = 1;
    e.fx[0].routing = 30;
    setupEffectType(e.fx[1], 44); // Delay/Distor
    e.fx[1].slotValues[3] = 70;
    e.fx[1].routing = 0;
    e.placement = 1;
    EffectsBlock b = writeEffectsBlock(e);
    // Delay time 300 is stored as a low and a high byte: 300 = 256 + 44.
    EXPECT_EQ(b[9], 44);
    EXPECT_EQ(b[10], 1);
    EXPECT_EQ(b[6], 71);
    EXPECT_EQ(b[7], 101);
    // Byte 8 joins placement 1 in the upper bits with effect 1's switch bits: 16 + 3 = 19.
    EXPECT_EQ(b[8], 19);
    EXPECT_EQ(b[4], 70); // Delay/Distor as FX 2: its balance in byte 4, 100 in byte 5
    EXPECT_EQ(b[5], 100);
    EXPECT_EQ(routingText(30), "30/70");
    EXPECT_EQ(routingText(-1), "OFF");
    EXPECT_EQ(routingText(100), "RIGHT");

    std::swap(e.fx[0], e.fx[1]);
    b = writeEffectsBlock(e);
    // After the swap, the Delay/Distor type is FX 1, so its balance moves to bytes 2 and 3.
    EXPECT_EQ(b[2], 70); // as FX 1: its balance in byte 2, 100 in byte 3
    EXPECT_EQ(b[3], 100);
}

TEST_F(Effects, WaveFormsAndConstants) {
    EffectsEdit e;
    setupEffectType(e.fx[0], 19);
    e.fx[0].slotValues[3] = 1;
    EXPECT_EQ(writeEffectsBlock(e)[9 + 2], 3); // Chorus 1 stores its wave form + 2
    setupEffectType(e.fx[0], 20);
    e.fx[0].slotValues[3] = 1;
    // Type 20 stores its wave form unchanged.
    EXPECT_EQ(writeEffectsBlock(e)[9 + 2], 1);
    setupEffectType(e.fx[0], 43);
    e.fx[0].slotValues[6] = -5;
    const EffectsBlock b = writeEffectsBlock(e);
    EXPECT_EQ(b[9 + 6], 4);
    // Type 43 with slot 6 at -5 is expected to store 4 in byte 15 and 251, that is 256 - 5, in
    // byte 16.
    EXPECT_EQ(b[9 + 7], 251);
}

TEST_F(Effects, MultiTapReadsBothDelayTimes) {
    EffectsBlock b{};
    b[0] = 18;
    b[9] = 44;
    b[10] = 1;
    // The second delay time is also a byte pair: 256 + 144 = 400.
    b[11] = 144;
    b[12] = 1;
    const EffectsEdit e = readEffectsBlock(b);
    EXPECT_EQ(e.fx[0].slotValues[0], 300);
    EXPECT_EQ(e.fx[0].slotValues[2], 400);
}

TEST_F(Effects, EveryTypeWritesBackWhatItReads) {
    for (int t1 = 0; t1 < kEffectTypeCount; ++t1) {
        // Each type is paired with a second type, (t1 * 7 + 3) modulo the type count, so both
        // positions see many types.
        const int t2 = (t1 * 7 + 3) % kEffectTypeCount;
        EffectsEdit e;
        setupEffectType(e.fx[0], t1);
        setupEffectType(e.fx[1], t2);
        for (auto& fx : e.fx) {
            const auto& slots = effectSlots(fx.type);
            // Balances inside their range, so that they survive the header.
            if (slots[7].used && slots[7].format == SlotFormat::Balance)
                fx.slotValues[7] = 40;
            if (slots[3].used && slots[3].format == SlotFormat::Balance)
                fx.slotValues[3] = 60;
            fx.on = 1;
            fx.modSource = 7;
            fx.modIntensity = -9;
            fx.routing = 25;
        }
        e.placement = 2;
        const EffectsBlock block = writeEffectsBlock(e);
        // Rewriting a block that was read back must reproduce it, and each used slot must return
        // its value. Type 0 is left out of the slot check.
        EXPECT_EQ(writeEffectsBlock(readEffectsBlock(block)), block) << t1 << "/" << t2;
        const EffectsEdit back = readEffectsBlock(block);
        for (std::size_t f = 0; f < 2; ++f) {
            for (std::size_t k = 0; k < 8; ++k) {
                if (effectSlots(e.fx[f].type)[k].used && e.fx[f].type != 0) {
                    EXPECT_EQ(back.fx[f].slotValues[k], e.fx[f].slotValues[k])
                        << "type " << e.fx[f].type << " slot " << k;
                }
            }
        }
    }
}

TEST_F(Effects, ParameterChangeValues) {
    // -99 goes out in 14 bits: 16384 - 99 = 16285 = 127 * 128 + 29. Likewise 300 = 2 * 128 + 44
    // and 500 = 3 * 128 + 116.
    EXPECT_EQ(effectParameterChange(1, 2, -99), (ParameterChange{0x08, 1, 2, 29, 127}));
    EXPECT_EQ(effectParameterChange(4, 0, 300), (ParameterChange{0x08, 4, 0, 44, 2}));
    EXPECT_EQ(effectParameterChange(4, 0, 500), (ParameterChange{0x08, 4, 0, 116, 3}));
    EXPECT_EQ(effectParameterChange(3, 0, 1), (ParameterChange{0x08, 3, 0, 1, 0}));
}

} // namespace
} // namespace quillon
