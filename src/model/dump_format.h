// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/pack7.h"
#include "model/records.h"

namespace quillon {

// Function codes of the instrument's SysEx messages (byte 5, counting F0 as byte 1).
namespace fn {
inline constexpr Byte kProgram = 0x40;
inline constexpr Byte kParameterChange = 0x41;
inline constexpr Byte kCardMultisoundNames = 0x45;
inline constexpr Byte kCardDrumNames = 0x47;
inline constexpr Byte kSequencer = 0x48;
inline constexpr Byte kCombi = 0x49;
inline constexpr Byte kProgramBanks = 0x4C;
inline constexpr Byte kCombiBanks = 0x4D;
inline constexpr Byte kAllData = 0x50;
inline constexpr Byte kGlobal = 0x51;
inline constexpr Byte kDrumKits = 0x52;
} // namespace fn

inline constexpr Byte kSysexStart = 0xF0;
inline constexpr Byte kSysexEnd = 0xF7;
inline constexpr Byte kKorgId = 0x42;
inline constexpr Byte k01WModel = 0x2B;
inline constexpr std::size_t kFunctionIndex = 4;
// A drum kit's parameter change, which the drum records build and take apart themselves.
inline constexpr Byte kDrumParameterChange = 0x53;

// The fixed shape of one kind of dump message: header bytes before the packed data, the packed data, F7.
struct DumpLayout {
    Byte function;
    std::size_t headerSize;   // 5 for single items, 6 for banks, global and drum kits (a 00 follows)
    std::size_t internalSize; // the records carried, in internal form
    constexpr std::size_t packedSize() const { return packedLength(internalSize); }
    constexpr std::size_t messageSize() const { return headerSize + packedSize() + 1; }
};

inline constexpr DumpLayout kProgramDump{fn::kProgram, 5, kProgramSize};
inline constexpr DumpLayout kCombiDump{fn::kCombi, 5, kCombiSize};
inline constexpr DumpLayout kProgramBanksDump{fn::kProgramBanks, 6, 2 * kProgramBankBytes};
inline constexpr DumpLayout kCombiBanksDump{fn::kCombiBanks, 6, 2 * kCombiBankBytes};
inline constexpr DumpLayout kGlobalDump{fn::kGlobal, 6, kGlobalSize};
inline constexpr DumpLayout kDrumKitsDump{fn::kDrumKits, 6, kDrumTableSize};

static_assert(kProgramDump.messageSize() == 203 && kProgramDump.packedSize() == 197);
static_assert(kCombiDump.messageSize() == 153 && kCombiDump.packedSize() == 147);
static_assert(kProgramBanksDump.messageSize() == 39322 && kProgramBanksDump.packedSize() == 39315);
static_assert(kCombiBanksDump.messageSize() == 29265 && kCombiBanksDump.packedSize() == 29258);
static_assert(kGlobalDump.messageSize() == 31);
static_assert(kDrumKitsDump.messageSize() == 1927);

// The all-data dump has an 8-byte header; its data runs to at most 70640 packed bytes, of which the
// first 70516 carry the 61701-byte image.
inline constexpr std::size_t kAllDataHeaderSize = 8;
inline constexpr std::size_t kAllDataPackedTaken = 70640;
inline constexpr std::size_t kAllDataPackedNeeded = packedLength(kAllDataSize);
static_assert(kAllDataPackedNeeded == 70516);

// Card name dumps: a 7-byte header whose last byte is the number of names.
inline constexpr std::size_t kCardNamesHeaderSize = 7;

// The third header byte carries the global channel 0-15.
inline Byte channelByte(int channel) {
    return static_cast<Byte>(0x30 + (channel & 0x0F));
}

// True when a message starts F0 42 3n 2B ff: a 01W's, on any channel.
inline bool has01WHeader(ByteView message) {
    return message.size() > kFunctionIndex && message[0] == kSysexStart && message[1] == kKorgId &&
           (message[2] & 0xF0) == 0x30 && message[3] == k01WModel;
}
// True for F0 42 3n 2B ff ... F7 of exactly `size` bytes.
bool is01WMessage(ByteView message, Byte function, std::size_t size);
// True when a message has the length and function code of `layout`; the decoders look at nothing else,
// as the instrument's own framing allows (the dispatcher has checked the header before).
inline bool hasLayout(ByteView message, const DumpLayout& layout) {
    return message.size() == layout.messageSize() && message[kFunctionIndex] == layout.function;
}
// The function code of a message, or 0 when it is too short to have one.
inline Byte functionOf(ByteView message) {
    return message.size() > kFunctionIndex ? message[kFunctionIndex] : 0;
}

} // namespace quillon
