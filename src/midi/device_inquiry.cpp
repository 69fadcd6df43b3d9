// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/device_inquiry.h"

namespace quillon {

std::optional<DeviceIdentity> decodeDeviceIdentity(ByteView m) {
    // Byte positions below count from 1, F0 being byte 1.
    auto at = [&](std::size_t position) { return m[position - 1]; };
    if (m.size() < 6)
        return std::nullopt;
    DeviceIdentity id;
    if (at(6) != 0x42) {
        id.description = "Device Unkown";
        id.channelLabel = "Midi Port Access";
        return id;
    }
    if (m.size() < 14)
        return std::nullopt;
    id.description = "Korg ";
    if (at(7) == 0x2B) {
        id.description += "01W";
        const Byte variant = at(9);
        if (variant == 0 || variant == 1 || variant == 3 || variant == 4)
            id.description += " " + std::to_string(variant);
        else if (variant == 2)
            id.description += "R/W";
    }
    id.description += " ROM " + std::to_string(at(11)) + "." + std::to_string(at(12)) + " Soft Ver." +
                      std::to_string(at(13)) + "." + std::to_string(at(14));
    id.globalChannel = at(3) & 0x0F;
    id.channelLabel = "Global Chn: " + std::to_string(*id.globalChannel + 1);
    return id;
}

} // namespace quillon
