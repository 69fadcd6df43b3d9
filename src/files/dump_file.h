// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace quillon {

// Every kind of file the program can load, told apart by content (and, for library files, which are
// plain records with no header, by extension).
enum class DumpFileKind {
    Unknown,
    SingleProgram,  // 40h message, 203 bytes
    SingleCombi,    // 49h message, 153 bytes
    ProgramBanks,   // 4Ch message, 39322 bytes
    CombiBanks,     // 4Dh message, 29265 bytes
    GlobalMessage,  // 51h message, 31 bytes
    DrumKitMessage, // 52h message, 1927 bytes
    ProgramBank,    // raw bank, 17200 bytes
    CombiBank,      // raw bank, 12800 bytes
    AllDataImage,   // .01w, 61701 bytes
    AllDataMessage, // 50h message
    ProgramLibrary, // .1pl: any number of 172-byte records
    CombiLibrary,   // .1cl: any number of 128-byte records
    DrumKit,        // .drk: one kit, 60 entries of 7 bytes
};

// What a file holds, decoded. Programs and combinations are listed in file order; for banks and
// all-data files the first record is bank A (or the raw bank's) entry 00.
struct DumpFileContents {
    DumpFileKind kind = DumpFileKind::Unknown;
    std::vector<ProgramRecord> programs;
    std::vector<CombiRecord> combis;
    std::optional<AllDataImage> image;
    std::optional<GlobalBlock> global;
    std::optional<DrumKitTable> drums;
    std::optional<std::array<DrumKitEntry, kDrumKitSize>> kit; // a single kit (.drk)
};

struct RecognizedFile {
    DumpFileKind kind = DumpFileKind::Unknown;
    std::string reason; // why an unknown file was refused, for the user
};

// `extension` is the file's extension with its dot, in any case (".1PL").
RecognizedFile recognizeDumpFile(ByteView bytes, std::string_view extension);
// Decodes a recognised file; nothing for an unknown one.
std::optional<DumpFileContents> readDumpFile(ByteView bytes, std::string_view extension);

// "program banks message (4Ch)" and the like, for the first line of `quillon-cli info`.
std::string_view describe(DumpFileKind kind);
// True when the records of the kind sit in numbered banks (A 00 onwards) rather than in a list.
bool isBanked(DumpFileKind kind);

std::string lowercase(std::string_view text);

} // namespace quillon
