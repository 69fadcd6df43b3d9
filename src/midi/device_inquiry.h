// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "model/dump_format.h"
#include "model/records.h"

namespace quillon {

// The universal device inquiry, answered by every instrument that supports it.
inline const Bytes kDeviceInquiry{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};

// What the reply's family and member codes say of the instrument: the 01W family (2Bh) has one member
// code per model; the desk and rack models share every message, the Pro models add a multisound and
// eight drum sounds.
inline constexpr Byte k01WFamily = k01WModel; // the model byte of its SysEx header
enum class Korg01WModel { Plain, FD, Rack, Pro, ProX };
// The model of a member code; nothing for a code the 01W family has not used.
std::optional<Korg01WModel> modelOfMember(Byte memberCode);
inline bool isProModel(Korg01WModel model) {
    return model == Korg01WModel::Pro || model == Korg01WModel::ProX;
}

struct DeviceIdentity {
    std::string description;          // "Korg 01W 0 ROM 1.0 Soft Ver.1.2" or "Device Unkown"
    std::optional<int> globalChannel; // set only by a Korg reply
    std::string channelLabel;         // "Global Chn: 1", or "Midi Port Access"
    bool korg01W = false;             // a Korg of the 01W family
    Byte memberCode = 0;              // of a 01W: which model answered
    std::string shortName() const { return description.substr(0, 10); }
    // A 01W whose member code names a model Quillon knows.
    std::optional<Korg01WModel> model() const { return korg01W ? modelOfMember(memberCode) : std::nullopt; }
};

// A device-inquiry reply (an identity reply) as an instrument sends it: manufacturer, family and member
// code, ROM 1.0, software 1.2, byte 3 carrying the global channel.
Bytes identityReply(int channel, Byte manufacturer, Byte family, Byte memberCode);

// True for a device-inquiry reply (second byte 7Eh).
inline bool isDeviceInquiryReply(ByteView message) {
    return message.size() > 1 && message[1] == 0x7E;
}

// Decodes a reply; nothing when it is too short to read (the decoding then ends silently).
std::optional<DeviceIdentity> decodeDeviceIdentity(ByteView message);

} // namespace quillon
