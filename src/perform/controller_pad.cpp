// SPDX-License-Identifier: GPL-3.0-or-later
#include "perform/controller_pad.h"

#include <algorithm>
#include <cmath>

namespace quillon {

const std::array<std::string, kControllerEntries>& controllerEntries() {
    // Built once, on the first call. Every entry reads "n:CC" unless entry 0 or one of the
    // thirteen named controllers overrides it.
    static const auto entries = [] {
        std::array<std::string, kControllerEntries> e;
        for (int n = 1; n < kControllerEntries; ++n)
            e[static_cast<std::size_t>(n)] = std::to_string(n) + ":CC";
        e[0] = " None";
        const std::pair<int, const char*> named[] = {
            {1, "Pitch Modulation"}, {2, "VDF Modulation"}, {6, "DataEntMSB"},  {7, "Volume"},
            {8, "Balance"},          {10, "Panpot"},        {11, "Expression"}, {12, "Effect Cnt1"},
            {13, "Effect Cnt2"},     {32, "BankSelLSB"},    {64, "Damper Ped"}, {91, "Effect1 ON/OFF"},
            {92, "Effect2 ON/OFF"}};
        for (const auto& [n, name] : named)
            e[static_cast<std::size_t>(n)] = std::to_string(n) + ":" + name;
        return e;
    }();
    return entries;
}

std::optional<PadPoint> padPoint(double x, double y, double width, double height) {
    // The negated comparisons also reject NaN. Points exactly on an edge count as outside.
    if (!(width > 0) || !(height > 0) || !(x > 0) || !(y > 0) || !(x < width) || !(y < height))
        return std::nullopt;
    const auto scale = [](double v, double extent) {
        return std::clamp(static_cast<int>(v * 128 / extent), 0, 127);
    };
    // y is flipped so upwards grows. For example, on a 200 x 200 pad, (100, 50) gives (64, 96).
    return PadPoint{scale(x, width), scale(height - y, height)};
}

int axisValue(int position, AxisRange range) {
    if (!range.usable())
        return 0;
    // Computed in long long so that wide device ranges cannot overflow. For example, position 128
    // on 0-255 gives 128 * 127 / 255 = 63.
    const long long v = (static_cast<long long>(position) - range.min) * 127 /
                        (static_cast<long long>(range.max) - range.min);
    return static_cast<int>(std::clamp<long long>(v, 0, 127));
}

int upperHalfValue(int position, AxisRange range) {
    if (!range.usable())
        return 0;
    // For example, on 0-255 the middle is 127, so position 191 gives 64 * 127 / 128 = 63 and
    // positions below the middle give 0. When rounding leaves no room above the middle, as for
    // -1..0, the value jumps from 0 to 127 at the maximum.
    const long long middle = (static_cast<long long>(range.min) + range.max) / 2;
    if (range.max <= middle)
        return position >= range.max ? 127 : 0;
    const long long v = (position - middle) * 127 / (range.max - middle);
    return static_cast<int>(std::clamp<long long>(v, 0, 127));
}

std::string ControllerPad::rightCaption() const {
    // Assignments outside 0-99 show as the nearest list entry.
    return " RM: " + controllerEntries()[static_cast<std::size_t>(std::clamp(rightController, 0, 99))];
}

std::string ControllerPad::leftCaption() const {
    return " LM: " + controllerEntries()[static_cast<std::size_t>(std::clamp(leftController, 0, 99))];
}

ShortMessages ControllerPad::controller(int number, int value) const {
    // Controller 0 (" None") and numbers from 100 up send nothing; the value is clamped to 0-127.
    if (number <= 0 || number >= kControllerEntries)
        return {};
    return {controlChange(channel, number, std::clamp(value, 0, 127))};
}

ShortMessages ControllerPad::rightValue(int value) const {
    return controller(rightController, value);
}

ShortMessages ControllerPad::leftValue(int value) const {
    return controller(leftController, value);
}

ShortMessage ControllerPad::afterTouch(int value) const {
    // Channel pressure: status D0h with the channel's low four bits. The value goes in the first
    // data byte, and the unused third byte is 0.
    return {static_cast<Byte>(0xD0 | (channel & 0x0F)), static_cast<Byte>(std::clamp(value, 0, 127)), 0};
}

ShortMessage ControllerPad::pitchBend(int value) const {
    // The value goes into the most significant data byte and the least significant is 0. So 0-127
    // covers the whole bend range in coarse steps, with 64 at the centre.
    return {static_cast<Byte>(0xE0 | (channel & 0x0F)), 0, static_cast<Byte>(std::clamp(value, 0, 127))};
}

PadOutput ControllerPad::padMove(int buttons, PadPoint p) const {
    PadOutput out;
    const auto append = [&out](const ShortMessages& m) {
        out.messages.insert(out.messages.end(), m.begin(), m.end());
    };
    // Only the two button bits count. The label shows the left (y) value first, and with no button
    // held the output is empty.
    switch (buttons & kBothButtons) {
    case kBothButtons:
        append(rightValue(p.x));
        append(leftValue(p.y));
        out.label = std::to_string(p.y) + "/" + std::to_string(p.x);
        out.x = p.x;
        out.y = p.y;
        break;
    case kLeftButton:
        append(leftValue(p.y));
        out.label = std::to_string(p.y) + "/0";
        out.y = p.y;
        break;
    case kRightButton:
        append(rightValue(p.x));
        out.label = "0/" + std::to_string(p.x);
        out.x = p.x;
        break;
    default:
        break;
    }
    return out;
}

PadOutput ControllerPad::padRelease(int released) const {
    PadOutput out;
    // Without auto reset, or when neither button came up, nothing changes. The label reads "0/0"
    // even when only one button was released.
    if (!autoReset || (released & kBothButtons) == 0)
        return out;
    out.label = "0/0";
    if (released & kRightButton) {
        out.messages = rightValue(0);
        out.x = 0;
    }
    if (released & kLeftButton) {
        const ShortMessages left = leftValue(0);
        out.messages.insert(out.messages.end(), left.begin(), left.end());
        out.y = 0;
    }
    return out;
}

PadOutput ControllerPad::stickMove(int button, int x, int y, AxisRange xRange, AxisRange yRange) const {
    if (!xRange.usable() || !yRange.usable() || (button != 1 && button != 2))
        return {};
    // Up on the stick is the axis minimum; up on the pad is a high value.
    const int yUp = yRange.max - (y - yRange.min);
    // The second button plays the quarter right of and above the middle; moves elsewhere do not count
    // (the controllers keep their values, rather than dropping to 0 the moment the stick strays).
    if (button == 2 && (x < (xRange.min + xRange.max) / 2 || yUp < (yRange.min + yRange.max) / 2))
        return {};
    // Button 1 spreads the whole axes over 0-127, and button 2 only their upper halves. Either way
    // both controllers are sent.
    const PadPoint p = button == 1 ? PadPoint{axisValue(x, xRange), axisValue(yUp, yRange)}
                                   : PadPoint{upperHalfValue(x, xRange), upperHalfValue(yUp, yRange)};
    return padMove(kBothButtons, p);
}

PadOutput ControllerPad::stickRelease() const {
    // Both controllers are reset together, and only with auto reset on.
    return padRelease(kBothButtons);
}

} // namespace quillon
