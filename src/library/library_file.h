// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "library/library_records.h"

namespace quillon {

// What a file is read for: replacing the library (Load Library, a drop, the file list), the file browser's
// load (which also takes an empty file as an empty library), or filling the bank grid (which also takes a
// packed bank dump).
enum class LibrarySource { Load, BrowserLoad, Insert };

// No library comes near this (100,000 programs are 17 MB); a larger file is refused unread.
inline constexpr std::uintmax_t kMaxLibraryFileSize = std::uintmax_t{1} << 30;

// The drum sound library's files begin with this tag.
inline constexpr std::string_view kDrumLibraryTag = "Korg01W";

// The records a file holds for a library of this kind, told by its length alone, whatever its extension:
// a whole number of records (at least one), an all-data image (its 200 programs or combinations, bank A
// first), and for an insert a packed bank dump (an empty list when its function code is another). Nothing
// when the length fits no rule.
std::optional<std::vector<ProgramRecord>> programsFromFile(ByteView bytes, LibrarySource source);
std::optional<std::vector<CombiRecord>> combisFromFile(ByteView bytes, LibrarySource source);
// Any whole number of entries, none included.
std::optional<std::vector<EffectEntry>> effectEntriesFromFile(ByteView bytes);
// The tag (not checked), then whole entries; a piece shorter than an entry at the end is dropped, since
// kept it would shift every entry after it once the library is saved again.
std::optional<std::vector<DrumKitEntry>> drumEntriesFromFile(ByteView bytes);

template <typename Record>
std::optional<std::vector<Record>> libraryRecordsFromBytes(ByteView bytes, LibrarySource source) {
    if constexpr (std::is_same_v<Record, ProgramRecord>)
        return programsFromFile(bytes, source);
    else if constexpr (std::is_same_v<Record, CombiRecord>)
        return combisFromFile(bytes, source);
    else if constexpr (std::is_same_v<Record, EffectEntry>)
        return effectEntriesFromFile(bytes);
    else
        return drumEntriesFromFile(bytes);
}

// Why a library file could not be read.
enum class LibraryReadError { None, Unreadable, TooLarge, NoRecords };

template <typename Record> struct LibraryRead {
    std::vector<Record> records;
    LibraryReadError error = LibraryReadError::None;
    explicit operator bool() const { return error == LibraryReadError::None; }
};

// Checks the size before reading, so a disk image dropped by mistake is never read into memory.
std::optional<Bytes> readLibraryBytes(const std::filesystem::path& path, LibraryReadError& error);

template <typename Record>
LibraryRead<Record> readLibraryFile(const std::filesystem::path& path, LibrarySource source) {
    LibraryRead<Record> read;
    const auto bytes = readLibraryBytes(path, read.error);
    if (!bytes)
        return read;
    if (auto records = libraryRecordsFromBytes<Record>(*bytes, source))
        read.records = std::move(*records);
    else
        read.error = LibraryReadError::NoRecords;
    return read;
}

// A library file: the records back to back, first entry first (after the tag for drum entries).
template <typename Record> Bytes libraryFileBytes(const std::vector<Record>& records) {
    Bytes bytes;
    if constexpr (std::is_same_v<Record, DrumKitEntry>)
        bytes.assign(kDrumLibraryTag.begin(), kDrumLibraryTag.end());
    bytes.reserve(bytes.size() + records.size() * sizeof(Record));
    for (const Record& r : records)
        bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

// Replaces the file atomically; false (the old file untouched) when it cannot be written.
bool writeLibraryBytes(const std::filesystem::path& path, ByteView bytes);
template <typename Record>
bool writeLibraryFile(const std::filesystem::path& path, const std::vector<Record>& records) {
    return writeLibraryBytes(path, libraryFileBytes(records));
}

// True when `path` may be saved to without asking for a name: at least 5 characters, ending in the
// kind's extension without its dot ("1pl"), letters in any case.
bool hasLibraryExtension(const std::string& path, std::string_view extension);

} // namespace quillon
