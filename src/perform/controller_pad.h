// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>

#include "perform/short_message.h"
#include "perform/value_stepping.h"

namespace quillon {

// The controller list: entry n is controller n; entry 0, " None", sends nothing.
inline constexpr int kControllerEntries = 100;
const std::array<std::string, kControllerEntries>& controllerEntries();
// The defaults when the settings file has no line for an assignment.
inline constexpr int kDefaultRightController = 7; // Volume
inline constexpr int kDefaultLeftController = 10; // Panpot

// A position on the mouse pad, as two 0-127 values: x grows to the right, y upwards.
struct PadPoint {
    int x = 0;
    int y = 0;
};
// A point of a pad `width` x `height` pixels large, y counted downwards as on the screen; nothing for a
// point outside the pad.
std::optional<PadPoint> padPoint(double x, double y, double width, double height);

// A joystick axis as the device reports it.
struct AxisRange {
    int min = 0;
    int max = 0;
    // A device whose axis has no extent cannot be read.
    bool usable() const { return max > min; }
};
// The whole axis spread over 0-127.
int axisValue(int position, AxisRange range);
// Only the upper half of the axis (from its middle to its maximum) spread over 0-127: the second button
// plays the quarter right of and above the middle with the full resolution.
int upperHalfValue(int position, AxisRange range);

enum PadButton { kNoButton = 0, kLeftButton = 1, kRightButton = 2, kBothButtons = 3 };

// What a move or release changes in the window: the messages, the value label ("64/100"), and where
// the crosshair and the value sliders go (x for the right-button controller, y for the left one).
struct PadOutput {
    ShortMessages messages;
    std::optional<std::string> label;
    std::optional<int> x;
    std::optional<int> y;
};

// The joystick window's controllers: the mouse pad, a game-port joystick, and the after-touch,
// pitch-bend and two controller sliders, all on one channel. The right mouse button (and the x axis)
// plays the RM controller, the left button (and the y axis) the LM controller.
class ControllerPad {
public:
    int rightController = kDefaultRightController;
    int leftController = kDefaultLeftController;
    int channel = 0;
    bool autoReset = false;

    // " RM: 7:Volume", " LM: 10:Panpot"
    std::string rightCaption() const;
    std::string leftCaption() const;

    // The mouse pad with `buttons` held at `point`.
    PadOutput padMove(int buttons, PadPoint point) const;
    // `released` came up; with auto reset the released controllers go back to 0.
    PadOutput padRelease(int released) const;
    // The game-port joystick moved with button 1 or 2 held; with button 2 only moves in the quarter right
    // of and above the middle count.
    PadOutput stickMove(int button, int x, int y, AxisRange xRange, AxisRange yRange) const;
    PadOutput stickRelease() const;

    // One controller value; nothing for " None".
    ShortMessages rightValue(int value) const;
    ShortMessages leftValue(int value) const;
    ShortMessage afterTouch(int value) const;
    ShortMessage pitchBend(int value) const;

private:
    ShortMessages controller(int number, int value) const;
};

} // namespace quillon
