// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include "files/dump_file.h"
#include "model/all_data.h"
#include "model/dump_codec.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

// Builds an all-data message: an 8-byte header, the image packed into kAllDataPackedTaken bytes,
// and a closing 0xF7.
Bytes allDataMessage(const AllDataImage& image) {
    Bytes m{0xF0, 0x42, 0x30, 0x2B, 0x50, 0x00, 0x00, 0x00};
    const Bytes packed = Pack7(image, kAllDataPackedTaken);
    m.insert(m.end(), packed.begin(), packed.end());
    m.push_back(0xF7);
    return m;
}

TEST(DumpFile, RecognisesEveryKindAndRefusesTheRest) {
    auto model = std::make_unique<DataModel>();
    test::fillModel(*model);
    const AllDataImage image = buildAllData(*model);
    Bytes otherModel = buildProgramDump(test::sampleProgram(1), 0);
    // Byte 3 is the model byte that the refusal reason names, so changing it makes the dump
    // another model's.
    otherModel[3] = 0x30;
    Bytes truncatedBanks = buildProgramBanksDump(model->programs[0], model->programs[1], 0);
    // 39000 bytes is short of the 39322 that a two-bank program message has, so it cannot be
    // recognised.
    truncatedBanks.resize(39000);
    Bytes shortAllData = allDataMessage(image);
    shortAllData.resize(60000);

    struct Case {
        const char* name;
        Bytes bytes;
        std::string extension;
        DumpFileKind kind;
    };
    // The extension, compared without regard to case, tells raw data apart: the same 17200 bytes
    // are a bank under .1pb and a 100-record library under .1pl. A library must hold a whole
    // number of records, 172 bytes for programs and 128 for combis, so 173 bytes fail while 0
    // bytes pass. A raw image must be 61701 bytes, so 61700 fails.
    const Case cases[] = {
        {"program", buildProgramDump(test::sampleProgram(1), 0), ".01p", DumpFileKind::SingleProgram},
        {"combi", buildCombiDump(test::sampleCombi(1), 0), ".syx", DumpFileKind::SingleCombi},
        {"program banks", buildProgramBanksDump(model->programs[0], model->programs[1], 4), ".01b",
         DumpFileKind::ProgramBanks},
        {"combi banks", buildCombiBanksDump(model->combis[0], model->combis[1], 0), ".01a",
         DumpFileKind::CombiBanks},
        {"global", buildGlobalDump(model->global, 0), ".01g", DumpFileKind::GlobalMessage},
        {"drums", buildDrumKitsDump(model->drums, 0), ".01d", DumpFileKind::DrumKitMessage},
        {"raw program bank", concatRecords(model->programs[2]), ".1pb", DumpFileKind::ProgramBank},
        {"raw combi bank", concatRecords(model->combis[2]), ".1cb", DumpFileKind::CombiBank},
        {"image", Bytes(image.begin(), image.end()), ".01w", DumpFileKind::AllDataImage},
        {"all-data message", allDataMessage(image), ".syx", DumpFileKind::AllDataMessage},
        {"library of 3", Bytes(3 * 172, 0x41), ".1pl", DumpFileKind::ProgramLibrary},
        {"combi library, any case", Bytes(2 * 128, 0x41), ".1CL", DumpFileKind::CombiLibrary},
        {"empty library", Bytes{}, ".1pl", DumpFileKind::ProgramLibrary},
        {"100 programs as a library", concatRecords(model->programs[2]), ".1pl",
         DumpFileKind::ProgramLibrary},
        {"library with a partial record", Bytes(173, 0x41), ".1pl", DumpFileKind::Unknown},
        {"other model", otherModel, ".syx", DumpFileKind::Unknown},
        {"truncated banks", truncatedBanks, ".01b", DumpFileKind::Unknown},
        {"short all-data", shortAllData, ".syx", DumpFileKind::Unknown},
        {"empty", Bytes{}, ".syx", DumpFileKind::Unknown},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, ".01w", DumpFileKind::Unknown},
        {"image one byte short", Bytes(61700, 0), ".01w", DumpFileKind::Unknown},
    };
    for (const Case& c : cases) {
        const RecognizedFile r = recognizeDumpFile(c.bytes, c.extension);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.reason.empty(), c.kind != DumpFileKind::Unknown) << c.name << ": " << r.reason;
    }
}

TEST(DumpFile, ReasonNamesAnotherModel) {
    Bytes m = buildProgramDump(test::sampleProgram(1), 0);
    // The reason prints the model byte in hex with an h suffix, so 0x19 appears as "19h".
    m[3] = 0x19;
    EXPECT_NE(recognizeDumpFile(m, ".syx").reason.find("model byte 19h"), std::string::npos);
}

TEST(DumpFile, AllDataFilesGiveEveryContainer) {
    auto model = std::make_unique<DataModel>();
    test::fillModel(*model);
    const AllDataImage image = buildAllData(*model);
    // The raw image and the all-data message, both read under .01w, give the same container.
    // Programs and combis are laid out bank after bank, 100 each and 200 in all: index 100 is bank
    // 1's first record and 199 is its last.
    for (const Bytes& bytes : {Bytes(image.begin(), image.end()), allDataMessage(image)}) {
        const auto c = readDumpFile(bytes, ".01w");
        ASSERT_TRUE(c);
        ASSERT_EQ(c->programs.size(), 200u);
        ASSERT_EQ(c->combis.size(), 200u);
        EXPECT_EQ(c->programs[100], model->programs[1][0]);
        EXPECT_EQ(c->combis[199], model->combis[1][99]);
        EXPECT_EQ(c->global, model->global);
        EXPECT_EQ(c->drums, model->drums);
        EXPECT_EQ(c->image, image);
    }
}

} // namespace
} // namespace quillon
