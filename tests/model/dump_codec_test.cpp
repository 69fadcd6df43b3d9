// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "model/dump_codec.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

using test::sampleCombiBank;
using test::sampleProgram;
using test::sampleProgramBank;

// A dump as the instrument might send it: arbitrary 7-bit data with header bits of absent bytes clear.
Bytes instrumentDump(const DumpLayout& layout, unsigned seed, int channel) {
    // Tests the system-exclusive dump codec: building and decoding single program and combination
    // dumps, bank pairs, global data, drum kits, the all-data image and card names. A refusal for
    // wrong length, function or target must leave the destination untouched. Data travel in groups
    // of eight: a header byte followed by up to seven 7-bit data bytes, as the plain-data test
    // spells out. The helper builds a dump from seeded random data, so each layout gets repeatable
    // input.
    std::mt19937 random(seed);
    Bytes m{0xF0, 0x42, channelByte(channel), 0x2B, layout.function};
    // Layouts with a six-byte header carry one extra zero byte before the data.
    if (layout.headerSize == 6)
        m.push_back(0);
    const std::size_t packed = layout.packedSize();
    for (std::size_t i = 0; i < packed; ++i)
        m.push_back(static_cast<Byte>(random() & 0x7F));
    // A last, partial group keeps header bits only for the bytes present. With 197 packed bytes
    // the last group starts at 192 and holds 4 data bytes, so its header keeps bits 0 to 3. A full
    // last group skips the mask.
    const std::size_t lastHeader = packed / 8 * 8;
    const std::size_t present = packed - lastHeader - 1;
    if (packed % 8)
        m[layout.headerSize + lastHeader] &= static_cast<Byte>((1u << present) - 1);
    m.push_back(0xF7);
    return m;
}

TEST(DumpCodec, SingleProgramRoundTripsAndFramesTheHeader) {
    const ProgramRecord p = sampleProgram(4);
    const Bytes m = buildProgramDump(p, 5);
    // 203 = 5 frame bytes + 197 packed + 0xF7. The 172 record bytes make 24 groups of seven plus
    // 4, so the packed size is 24 * 8 + 5 = 197.
    ASSERT_EQ(m.size(), 203u);
    // Channel 5 gives channel byte 0x35.
    EXPECT_EQ(Bytes(m.begin(), m.begin() + 5), (Bytes{0xF0, 0x42, 0x35, 0x2B, 0x40}));
    EXPECT_EQ(m.back(), 0xF7);
    ProgramRecord back{};
    ASSERT_TRUE(decodeSingle(m, back));
    EXPECT_EQ(back, p);
}

TEST(DumpCodec, SingleCombiRoundTrips) {
    const CombiRecord c = test::sampleCombi(8);
    const Bytes m = buildCombiDump(c, 0);
    // 153 = 5 + 147 + 1, and 147 packed bytes hold 18 * 7 + 2 = 128 record bytes.
    ASSERT_EQ(m.size(), 153u);
    CombiRecord back{};
    ASSERT_TRUE(decodeSingle(m, back));
    EXPECT_EQ(back, c);
}

TEST(DumpCodec, PlainDataDecodesToTheSameBytes) {
    Bytes m{0xF0, 0x42, 0x30, 0x2B, 0x40};
    // Every header byte is zero, so every data byte should decode unchanged.
    for (std::size_t i = 0; i < 197; ++i)
        m.push_back(i % 8 == 0 ? 0 : static_cast<Byte>(i & 0x7F));
    m.push_back(0xF7);
    ProgramRecord p{};
    ASSERT_TRUE(decodeSingle(m, p));
    for (std::size_t i = 0; i < 172; ++i)
        EXPECT_EQ(p[i], m[5 + i / 7 * 8 + 1 + i % 7]);
}

TEST(DumpCodec, WrongLengthOrFunctionLeavesTheBufferAlone) {
    const ProgramRecord original = sampleProgram(1);
    Bytes m = buildProgramDump(sampleProgram(2), 0);
    ProgramRecord buffer = original;
    // Dropping the final byte, changing the function byte, and decoding a program dump into a
    // combination record must each fail without writing to the buffer.
    Bytes truncated(m.begin(), m.end() - 1);
    EXPECT_FALSE(decodeSingle(truncated, buffer));
    m[4] = 0x49;
    EXPECT_FALSE(decodeSingle(m, buffer));
    CombiRecord combi{};
    EXPECT_FALSE(decodeSingle(buildProgramDump(original, 0), combi));
    EXPECT_EQ(buffer, original);
}

