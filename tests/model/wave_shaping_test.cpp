// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/program_parameters.h"
#include "model/wave_shaping.h"

namespace quillon {
namespace {

TEST(WaveShaping, TheListHasOffAndSixtyShapes) {
    const auto list = waveShapeList(buildNameTables(false, {}, {}));
    // Entry 0 is OFF, so list entry n is shape n - 1 (entry 60 is 59 Wurly).
    ASSERT_EQ(list.size(), 61u);
    EXPECT_EQ(list[0], "   OFF  ");
    EXPECT_EQ(list[1], "00 Sine ");
    EXPECT_EQ(list[60], "59 Wurly");
}

// Off sends 255 (7F 7F), a shape its number.
TEST(WaveShaping, AChoiceSendsOffOrTheShapeNumber) {
    ProgramRecord p{};
    // Byte 82 holds table 10 before the choice, so choosing off has a value to replace.
    p[40 + 42] = 10;
    // A list entry becomes a parameter index and value. Entry 0 sends 7F 7F, and entries 1 and 60
    // send 0 and 59 with high 0.
    const WaveShapeChoice off = waveShapeChoice(0);
    auto changes = setProgramParameter(p, 0, off.index, off.value);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].low, 0x7F);
    EXPECT_EQ(changes[0].high, 0x7F);
    // Reading byte 82 back gives the same list entry that was chosen.
    EXPECT_EQ(waveShapeValues(p, 0).entry, 0);
    for (const int entry : {1, 60}) {
        const WaveShapeChoice c = waveShapeChoice(entry);
        changes = setProgramParameter(p, 0, c.index, c.value);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].low, entry - 1);
        EXPECT_EQ(changes[0].high, 0);
        EXPECT_EQ(waveShapeValues(p, 0).entry, entry);
    }
}

TEST(WaveShaping, OutsideDoubleModeAChoiceActsOnTheFirstOscillator) {
    // Oscillator 1 is the target only in double mode; otherwise oscillator 0 is used.
    EXPECT_EQ(waveShapeTarget(1, false), 0);
    EXPECT_EQ(waveShapeTarget(0, false), 0);
    EXPECT_EQ(waveShapeTarget(1, true), 1);
    EXPECT_EQ(waveShapeTarget(0, true), 0);
}

TEST(WaveShaping, DraggedHandlesGiveTheirValues) {
    // The decay is x - 4 kept within 0 to 99: 54 gives 50 and 150 gives 99.
    EXPECT_EQ(waveDecayFromX(150), 99);
    EXPECT_EQ(waveDecayFromX(1), 0);
    EXPECT_EQ(waveDecayFromX(3), 0); // x - 4 below 0
    EXPECT_EQ(waveDecayFromX(54), 50);
    EXPECT_EQ(waveDecayFromX(102.9), 99);
    // The level falls as y grows and stays within 0 to 99: y = 100 gives 0, and y = 0 or above the
    // top gives 99.
    EXPECT_EQ(waveLevelFromY(-3), 99);
    EXPECT_EQ(waveLevelFromY(0), 99);
    EXPECT_EQ(waveLevelFromY(100), 0);
    EXPECT_EQ(waveLevelFromY(140), 0);
    EXPECT_EQ(waveLevelFromY(50.5), 50); // 49.5: halves go to the even number
    EXPECT_EQ(waveLevelFromY(49.5), 50); // 50.5
    EXPECT_EQ(waveLevelFromY(0.5), 99);
    const WaveGraph g = waveGraph(99, 40, 20);
    EXPECT_EQ(g.startTop, -2);
    EXPECT_EQ(g.decayLeft, 40);
    EXPECT_EQ(g.decayTop, 77);
    EXPECT_EQ(g.y2, 80);
}

TEST(WaveShaping, StepsCoverTheSecondOscillatorOnlyInDoubleMode) {
    std::array<WaveShapeValues, 2> v{};
    // Each oscillator gives five steps. The first uses the velocity index, and the fifth has index
    // -1 and carries the fifth value (4 here).
    v[0] = {-5, 10, 20, 30, 4};
    v[1] = {7, 1, 2, 3, 0};
    const auto single = waveApplySteps(v, false);
    ASSERT_EQ(single.size(), 5u);
    EXPECT_EQ(single[0].index, wave_index::kVelocity);
    EXPECT_EQ(single[0].value, -5);
    EXPECT_EQ(single[4].index, -1);
    EXPECT_EQ(single[4].value, 4);
    const auto both = waveApplySteps(v, true);
    ASSERT_EQ(both.size(), 10u);
    // In double mode, the second oscillator's steps follow from step 5.
    EXPECT_EQ(both[5].oscillator, 1);
    EXPECT_EQ(both[5].value, 7);
}

TEST(WaveShaping, AStepSequenceStopsWhenItsProgramIsGone) {
    WaveStepper stepper;
    std::array<WaveShapeValues, 2> v{};
    // A sequence is tied to the program number it starts with.
    ASSERT_TRUE(stepper.start(waveApplySteps(v, true), 7));
    EXPECT_FALSE(stepper.start(waveApplySteps(v, true), 7)); // one sequence at a time
    EXPECT_TRUE(stepper.next(7));
    EXPECT_TRUE(stepper.next(7));
    // Asking for the next step under another program number stops the sequence, and it stays
    // stopped.
    EXPECT_FALSE(stepper.next(8));
    EXPECT_FALSE(stepper.running());
    EXPECT_FALSE(stepper.next(7));
    int steps = 0;
    ASSERT_TRUE(stepper.start(waveApplySteps(v, false), 9));
    while (stepper.next(9))
        ++steps;
    // The single-oscillator sequence runs its five steps and then ends.
    EXPECT_EQ(steps, 5);
}

} // namespace
} // namespace quillon
