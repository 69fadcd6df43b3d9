// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/dump_codec.h"

#include <algorithm>

#include "model/all_data.h"
#include "model/global_parameters.h"

namespace quillon {

namespace {

// Unpacks the records of a message whose length and function code have been checked.
Bytes unpackPayload(ByteView message, const DumpLayout& layout) {
    // The stream has exactly the layout's internal size. The packed span starts right after the
    // header and is packedSize bytes long, so it stops just before the closing F7, since
    // messageSize is header plus packed plus one. The caller must have passed hasLayout, or the
    // subspan could run past the message.
    Bytes stream(layout.internalSize);
    unpack7Into(message.subspan(layout.headerSize, layout.packedSize()), stream.data(), stream.size());
    return stream;
}

// Refuses any message whose length or function code differs from the layout. It then cuts the
// unpacked stream into 2 * kBankSize records of sizeof(Record) bytes each. Record i goes to bank i
// / kBankSize at index i % kBankSize, so record kBankSize + 3 lands in the second bank at index 3.
template <typename Record>
std::optional<std::array<Bank<Record>, 2>> decodeBankPair(ByteView message, const DumpLayout& layout) {
    if (!hasLayout(message, layout))
        return std::nullopt;
    const Bytes stream = unpackPayload(message, layout);
    std::array<Bank<Record>, 2> banks;
    for (std::size_t i = 0; i < 2 * kBankSize; ++i)
        banks[i / kBankSize][i % kBankSize] = recordAt<Record>(stream, i * sizeof(Record));
    return banks;
}

// Nothing is written unless decoding succeeded and both p and p + 1 are bank indexes. With p equal
// to kBankCount - 1 the second bank would fall past the end, so the call returns false and both
// banks keep their old contents.
template <typename Banks, typename Pair>
bool replacePair(Banks& banks, int p, const std::optional<Pair>& pair) {
    if (!pair || p < 0 || p + 1 >= static_cast<int>(kBankCount))
        return false;
    banks[static_cast<std::size_t>(p)] = (*pair)[0];
    banks[static_cast<std::size_t>(p) + 1] = (*pair)[1];
    return true;
}

// The first bank's records go in before the second's, in their bank order. On a failed decode the
// list is left as it was.
template <typename Record, typename Pair>
bool appendPair(std::vector<Record>& list, const std::optional<Pair>& pair) {
    if (!pair)
        return false;
    for (const auto& bank : *pair)
        list.insert(list.end(), bank.begin(), bank.end());
    return true;
}

// Unpacks straight into the caller's record, filling out.size() bytes. A message of the wrong
// length or code leaves `out` untouched.
template <typename Record> bool decodeSingle(ByteView message, const DumpLayout& layout, Record& out) {
    if (!hasLayout(message, layout))
        return false;
    unpack7Into(message.subspan(layout.headerSize, layout.packedSize()), out.data(), out.size());
    return true;
}

// Builds F0 42 3n 2B and the function code, a 00 when the layout has a six-byte header, the packed
// data and F7, in a buffer of messageSize bytes. `internal` must hold internalSize bytes so that
// the packed data ends exactly before the last byte. For a program dump that is 5 + 197 + 1 = 203
// bytes.
Bytes frame(const DumpLayout& layout, ByteView internal, int channel) {
    Bytes m(layout.messageSize());
    m[0] = kSysexStart;
    m[1] = kKorgId;
    m[2] = channelByte(channel);
    m[3] = k01WModel;
    m[4] = layout.function;
    if (layout.headerSize == 6)
        m[5] = 0;
    // The packed bytes are written in place, starting right after the header.
    pack7Into(internal, m.data() + layout.headerSize);
    // Written after packing, so the closing F7 is never overwritten.
    m.back() = kSysexEnd;
    return m;
}

// Lays out every record of the first bank and then of the second, the same order decodeBankPair
// reads them back in.
template <typename Record>
Bytes buildBankPair(const DumpLayout& layout, const Bank<Record>& first, const Bank<Record>& second,
                    int channel) {
    Bytes internal;
    internal.reserve(layout.internalSize);
    for (const auto* bank : {&first, &second})
        for (const Record& r : *bank)
            internal.insert(internal.end(), r.begin(), r.end());
    return frame(layout, internal, channel);
}

} // namespace

// The decoded block passes through toInstrumentForm before it is returned. buildGlobalDump applies
// the same call to a copy before framing.
std::optional<GlobalBlock> decodeGlobal(ByteView message) {
    GlobalBlock g;
    if (!decodeSingle(message, kGlobalDump, g))
        return std::nullopt;
    toInstrumentForm(g);
    return g;
}

std::optional<DrumKitTable> decodeDrumKits(ByteView message) {
    // Drum entries are read at steps of kDrumEntrySize, not of sizeof(DrumKitEntry).
    if (!hasLayout(message, kDrumKitsDump))
        return std::nullopt;
    const Bytes stream = unpackPayload(message, kDrumKitsDump);
    DrumKitTable table;
    for (std::size_t i = 0; i < kDrumEntryCount; ++i)
        table[i] = recordAt<DrumKitEntry>(stream, i * kDrumEntrySize);
    return table;
}

bool decodeSingle(ByteView message, ProgramRecord& out) {
    return decodeSingle(message, kProgramDump, out);
}
bool decodeSingle(ByteView message, CombiRecord& out) {
    return decodeSingle(message, kCombiDump, out);
}

std::optional<std::array<ProgramBank, 2>> decodeProgramBankPair(ByteView message) {
    return decodeBankPair<ProgramRecord>(message, kProgramBanksDump);
}

std::optional<std::array<CombiBank, 2>> decodeCombiBankPair(ByteView message) {
    return decodeBankPair<CombiRecord>(message, kCombiBanksDump);
}

bool decodeProgramBanks(ByteView message, DataModel& model, int p) {
    // The range of p is checked before any decoding. replacePair checks again that p + 1 is a
    // bank.
    if (p < 0 || p > 2)
        return false;
    return replacePair(model.programs, p, decodeProgramBankPair(message));
}

bool decodeCombiBanks(ByteView message, DataModel& model, int p) {
    if (p < 0 || p > 2)
        return false;
    return replacePair(model.combis, p, decodeCombiBankPair(message));
}

bool decodeProgramBanksToList(ByteView message, std::vector<ProgramRecord>& list) {
    return appendPair(list, decodeProgramBankPair(message));
}

bool decodeCombiBanksToList(ByteView message, std::vector<CombiRecord>& list) {
    return appendPair(list, decodeCombiBankPair(message));
}

std::optional<AllDataImage> decodeAllDataImage(ByteView message) {
    // The header must be followed by at least one byte, and the function code must be 50h. Unlike
    // the fixed layouts, the total length is not required to be exact.
    if (message.size() <= kAllDataHeaderSize || message[kFunctionIndex] != fn::kAllData)
        return std::nullopt;
    // Packed bytes are counted after the 8-byte header, less a trailing F7 if one is there. So a
    // message of 8 + 70516 bytes without F7 is accepted, and one ending in F7 needs one byte more.
    std::size_t available = message.size() - kAllDataHeaderSize;
    if (message.back() == kSysexEnd)
        --available;
    if (available < kAllDataPackedNeeded)
        return std::nullopt;
    AllDataImage image;
    // Packed bytes beyond kAllDataPackedTaken are never read, however long the message is.
    unpack7Into(message.subspan(kAllDataHeaderSize, std::min(available, kAllDataPackedTaken)), image.data(),
                image.size());
    globalToInstrumentForm(image);
    return image;
}

bool decodeAllData(ByteView message, DataModel& model) {
    // The model is changed only once the whole image has decoded.
    const auto image = decodeAllDataImage(message);
    if (!image)
        return false;
    applyAllData(model, *image);
    return true;
}

std::optional<CardNames> decodeCardNames(ByteView message) {
    // At least one byte must follow the 7-byte header. The function code then chooses between
    // multisound and drum names.
    if (message.size() < kCardNamesHeaderSize + 1)
        return std::nullopt;
    const Byte code = message[kFunctionIndex];
    if (code != fn::kCardMultisoundNames && code != fn::kCardDrumNames)
        return std::nullopt;
    CardNames result;
    result.drums = code == fn::kCardDrumNames;
    // The name count is the last header byte, so it can ask for more names than the data holds.
    const std::size_t count = message[kCardNamesHeaderSize - 1];
    std::size_t packed = message.size() - kCardNamesHeaderSize;
    if (message.back() == kSysexEnd)
        --packed;
    // Only bytes that really arrived make a name: a full group gives 7, a short group of r + 1 gives r.
    const std::size_t present = packed / 8 * 7 + (packed % 8 ? packed % 8 - 1 : 0);
    Bytes stream(present);
    unpack7Into(message.subspan(kCardNamesHeaderSize, packed), stream.data(), stream.size());
    // Every counted name is pushed, so names.size() always equals the count byte. A name whose
    // bytes reach past `present` stays an empty string.
    for (std::size_t i = 0; i < count; ++i) {
        std::string name;
        if ((i + 1) * kNameSize <= present) {
            // Each name becomes one line of a text file: a control byte must not break the lines.
            for (std::size_t k = 0; k < kNameSize; ++k) {
                const Byte b = stream[i * kNameSize + k];
                // Only 0x20 to 0x7E are kept; any other byte becomes a space.
                name.push_back(b >= 0x20 && b < 0x7F ? static_cast<char>(b) : ' ');
            }
        }
        result.names.push_back(std::move(name));
    }
    return result;
}

Bytes buildProgramDump(const ProgramRecord& program, int channel) {
    return frame(kProgramDump, program, channel);
}

Bytes buildCombiDump(const CombiRecord& combi, int channel) {
    return frame(kCombiDump, combi, channel);
}

Bytes buildProgramBanksDump(const ProgramBank& first, const ProgramBank& second, int channel) {
    return buildBankPair(kProgramBanksDump, first, second, channel);
}

Bytes buildCombiBanksDump(const CombiBank& first, const CombiBank& second, int channel) {
    return buildBankPair(kCombiBanksDump, first, second, channel);
}

Bytes buildGlobalDump(const GlobalBlock& global, int channel) {
    // The caller's block is copied, so the conversion never reaches it.
    GlobalBlock g = global;
    toInstrumentForm(g);
    return frame(kGlobalDump, g, channel);
}

Bytes buildDrumKitsDump(const DrumKitTable& drums, int channel) {
    Bytes internal;
    internal.reserve(kDrumTableSize);
    for (const DrumKitEntry& e : drums) {
        internal.insert(internal.end(), e.begin(), e.end());
        // Only the outgoing copy is zeroed; `drums` itself is not modified.
        internal.back() = 0; // the instrument's effect sends are not carried over
    }
    return frame(kDrumKitsDump, internal, channel);
}

Bytes withChannel(ByteView message, int channel) {
    Bytes m(message.begin(), message.end());
    // Messages of two bytes or fewer are returned as plain copies.
    if (m.size() > 2)
        m[2] = channelByte(channel);
    return m;
}

} // namespace quillon