TEST(DumpCodec, InstrumentBankDumpsReEncodeToTheSameBytes) {
    for (const DumpLayout* layout : {&kProgramBanksDump, &kCombiBanksDump, &kGlobalDump, &kDrumKitsDump}) {
        // Global data holds signed values, which the instrument stores in one form only: a real 01W's dump.
        const Bytes dump = layout == &kGlobalDump
                               ? Bytes{0xF0, 0x42, 0x33, 0x2B, 0x51, 0x00, 0x01, 0x4E, 0x00, 0x01, 0x01,
                                       0x02, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                       0x00, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x04, 0x07, 0xF7}
                               : instrumentDump(*layout, layout->function, 3);
        Bytes again;
        if (layout == &kProgramBanksDump) {
            // Each decoded pair is re-encoded on channel 3, the channel the dump was made with, so
            // the bytes must match exactly.
            const auto banks = decodeProgramBankPair(dump);
            ASSERT_TRUE(banks);
            again = buildProgramBanksDump((*banks)[0], (*banks)[1], 3);
        } else if (layout == &kCombiBanksDump) {
            const auto banks = decodeCombiBankPair(dump);
            ASSERT_TRUE(banks);
            again = buildCombiBanksDump((*banks)[0], (*banks)[1], 3);
        } else if (layout == &kGlobalDump) {
            again = buildGlobalDump(*decodeGlobal(dump), 3);
        } else {
            // Byte 6 of each entry is cleared on the way out, so only compare a dump that has it clear.
            DrumKitTable drums = *decodeDrumKits(dump);
            for (auto& e : drums)
                e[6] = 0;
            // After clearing byte 6, building, decoding and rebuilding must give the same bytes.
            const Bytes cleared = buildDrumKitsDump(drums, 3);
            DrumKitTable decoded = *decodeDrumKits(cleared);
            again = buildDrumKitsDump(decoded, 3);
            EXPECT_EQ(again, cleared);
            continue;
        }
        EXPECT_EQ(again, dump) << int(layout->function);
    }
}

TEST(DumpCodec, ProgramBanksFillTheTargetPairOnly) {
    auto model = std::make_unique<DataModel>();
    test::fillModel(*model);
    const Bytes dump = buildProgramBanksDump(sampleProgramBank(7), sampleProgramBank(8), 0);
    ASSERT_EQ(dump.size(), 39322u);
    // Target 2 fills programs 2 and 3 and leaves banks 0 and 1 as the filled model had them.
    ASSERT_TRUE(decodeProgramBanks(dump, *model, 2));
    EXPECT_EQ(model->programs[0], sampleProgramBank(0));
    EXPECT_EQ(model->programs[1], sampleProgramBank(1));
    EXPECT_EQ(model->programs[2], sampleProgramBank(7));
    EXPECT_EQ(model->programs[3], sampleProgramBank(8));
}

TEST(DumpCodec, TwoBankDumpIntoBankDIsRefused) {
    auto model = std::make_unique<DataModel>();
    test::fillModel(*model);
    const DataModel before = *model;
    EXPECT_FALSE(
        decodeProgramBanks(buildProgramBanksDump(sampleProgramBank(7), sampleProgramBank(8), 0), *model, 3));
    EXPECT_FALSE(decodeCombiBanks(buildCombiBanksDump(sampleCombiBank(7), sampleCombiBank(8), 0), *model, 3));
    EXPECT_EQ(model->programs, before.programs);
    EXPECT_EQ(model->combis, before.combis);
}

TEST(DumpCodec, BanksToListAppendBankAFirst) {
    std::vector<CombiRecord> list{test::sampleCombi(999)};
    ASSERT_TRUE(decodeCombiBanksToList(buildCombiBanksDump(sampleCombiBank(1), sampleCombiBank(2), 0), list));
    // The list keeps its existing entry and gains 200 records, bank A's hundred first. Entry 1 is
    // therefore bank A's first record and entry 200 bank B's last.
    ASSERT_EQ(list.size(), 201u);
    EXPECT_EQ(list[1], sampleCombiBank(1)[0]);
    EXPECT_EQ(list[200], sampleCombiBank(2)[99]);
}

