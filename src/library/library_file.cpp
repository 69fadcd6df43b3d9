// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/library_file.h"

#include <system_error>

#include "files/file_io.h"
#include "model/dump_codec.h"
#include "model/dump_format.h"

namespace quillon {

namespace fs = std::filesystem;

namespace {

// The packed bank dumps an insert takes: the file's length and the function code at offset 4.
constexpr std::size_t kProgramBanksFileSize = 39322;
// An insert reads a file of exactly this length as a packed combination bank dump, just as a file
// of kProgramBanksFileSize is read as a program bank dump.
constexpr std::size_t kCombiBanksFileSize = 29265;
constexpr std::size_t kFunctionOffset = 4;

// Three readings are tried in turn, and each one that applies replaces the one before. A length
// that is a whole number of records (at least one) is cut from the start. A length of exactly
// kAllDataSize gives the 2 * kBankSize records starting at imageOffset. An empty file from the
// browser gives an empty list. When none of these applies, the result stays nothing.
template <typename Record>
std::optional<std::vector<Record>> recordsOrImage(ByteView bytes, LibrarySource source,
                                                  std::size_t imageOffset) {
    constexpr std::size_t size = sizeof(Record);
    std::optional<std::vector<Record>> records;
    if (bytes.size() >= size && bytes.size() % size == 0)
        records = cutRecords<Record>(bytes);
    // An all-data image is told by its length, and that test wins.
    if (bytes.size() == kAllDataSize)
        records = cutRecords<Record>(bytes.subspan(imageOffset, 2 * kBankSize * size));
    // An empty file fails the first test, because it is shorter than one record, so only this line
    // can give it a list.
    if (bytes.empty() && source == LibrarySource::BrowserLoad)
        records.emplace();
    return records;
}

} // namespace

std::optional<std::vector<ProgramRecord>> programsFromFile(ByteView bytes, LibrarySource source) {
    auto records = recordsOrImage<ProgramRecord>(bytes, source, all_data::kProgramsOffset);
    // For an insert, the packed bank length wins over the readings above, even when that length is
    // also a whole number of records. The list stays empty when the byte at kFunctionOffset holds
    // another function code.
    if (source == LibrarySource::Insert && bytes.size() == kProgramBanksFileSize) {
        records.emplace();
        if (bytes[kFunctionOffset] == 0x4C)
            decodeProgramBanksToList(bytes, *records);
    }
    return records;
}

// The browser's load is passed on as a plain load, so an empty combination file gives nothing.
std::optional<std::vector<CombiRecord>> combisFromFile(ByteView bytes, LibrarySource source) {
    // Only the program library takes an empty file from its file browser.
    auto records = recordsOrImage<CombiRecord>(
        bytes, source == LibrarySource::BrowserLoad ? LibrarySource::Load : source, all_data::kCombisOffset);
    if (source == LibrarySource::Insert && bytes.size() == kCombiBanksFileSize) {
        records.emplace();
        if (bytes[kFunctionOffset] == 0x4D)
            decodeCombiBanksToList(bytes, *records);
    }
    return records;
}

std::optional<std::vector<EffectEntry>> effectEntriesFromFile(ByteView bytes) {
    // An empty file passes this test, because 0 is a whole number of entries, and gives an empty
    // list.
    if (bytes.size() % kEffectEntrySize != 0)
        return std::nullopt;
    return cutRecords<EffectEntry>(bytes);
}

std::optional<std::vector<DrumKitEntry>> drumEntriesFromFile(ByteView bytes) {
    // A file holding only the tag gives an empty list; a file shorter than the tag gives nothing.
    if (bytes.size() < kDrumLibraryTag.size())
        return std::nullopt;
    return cutRecords<DrumKitEntry>(bytes.subspan(kDrumLibraryTag.size()));
}

std::optional<Bytes> readLibraryBytes(const fs::path& path, LibraryReadError& error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = LibraryReadError::Unreadable;
        return std::nullopt;
    }
    // On failure, file_size sets ec and returns the largest uintmax_t, which also exceeds the
    // limit. The ec test tells such a failed look (Unreadable) from a file that is really too
    // large (TooLarge).
    if (fs::file_size(path, ec) > kMaxLibraryFileSize || ec) {
        error = ec ? LibraryReadError::Unreadable : LibraryReadError::TooLarge;
        return std::nullopt;
    }
    auto bytes = readWholeFile(path, kMaxLibraryFileSize);
    // The file may have grown between the two looks.
    error = bytes ? LibraryReadError::None : LibraryReadError::Unreadable;
    return bytes;
}

bool writeLibraryBytes(const fs::path& path, ByteView bytes) {
    return writeFileAtomically(path, bytes);
}

bool hasLibraryExtension(const std::string& path, std::string_view extension) {
    // The leading dot is dropped, so ".1pl" becomes "1pl" and "x.1PL" passes. The second length
    // test keeps the index below in range when an extension is longer than the path.
    const std::string_view bare = extension.substr(1);
    if (path.size() < 5 || path.size() < bare.size())
        return false;
    for (std::size_t i = 0; i < bare.size(); ++i)
        if (foldCase(static_cast<Byte>(path[path.size() - bare.size() + i])) !=
            foldCase(static_cast<Byte>(bare[i])))
            return false;
    return true;
}

} // namespace quillon
