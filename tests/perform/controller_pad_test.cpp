// SPDX-License-Identifier: GPL-3.0-or-later
#include "perform/controller_pad.h"

#include <gtest/gtest.h>

#include "perform/message_coalescer.h"

namespace quillon {
namespace {

// The list is indexed by controller number: numbers with no name of their own read "N:CC", and
// index 0 is " None". A new pad's captions show controller 7 on the right and 10 on the left.
TEST(ControllerPad, ControllerListNamesItsEntries) {
    const auto& entries = controllerEntries();
    EXPECT_EQ(entries[0], " None");
    EXPECT_EQ(entries[1], "1:Pitch Modulation");
    EXPECT_EQ(entries[3], "3:CC");
    EXPECT_EQ(entries[7], "7:Volume");
    EXPECT_EQ(entries[64], "64:Damper Ped");
    EXPECT_EQ(entries[92], "92:Effect2 ON/OFF");
    EXPECT_EQ(entries[99], "99:CC");
    ControllerPad pad;
    EXPECT_EQ(pad.rightCaption(), " RM: 7:Volume");
    EXPECT_EQ(pad.leftCaption(), " LM: 10:Panpot");
}

// With the right controller at 0 no right message is sent. The label still shows both values, the
// left one (the point's second member, 90) first, then the right one (30).
TEST(ControllerPad, NoneSendsNothing) {
    ControllerPad pad;
    pad.rightController = 0;
    EXPECT_TRUE(pad.rightValue(64).empty());
    const PadOutput out = pad.padMove(kBothButtons, {30, 90});
    EXPECT_EQ(out.messages, (ShortMessages{{0xB0, 10, 90}}));
    EXPECT_EQ(out.label, "90/30");
}

// The pad's channel is added to the 0xB0 status, so channel 3 sends 0xB3. The point's first member
// goes to the right controller (7) and its second to the left (10). A button that isn't pressed
// shows 0 in the label.
TEST(ControllerPad, ButtonsChooseTheControllers) {
    ControllerPad pad;
    pad.channel = 3;
    struct Case {
        int buttons;
        ShortMessages sent;
        const char* label;
    } cases[] = {
        {kBothButtons, {{0xB3, 7, 20}, {0xB3, 10, 100}}, "100/20"},
        {kLeftButton, {{0xB3, 10, 100}}, "100/0"},
        {kRightButton, {{0xB3, 7, 20}}, "0/20"},
    };
    // The label is streamed as context, so a failing case names itself.
    for (const Case& c : cases) {
        const PadOutput out = pad.padMove(c.buttons, {20, 100});
        EXPECT_EQ(out.messages, c.sent) << c.label;
        EXPECT_EQ(out.label, c.label);
    }
}

// Releasing sends nothing until autoReset is set. Then the left button resets only controller 10
// to 0, with an empty x and y 0. stickRelease resets both controllers, right first.
TEST(ControllerPad, AutoResetReleasesOnlyTheReleasedControllers) {
    ControllerPad pad;
    EXPECT_TRUE(pad.padRelease(kLeftButton).messages.empty());
    pad.autoReset = true;
    PadOutput out = pad.padRelease(kLeftButton);
    EXPECT_EQ(out.messages, (ShortMessages{{0xB0, 10, 0}}));
    EXPECT_EQ(out.label, "0/0");
    EXPECT_EQ(out.y, 0);
    EXPECT_FALSE(out.x);
    out = pad.stickRelease();
    EXPECT_EQ(out.messages, (ShortMessages{{0xB0, 7, 0}, {0xB0, 10, 0}}));
}

// x runs up from the left and y is inverted so the top is high: y 0.1 in a height of 128 gives
// 127, and y 255 in 256 gives 0. Fractions are cut, so 127.9 gives 127. An x of 0, a y equal to
// the height or an area of zero size gives no point.
TEST(ControllerPad, PadPointsAreSevenBitAndOutsidePointsIgnored) {
    EXPECT_EQ(padPoint(1, 1, 128, 128)->x, 1);
    EXPECT_EQ(padPoint(127.9, 0.1, 128, 128)->y, 127);
    EXPECT_EQ(padPoint(127.9, 0.1, 128, 128)->x, 127);
    EXPECT_EQ(padPoint(255, 255, 256, 256)->y, 0);
    EXPECT_FALSE(padPoint(0, 10, 128, 128));
    EXPECT_FALSE(padPoint(10, 128, 128, 128));
    EXPECT_FALSE(padPoint(10, 10, 0, 0));
}

// The position is scaled from the reported range onto 0 to 127 and cut: 325 in 0 to 650 gives 63,
// not 64. Positions beyond the range are held at its ends, and a range with no extent gives 0.
TEST(ControllerPad, JoystickAxesScaleToSevenBitsWhateverTheirRange) {
    struct Case {
        int position;
        AxisRange range;
        int value;
    } cases[] = {
        {0, {0, 650}, 0},
        {650, {0, 650}, 127},
        {325, {0, 650}, 63},
        {-32768, {-32768, 32767}, 0},
        {32767, {-32768, 32767}, 127},
        {100, {100, 163}, 0},
        {163, {100, 163}, 127}, // a narrow range: no division by zero
        {900, {0, 650}, 127},
        {-5, {0, 650}, 0}, // outside the reported range
        {5, {5, 5}, 0},    // no extent: unusable
    };
    for (const Case& c : cases)
        EXPECT_EQ(axisValue(c.position, c.range), c.value)
            << c.position << " in " << c.range.min << "-" << c.range.max;
    // Only the upper half of the range counts: 325 of 0 to 650 is 0, and anything below the middle
    // is also 0.
    EXPECT_EQ(upperHalfValue(0, {0, 1}), 0);
    EXPECT_EQ(upperHalfValue(1, {0, 1}), 127);
    EXPECT_EQ(upperHalfValue(325, {0, 650}), 0);
    EXPECT_EQ(upperHalfValue(650, {0, 650}), 127);
    EXPECT_EQ(upperHalfValue(100, {0, 650}), 0);
}

// Button 1 uses the whole stick. A y of 0 (up) gives 127 on controller 7 and x gives controller
// 10. A range with no extent makes the move send nothing.
TEST(ControllerPad, StickUpIsAHighValue) {
    ControllerPad pad;
    const PadOutput out = pad.stickMove(1, 650, 0, {0, 650}, {0, 650});
    EXPECT_EQ(out.messages, (ShortMessages{{0xB0, 7, 127}, {0xB0, 10, 127}}));
    EXPECT_EQ(out.label, "127/127");
    EXPECT_TRUE(pad.stickMove(1, 0, 0, {0, 0}, {0, 650}).messages.empty());
}

// Button 2 maps the quarter above and right of the centre onto 0 to 127. Its centre corner (325,
// 325) gives 0 on both controllers.
TEST(ControllerPad, TheSecondButtonPlaysOnlyTheUpperRightQuarter) {
    ControllerPad pad;
    const AxisRange range{0, 650};
    // Right of the middle and up (a low y): the quarter's corner is the top of both controllers.
    EXPECT_EQ(pad.stickMove(2, 650, 0, range, range).messages,
              (ShortMessages{{0xB0, 7, 127}, {0xB0, 10, 127}}));
    EXPECT_EQ(pad.stickMove(2, 325, 325, range, range).messages,
              (ShortMessages{{0xB0, 7, 0}, {0xB0, 10, 0}}));
    // Left of the middle or below it: nothing is sent and nothing moves.
    for (const auto& [x, y] : {std::pair{100, 0}, std::pair{650, 600}, std::pair{0, 650}}) {
        // Outside that quarter the output is empty in every field, so the pad's marker stays where
        // it was.
        const PadOutput out = pad.stickMove(2, x, y, range, range);
        EXPECT_TRUE(out.messages.empty()) << x << "," << y;
        EXPECT_FALSE(out.label || out.x || out.y);
    }
}

// Aftertouch clamps 200 to 127 on 0xD0 plus the channel. Pitch bend 64 goes as data bytes 0 and 64
// on 0xE1. Stepping cycles minimum, middle, maximum (0, 63, 127), and any other value, such as 40,
// goes back to the minimum.
TEST(ControllerPad, SlidersAndStepping) {
    ControllerPad pad;
    pad.channel = 1;
    EXPECT_EQ(pad.afterTouch(200), (ShortMessage{0xD1, 127, 0}));
    EXPECT_EQ(pad.pitchBend(64), (ShortMessage{0xE1, 0, 64}));
    EXPECT_EQ(steppedValue(0, 0, 127), 63);
    EXPECT_EQ(steppedValue(63, 0, 127), 127);
    EXPECT_EQ(steppedValue(127, 0, 127), 0);
    EXPECT_EQ(steppedValue(40, 0, 127), 0);
}

// Messages sharing a status and first data byte keep only their latest value, in the order each
// first arrived. 0xB1 controller 7 is a different target from 0xB0 controller 7. take hands them
// over and leaves the coalescer empty.
TEST(MessageCoalescer, KeepsTheLatestValueOfEachTarget) {
    MessageCoalescer c;
    c.add({{0xB0, 7, 1},
           {0xB0, 10, 1},
           {0xE0, 0, 10},
           {0xB0, 7, 2},
           {0xB1, 7, 5},
           {0xE0, 0, 20},
           {0xB0, 10, 3}});
    EXPECT_EQ(c.take(), (ShortMessages{{0xB0, 7, 2}, {0xB0, 10, 3}, {0xE0, 0, 20}, {0xB1, 7, 5}}));
    EXPECT_TRUE(c.empty());
}

} // namespace
} // namespace quillon