TEST(DumpCodec, DrumDumpCarriesNoEffectSendsAndLeavesTheTableAlone) {
    const DrumKitTable drums = test::sampleDrums();
    ASSERT_NE(drums[7][6], 0);
    const Bytes m = buildDrumKitsDump(drums, 0);
    ASSERT_EQ(m.size(), 1927u);
    const auto back = decodeDrumKits(m);
    ASSERT_TRUE(back);
    for (std::size_t i = 0; i < kDrumEntryCount; ++i) {
        // Every decoded entry has byte 6 zero while bytes 0 to 5 match the source. Building the
        // dump must not alter the source table.
        EXPECT_EQ((*back)[i][6], 0);
        EXPECT_TRUE(std::equal(drums[i].begin(), drums[i].begin() + 6, (*back)[i].begin())) << i;
    }
    EXPECT_EQ(drums, test::sampleDrums());
}

Bytes allDataMessage(const AllDataImage& image, std::size_t packedBytes) {
    // The header here has eight bytes, the function byte then three zeros. The caller chooses the
    // packed length so that short and long messages can both be tried.
    Bytes m{0xF0, 0x42, 0x30, 0x2B, 0x50, 0x00, 0x00, 0x00};
    const Bytes packed = Pack7(image, packedBytes);
    m.insert(m.end(), packed.begin(), packed.end());
    m.push_back(0xF7);
    return m;
}

TEST(DumpCodec, AllDataFillsEveryContainerAtOnce) {
    auto source = std::make_unique<DataModel>();
    test::fillModel(*source);
    const AllDataImage image = buildAllData(*source);
    // The image must decode at kAllDataPackedNeeded, at kAllDataPackedTaken, and at 40 bytes past
    // it.
    for (std::size_t packed : {kAllDataPackedNeeded, kAllDataPackedTaken, kAllDataPackedTaken + 40}) {
        auto model = std::make_unique<DataModel>();
        ASSERT_TRUE(decodeAllData(allDataMessage(image, packed), *model)) << packed;
        EXPECT_EQ(model->global, source->global);
        EXPECT_EQ(model->drums, source->drums);
        EXPECT_EQ(model->programs[0], source->programs[0]);
        EXPECT_EQ(model->programs[1], source->programs[1]);
        EXPECT_EQ(model->combis[1], source->combis[1]);
        EXPECT_EQ(model->programs[2], initialProgramBank()); // banks C and D are the editor's own
    }
}

TEST(DumpCodec, AllDataTooShortForTheImageIsRefused) {
    auto source = std::make_unique<DataModel>();
    test::fillModel(*source);
    auto model = std::make_unique<DataModel>();
    const DataModel before = *model;
    // One packed byte short of the needed size, or a message with no data at all, is refused and
    // leaves the model as built.
    EXPECT_FALSE(decodeAllData(allDataMessage(buildAllData(*source), kAllDataPackedNeeded - 1), *model));
    EXPECT_FALSE(decodeAllData(Bytes{0xF0, 0x42, 0x30, 0x2B, 0x50, 0xF7}, *model));
    EXPECT_EQ(model->programs, before.programs);
    EXPECT_EQ(model->global, before.global);
}

Bytes cardNameMessage(Byte function, Byte count, const std::string& names) {
    // Byte 6 holds the count of names, and the names are packed to packedLength of their byte
    // count.
    Bytes m{0xF0, 0x42, 0x30, 0x2B, function, 0x00, count};
    const Bytes internal(names.begin(), names.end());
    const Bytes packed = Pack7(internal, packedLength(internal.size()));
    m.insert(m.end(), packed.begin(), packed.end());
    m.push_back(0xF7);
    return m;
}

TEST(DumpCodec, CardNamesMissingFromTheDumpAreEmpty) {
    // The second name carries a line feed, which must not split the name file's lines.
    const auto names = decodeCardNames(cardNameMessage(0x47, 3, "Kick One  Snare\nTwo "));
    ASSERT_TRUE(names);
    EXPECT_TRUE(names->drums);
    // Names are ten characters each. The line feed in the second name comes back as a space, and
    // the third name, absent from the data, is empty.
    EXPECT_EQ(names->names, (std::vector<std::string>{"Kick One  ", "Snare Two ", ""}));
}

} // namespace
} // namespace quillon
