// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "model/records.h"

namespace quillon {

// A channel message as the performance tools make it: the status byte and its data bytes. Program
// change and channel pressure use data1 only; the output drops data2 for them.
struct ShortMessage {
    Byte status = 0;
    Byte data1 = 0;
    Byte data2 = 0;
    bool operator==(const ShortMessage&) const = default;
};
using ShortMessages = std::vector<ShortMessage>;

inline ShortMessage noteOn(int channel, int note, int velocity) {
    return {static_cast<Byte>(0x90 | (channel & 0x0F)), static_cast<Byte>(note & 0x7F),
            static_cast<Byte>(velocity & 0x7F)};
}
inline ShortMessage noteOff(int channel, int note) {
    return {static_cast<Byte>(0x80 | (channel & 0x0F)), static_cast<Byte>(note & 0x7F), 0};
}
inline ShortMessage controlChange(int channel, int controller, int value) {
    return {static_cast<Byte>(0xB0 | (channel & 0x0F)), static_cast<Byte>(controller & 0x7F),
            static_cast<Byte>(value & 0x7F)};
}

} // namespace quillon
