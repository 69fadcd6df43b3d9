// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/dump_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "model/all_data.h"
#include "model/dump_codec.h"

namespace quillon {

namespace {

// Pairs a message kind with the layout whose function code and message size identify it;
// recognizeDumpFile tries them in order and takes the first match.
struct MessageKind {
    DumpFileKind kind;
    const DumpLayout* layout;
};

constexpr MessageKind kMessageKinds[] = {
    {DumpFileKind::SingleProgram, &kProgramDump},     {DumpFileKind::SingleCombi, &kCombiDump},
    {DumpFileKind::ProgramBanks, &kProgramBanksDump}, {DumpFileKind::CombiBanks, &kCombiBanksDump},
    {DumpFileKind::GlobalMessage, &kGlobalDump},      {DumpFileKind::DrumKitMessage, &kDrumKitsDump},
};

std::string hex(Byte b) {
    // Two hex digits, the h and the terminator fill the four chars: 0x42 gives "42h".
    char text[4];
    std::snprintf(text, sizeof text, "%02Xh", b);
    return text;
}

std::string whyUnknown(ByteView bytes) {
    const std::string size = std::to_string(bytes.size()) + " bytes";
    // The checks go from the outside in, so the reason names the first thing that differs from a
    // known dump.
    if (bytes.empty())
        return "the file is empty";
    if (bytes[0] != kSysexStart)
        return "no dump of " + size + " is known (not a SysEx message, and no record file has this length)";
    // From here on the file has at least five bytes, so bytes 1 and 3 can be read.
    if (bytes.size() < 5)
        return "a SysEx message too short to be a dump (" + size + ")";
    if (bytes[1] != kKorgId)
        return "a SysEx message from another manufacturer (ID " + hex(bytes[1]) + ", Korg is 42h)";
    if (bytes[3] != k01WModel)
        return "a Korg SysEx message for another model (model byte " + hex(bytes[3]) + ", the 01W is 2Bh)";
    // Only reached after isAllDataMessage refused the file, so an all-data function here means the
    // message did not decode.
    if (bytes[kFunctionIndex] == fn::kAllData)
        return "an all-data message too short to hold the whole memory (" + size + ")";
    return "a 01W message with function " + hex(bytes[kFunctionIndex]) + " and " + size +
           ", which is no dump of a known length (truncated or of another kind)";
}

bool isAllDataMessage(ByteView bytes) {
    // The cheap length, header and function tests run first, so the full decode is only tried on a
    // plausible message; readDumpFile decodes it again.
    return bytes.size() > kAllDataHeaderSize && has01WHeader(bytes) &&
           bytes[kFunctionIndex] == fn::kAllData && decodeAllDataImage(bytes).has_value();
}

// Bank is named explicitly as it cannot be deduced from the list; banks are appended in order, so
// bank A entry 00 comes first.
template <typename Bank> void appendBanks(std::vector<typename Bank::value_type>& list, const auto& banks) {
    for (const Bank& bank : banks)
        list.insert(list.end(), bank.begin(), bank.end());
}

void fillFromImage(DumpFileContents& c, const AllDataImage& image) {
    // The image is kept whole alongside its parts, with programs and combinations flattened into
    // single lists.
    const AllDataParts parts = splitAllData(image);
    c.image = image;
    c.global = parts.global;
    c.drums = parts.drums;
    appendBanks<ProgramBank>(c.programs, parts.programs);
    appendBanks<CombiBank>(c.combis, parts.combis);
}

} // namespace

std::string lowercase(std::string_view text) {
    std::string s(text);
    // Each char goes through unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return s;
}

RecognizedFile recognizeDumpFile(ByteView bytes, std::string_view extension) {
    const std::string ext = lowercase(extension);
    // Library files carry no header, so the extension decides before any content test, and a
    // wrong-length .1pl, .1cl or .drk is refused without trying other kinds.
    if (ext == ".1pl" || ext == ".1cl") {
        const std::size_t record = ext == ".1pl" ? kProgramSize : kCombiSize;
        // 344 bytes of .1pl make two 172-byte records and 345 are refused; a zero-length file
        // divides evenly and counts as an empty library.
        if (bytes.size() % record == 0)
            return {ext == ".1pl" ? DumpFileKind::ProgramLibrary : DumpFileKind::CombiLibrary, {}};
        return {DumpFileKind::Unknown, "a library file must be a whole number of " + std::to_string(record) +
                                           "-byte records, and this one has " + std::to_string(bytes.size()) +
                                           " bytes"};
    }
    if (ext == ".drk") {
        if (bytes.size() == kDrumKitSize * kDrumEntrySize)
            return {DumpFileKind::DrumKit, {}};
        return {DumpFileKind::Unknown,
                "a drum kit file holds 420 bytes, and this one has " + std::to_string(bytes.size())};
    }
    // Fixed-size messages are matched by function code and exact length before any raw length is
    // tried.
    for (const MessageKind& m : kMessageKinds)
        if (is01WMessage(bytes, m.layout->function, m.layout->messageSize()))
            return {m.kind, {}};
    // Raw banks and the .01w image have no header and are known by length alone.
    switch (bytes.size()) {
    case kProgramBankBytes:
        return {DumpFileKind::ProgramBank, {}};
    case kCombiBankBytes:
        return {DumpFileKind::CombiBank, {}};
    case kAllDataSize:
        return {DumpFileKind::AllDataImage, {}};
    default:
        break;
    }
    // An all-data message may have any length, so it is tried last and only accepted when it
    // decodes.
    if (isAllDataMessage(bytes))
        return {DumpFileKind::AllDataMessage, {}};
    return {DumpFileKind::Unknown, whyUnknown(bytes)};
}

std::optional<DumpFileContents> readDumpFile(ByteView bytes, std::string_view extension) {
    DumpFileContents c;
    // Recognition is shared with recognizeDumpFile, so both agree on every file and each case
    // below follows from its checks.
    c.kind = recognizeDumpFile(bytes, extension).kind;
    switch (c.kind) {
    case DumpFileKind::Unknown:
        return std::nullopt;
    case DumpFileKind::SingleProgram:
        c.programs.resize(1);
        decodeSingle(bytes, c.programs[0]);
        break;
    case DumpFileKind::SingleCombi:
        c.combis.resize(1);
        decodeSingle(bytes, c.combis[0]);
        break;
    case DumpFileKind::ProgramBanks:
        decodeProgramBanksToList(bytes, c.programs);
        break;
    case DumpFileKind::CombiBanks:
        decodeCombiBanksToList(bytes, c.combis);
        break;
    case DumpFileKind::GlobalMessage:
        c.global = decodeGlobal(bytes);
        break;
    case DumpFileKind::DrumKitMessage:
        c.drums = decodeDrumKits(bytes);
        break;
    case DumpFileKind::ProgramBank:
    case DumpFileKind::ProgramLibrary:
        c.programs = cutRecords<ProgramRecord>(bytes);
        break;
    case DumpFileKind::CombiBank:
    case DumpFileKind::CombiLibrary:
        c.combis = cutRecords<CombiRecord>(bytes);
        break;
    case DumpFileKind::AllDataImage:
        fillFromImage(c, *allDataImageFrom(bytes));
        break;
    case DumpFileKind::AllDataMessage:
        // decodeAllDataImage already succeeded on these same bytes during recognition.
        fillFromImage(c, *decodeAllDataImage(bytes));
        break;
    case DumpFileKind::DrumKit: {
        const auto entries = cutRecords<DrumKitEntry>(bytes);
        // The kit is created and then filled; recognition accepted exactly 420 bytes, which cut
        // into one kit's entries.
        c.kit.emplace();
        std::copy(entries.begin(), entries.end(), c.kit->begin());
        break;
    }
    }
    return c;
}

std::string_view describe(DumpFileKind kind) {
    switch (kind) {
    case DumpFileKind::Unknown:
        return "unknown";
    case DumpFileKind::SingleProgram:
        return "single program message (40h)";
    case DumpFileKind::SingleCombi:
        return "single combination message (49h)";
    case DumpFileKind::ProgramBanks:
        return "program banks message (4Ch)";
    case DumpFileKind::CombiBanks:
        return "combination banks message (4Dh)";
    case DumpFileKind::GlobalMessage:
        return "global message (51h)";
    case DumpFileKind::DrumKitMessage:
        return "drum kits message (52h)";
    case DumpFileKind::ProgramBank:
        return "raw program bank";
    case DumpFileKind::CombiBank:
        return "raw combination bank";
    case DumpFileKind::AllDataImage:
        return "all-data image";
    case DumpFileKind::AllDataMessage:
        return "all-data message (50h)";
    case DumpFileKind::ProgramLibrary:
        return "program library";
    case DumpFileKind::CombiLibrary:
        return "combination library";
    case DumpFileKind::DrumKit:
        return "drum kit";
    }
    // Reached only for a value outside the listed enumerators.
    return "unknown";
}

bool isBanked(DumpFileKind kind) {
    // Library files and single messages are plain lists; all-data files count as banked because
    // their records come from the image's banks.
    switch (kind) {
    case DumpFileKind::ProgramBanks:
    case DumpFileKind::CombiBanks:
    case DumpFileKind::ProgramBank:
    case DumpFileKind::CombiBank:
    case DumpFileKind::AllDataImage:
    case DumpFileKind::AllDataMessage:
        return true;
    default:
        return false;
    }
}

} // namespace quillon
