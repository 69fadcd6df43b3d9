// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/device_inquiry.h"

#include <iterator>

namespace quillon {

// Member codes 0 to 4 index the table in order, so 2 gives Rack, and any code of 5 or above gives
// nothing.
std::optional<Korg01WModel> modelOfMember(Byte memberCode) {
    // The codes in the order the models came out: 01W, 01W FD, 01R/W, 01W Pro, 01W ProX.
    constexpr Korg01WModel kModels[] = {Korg01WModel::Plain, Korg01WModel::FD, Korg01WModel::Rack,
                                        Korg01WModel::Pro, Korg01WModel::ProX};
    if (memberCode >= std::size(kModels))
        return std::nullopt;
    return kModels[memberCode];
}

Bytes identityReply(int channel, Byte manufacturer, Byte family, Byte memberCode) {
    // This builds 15 bytes. Only the low nibble of `channel` is kept, so 17 gives 01.
    return {0xF0,   0x7E, static_cast<Byte>(channel & 0x0F),
            0x06,   0x02, manufacturer,
            family, 0x00, memberCode,
            0x00,   0x01, 0x00,
            0x01,   0x02, 0xF7};
}

std::optional<DeviceIdentity> decodeDeviceIdentity(ByteView m) {
    // Byte positions below count from 1, F0 being byte 1.
    auto at = [&](std::size_t position) { return m[position - 1]; };
    // Six bytes are the least that still holds the manufacturer byte.
    if (m.size() < 6)
        return std::nullopt;
    DeviceIdentity id;
    // A reply from another maker returns here before the 14-byte check, with no global channel
    // set.
    if (at(6) != 0x42) {
        id.description = "Device Unkown";
        id.channelLabel = "Midi Port Access";
        return id;
    }
    if (m.size() < 14)
        return std::nullopt;
    id.description = "Korg ";
    if (at(7) == k01WFamily) {
        id.description += "01W";
        const Byte variant = at(9);
        id.korg01W = true;
        id.memberCode = variant;
        // Member 3 gives "Korg 01W 3", while member 2 gives "Korg 01WR/W". Any other code leaves
        // "Korg 01W".
        if (variant == 0 || variant == 1 || variant == 3 || variant == 4)
            id.description += " " + std::to_string(variant);
        else if (variant == 2)
            id.description += "R/W";
    }
    // The four version bytes print as decimals, so the reply built by identityReply reads " ROM
    // 1.0 Soft Ver.1.2".
    id.description += " ROM " + std::to_string(at(11)) + "." + std::to_string(at(12)) + " Soft Ver." +
                      std::to_string(at(13)) + "." + std::to_string(at(14));
    // The channel is kept 0-based and shown 1-based: byte 3 = 30h gives "Global Chn: 1".
    id.globalChannel = at(3) & 0x0F;
    id.channelLabel = "Global Chn: " + std::to_string(*id.globalChannel + 1);
    return id;
}

} // namespace quillon
