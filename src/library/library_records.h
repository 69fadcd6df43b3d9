// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "model/records.h"

namespace quillon {

// One entry of the effect library: an 80-character label, then the effects block it describes.
inline constexpr std::size_t kEffectLabelSize = 80;
inline constexpr std::size_t kEffectEntrySize = kEffectLabelSize + kEffectsSize; // 109
using EffectEntry = std::array<Byte, kEffectEntrySize>;

// What the library core needs to know of each record kind. Everything that differs between the four
// libraries is here, so the list operations, files, sorting and duplicate finding stay one code.
template <typename Record> struct LibraryRecord;

template <> struct LibraryRecord<ProgramRecord> {
    static constexpr std::string_view kExtension = ".1pl";
    static constexpr std::size_t kNameSize = quillon::kNameSize; // renamed bytes
    static constexpr std::size_t kSortSize = quillon::kNameSize; // the bytes Sort orders by
    // Byte 142 is unused by the instrument and cleared whenever a program is stored, so two programs that
    // differ only there sound the same.
    static constexpr bool carriesSound(std::size_t i) { return i >= kNameSize && i != 142; }
};

template <> struct LibraryRecord<CombiRecord> {
    static constexpr std::string_view kExtension = ".1cl";
    static constexpr std::size_t kNameSize = quillon::kNameSize;
    static constexpr std::size_t kSortSize = quillon::kNameSize;
    // Byte 10 is a constant the instrument does not read.
    static constexpr bool carriesSound(std::size_t i) { return i > kNameSize; }
};

template <> struct LibraryRecord<EffectEntry> {
    static constexpr std::string_view kExtension = ".kfx";
    static constexpr std::size_t kNameSize = kEffectLabelSize;
    static constexpr std::size_t kSortSize = quillon::kNameSize;
    static constexpr bool carriesSound(std::size_t i) { return i >= kEffectLabelSize; }
};

template <> struct LibraryRecord<DrumKitEntry> {
    static constexpr std::string_view kExtension = ".drl";
    static constexpr std::size_t kNameSize = 0; // a drum entry has no name; every byte is the sound
    static constexpr std::size_t kSortSize = 0;
    static constexpr bool carriesSound(std::size_t) { return true; }
};

// Sorting and searching fold letters the way a user expects of names typed on a computer keyboard: A-Z
// as a-z. Other bytes (the instrument's own symbols, Latin-1) compare as they are.
inline constexpr Byte foldCase(Byte b) {
    return b >= 'A' && b <= 'Z' ? static_cast<Byte>(b + ('a' - 'A')) : b;
}

// True when the sounds of two records are identical: every byte that carries sound is equal, whatever
// the names.
template <typename Record> bool sameSound(const Record& a, const Record& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LibraryRecord<Record>::carriesSound(i) && a[i] != b[i])
            return false;
    return true;
}

// A hash of the bytes that carry sound (FNV-1a), equal for records of the same sound.
template <typename Record> std::uint64_t soundHash(const Record& r) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < r.size(); ++i)
        if (LibraryRecord<Record>::carriesSound(i)) {
            h ^= r[i];
            h *= 1099511628211ull;
        }
    return h;
}

// The name cut or padded with spaces to the kind's name length, written into the record.
template <typename Record> void renameRecord(Record& r, std::string_view name) {
    for (std::size_t i = 0; i < LibraryRecord<Record>::kNameSize; ++i)
        r[i] = i < name.size() ? static_cast<Byte>(name[i]) : Byte{' '};
}

} // namespace quillon
