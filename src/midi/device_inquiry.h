// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "model/records.h"

namespace quillon {

// The universal device inquiry, answered by every instrument that supports it.
inline const Bytes kDeviceInquiry{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};

struct DeviceIdentity {
    std::string description;          // "Korg 01W 0 ROM 1.0 Soft Ver.1.2" or "Device Unkown"
    std::optional<int> globalChannel; // set only by a Korg reply
    std::string channelLabel;         // "Global Chn: 1", or "Midi Port Access"
    std::string shortName() const { return description.substr(0, 10); }
};

// True for a device-inquiry reply (second byte 7Eh).
inline bool isDeviceInquiryReply(ByteView message) {
    return message.size() > 1 && message[1] == 0x7E;
}

// Decodes a reply; nothing when it is too short to read (the decoding then ends silently).
std::optional<DeviceIdentity> decodeDeviceIdentity(ByteView message);

} // namespace quillon
