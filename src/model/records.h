// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace quillon {

using Byte = std::uint8_t;
using Bytes = std::vector<Byte>;
using ByteView = std::span<const Byte>;

// Records are held in the instrument's internal 8-bit form, exactly as the working files store them.
inline constexpr std::size_t kProgramSize = 172;
inline constexpr std::size_t kCombiSize = 128;
inline constexpr std::size_t kEffectsSize = 29;
inline constexpr std::size_t kGlobalSize = 21;
inline constexpr std::size_t kDrumEntrySize = 7;
inline constexpr std::size_t kDrumEntryCount = 240;
inline constexpr std::size_t kDrumKitSize = 60;                                 // entries per kit
inline constexpr std::size_t kDrumTableSize = kDrumEntrySize * kDrumEntryCount; // 1680
inline constexpr std::size_t kBankSize = 100;
inline constexpr std::size_t kBankCount = 4;
inline constexpr std::size_t kNameSize = 10;

inline constexpr std::size_t kProgramBankBytes = kProgramSize * kBankSize; // 17200
inline constexpr std::size_t kCombiBankBytes = kCombiSize * kBankSize;     // 12800

// Where the effects block sits inside the two record kinds that carry one.
inline constexpr std::size_t kProgramEffectsOffset = 143;
inline constexpr std::size_t kCombiEffectsOffset = 11;

using ProgramRecord = std::array<Byte, kProgramSize>;
using CombiRecord = std::array<Byte, kCombiSize>;
using EffectsBlock = std::array<Byte, kEffectsSize>;
using GlobalBlock = std::array<Byte, kGlobalSize>;
using DrumKitEntry = std::array<Byte, kDrumEntrySize>;
using DrumKitTable = std::array<DrumKitEntry, kDrumEntryCount>;

template <typename Record> using Bank = std::array<Record, kBankSize>;
using ProgramBank = Bank<ProgramRecord>;
using CombiBank = Bank<CombiRecord>;
using ProgramBanks = std::array<ProgramBank, kBankCount>;
using CombiBanks = std::array<CombiBank, kBankCount>;

// The last sequencer message (48h) exactly as received, framing included; never decoded.
using SequencerDump = Bytes;

// The all-data image: global, drum kits, combination banks A and B, program banks A and B.
namespace all_data {
inline constexpr std::size_t kGlobalOffset = 0;
inline constexpr std::size_t kDrumsOffset = kGlobalOffset + kGlobalSize;            // 21
inline constexpr std::size_t kCombisOffset = kDrumsOffset + kDrumTableSize;         // 1701
inline constexpr std::size_t kProgramsOffset = kCombisOffset + 2 * kCombiBankBytes; // 27301
inline constexpr std::size_t kSize = kProgramsOffset + 2 * kProgramBankBytes;       // 61701
} // namespace all_data
inline constexpr std::size_t kAllDataSize = all_data::kSize;
using AllDataImage = std::array<Byte, kAllDataSize>;

// The bank letter shown for bank index 0-3.
inline char bankLetter(std::size_t bank) {
    return static_cast<char>('A' + bank);
}

// The 10-character name at the start of a program or combination record.
template <std::size_t N> std::string recordName(const std::array<Byte, N>& record) {
    static_assert(N >= kNameSize);
    return std::string(record.begin(), record.begin() + kNameSize);
}

// Names are cut to 10 characters or padded on the right with spaces.
template <std::size_t N> void setRecordName(std::array<Byte, N>& record, std::string_view name) {
    static_assert(N >= kNameSize);
    for (std::size_t i = 0; i < kNameSize; ++i)
        record[i] = i < name.size() ? static_cast<Byte>(name[i]) : Byte{' '};
}

// Copies a fixed-size record out of a byte stream; the caller has checked the length.
template <typename Record> Record recordAt(ByteView bytes, std::size_t offset) {
    Record r{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), r.size(), r.begin());
    return r;
}

// The records of a range back to back, first record first (banks, library files, dump payloads).
template <typename Range> Bytes concatRecords(const Range& records) {
    Bytes bytes;
    bytes.reserve(std::size(records) * std::tuple_size_v<typename Range::value_type>);
    for (const auto& r : records)
        bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

// Cuts as many whole records as `bytes` holds; a partial record at the end is dropped.
template <typename Record> std::vector<Record> cutRecords(ByteView bytes) {
    std::vector<Record> records(bytes.size() / std::tuple_size_v<Record>);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i] = recordAt<Record>(bytes, i * std::tuple_size_v<Record>);
    return records;
}

} // namespace quillon
