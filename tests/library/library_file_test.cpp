// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "library/library_file.h"
#include "model/all_data.h"
#include "model/dump_codec.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

// Concatenates `count` distinct sample programs into one file image.
Bytes programBytes(std::size_t count) {
    std::vector<ProgramRecord> records;
    for (std::size_t i = 0; i < count; ++i)
        records.push_back(test::sampleProgram(static_cast<int>(i)));
    return concatRecords(records);
}

// Builds the all-data image of a model filled with sample data.
Bytes allDataImage() {
    DataModel m;
    test::fillModel(m);
    const AllDataImage image = buildAllData(m);
    return Bytes(image.begin(), image.end());
}

// A two-bank program dump with its byte 4 replaced by `function`, to test the function values it
// is read for.
Bytes programBanksDump(Byte function) {
    Bytes dump = buildProgramBanksDump(test::sampleProgramBank(0), test::sampleProgramBank(1), 0);
    dump[4] = function;
    return dump;
}

struct LengthCase {
    const char* what;
    Bytes bytes;
    LibrarySource source;
    std::optional<std::size_t> programs; // nothing: refused
};

// Libraries are told by their length alone, whatever the file is called.
TEST(LibraryFile, ProgramsByLength) {
    // One program is 172 bytes, so 171 is refused. An empty file is refused for Load and Insert
    // but gives an empty library in the browser. A bank dump with function 0x4C is read only on
    // Insert, as 200 programs. The same size with 0x4D is accepted there but gives no programs.
    const std::vector<LengthCase> cases{
        {"one program", programBytes(1), LibrarySource::Load, 1},
        {"one byte short", Bytes(171, 1), LibrarySource::Load, std::nullopt},
        {"three programs", programBytes(3), LibrarySource::Insert, 3},
        {"an empty file", {}, LibrarySource::Load, std::nullopt},
        {"an empty file in the browser", {}, LibrarySource::BrowserLoad, 0},
        {"an empty file inserted", {}, LibrarySource::Insert, std::nullopt},
        {"all data", allDataImage(), LibrarySource::Load, 200},
        {"a bank dump is no library", programBanksDump(0x4C), LibrarySource::Load, std::nullopt},
        {"a bank dump inserted", programBanksDump(0x4C), LibrarySource::Insert, 200},
        {"a bank-sized file of another function", programBanksDump(0x4D), LibrarySource::Insert, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto records = programsFromFile(c.bytes, c.source);
        ASSERT_EQ(records.has_value(), c.programs.has_value());
        if (records) {
            EXPECT_EQ(records->size(), *c.programs);
        }
    }
}

TEST(LibraryFile, AllDataGivesBankAThenBankBOfItsKind) {
    DataModel m;
    test::fillModel(m);
    const Bytes image = allDataImage();
    const auto programs = programsFromFile(image, LibrarySource::Load);
    ASSERT_TRUE(programs);
    // The 200 programs are bank A's 100 followed by bank B's, so index 199 is bank B's program 99.
    EXPECT_EQ((*programs)[0], m.programs[0][0]);
    EXPECT_EQ((*programs)[199], m.programs[1][99]);
    const auto combis = combisFromFile(image, LibrarySource::Load);
    ASSERT_TRUE(combis);
    EXPECT_EQ((*combis)[0], m.combis[0][0]);
    EXPECT_EQ((*combis)[100], m.combis[1][0]);
    const auto banks = programsFromFile(programBanksDump(0x4C), LibrarySource::Insert);
    EXPECT_EQ((*banks)[100], test::sampleProgramBank(1)[0]);
}

TEST(LibraryFile, OtherKindsByLength) {
    // One combination is 128 bytes. An empty file is refused even in the browser, unlike programs.
    EXPECT_EQ(combisFromFile(Bytes(128), LibrarySource::Load)->size(), 1u);
    EXPECT_FALSE(combisFromFile({}, LibrarySource::BrowserLoad));
    EXPECT_EQ(effectEntriesFromFile({})->size(), 0u);
    // An effects entry is 109 bytes: 218 gives 2 entries, while 110 is refused as not a whole
    // number of entries.
    EXPECT_EQ(effectEntriesFromFile(Bytes(218))->size(), 2u);
    EXPECT_FALSE(effectEntriesFromFile(Bytes(110)));
    // The tag, three entries; a piece of two bytes at the end is dropped.
    EXPECT_EQ(drumEntriesFromFile(Bytes(28))->size(), 3u);
    EXPECT_EQ(drumEntriesFromFile(Bytes(30))->size(), 3u);
    EXPECT_FALSE(drumEntriesFromFile(Bytes(6)));
}

TEST(LibraryFile, SavedLibraryReadsBackAndReplacesTheOldFile) {
    test::TempFolder folder;
    const auto path = folder / "mine.1pl";
    // The old 1000-byte file must be replaced whole, not just overwritten at its start.
    test::writeBytes(path, Bytes(1000, 0xEE));
    std::vector<ProgramRecord> records{test::sampleProgram(1), test::sampleProgram(2)};
    ASSERT_TRUE(writeLibraryFile(path, records));
    EXPECT_EQ(test::readBytes(path), concatRecords(records));
    EXPECT_EQ(readLibraryFile<ProgramRecord>(path, LibrarySource::Load).records, records);

    const std::vector<DrumKitEntry> drums{{1, 2, 3, 4, 5, 6, 7}};
    ASSERT_TRUE(writeLibraryFile(folder / "d.drl", drums));
    // A drum library is written as the tag followed by each entry's 7 bytes.
    EXPECT_EQ(test::readBytes(folder / "d.drl"),
              (Bytes{'K', 'o', 'r', 'g', '0', '1', 'W', 1, 2, 3, 4, 5, 6, 7}));
    // A folder that does not exist cannot be written to, and says so.
    EXPECT_FALSE(writeLibraryFile(folder / "none" / "x.1pl", records));
}

TEST(LibraryFile, AFileTooLargeForALibraryIsRefusedUnread) {
    test::TempFolder folder;
    const auto path = folder / "huge.1pl";
    test::writeBytes(path, {});
    // A sparse file: no disk space, but the size of 6 million programs and more.
    std::filesystem::resize_file(path, kMaxLibraryFileSize + 172 * 4);
    const auto read = readLibraryFile<ProgramRecord>(path, LibrarySource::Load);
    EXPECT_EQ(read.error, LibraryReadError::TooLarge);
    EXPECT_TRUE(read.records.empty());
    // A missing path and a folder are both reported as unreadable, not as too large.
    EXPECT_EQ(readLibraryFile<ProgramRecord>(folder / "missing.1pl", LibrarySource::Load).error,
              LibraryReadError::Unreadable);
    EXPECT_EQ(readLibraryFile<ProgramRecord>(folder.path(), LibrarySource::Load).error,
              LibraryReadError::Unreadable);
}

TEST(LibraryFile, SaveNeedsAProgramLibraryName) {
    // The extension match ignores case, needs a name before the extension, and must end the path:
    // ".1pl" alone and "a.1pl.bak" are refused.
    const std::pair<const char*, bool> cases[] = {{"a.1pl", true}, {"/x/B.1PL", true}, {".1pl", false},
                                                  {"", false},     {"a.01w", false},   {"a.1pl.bak", false}};
    for (const auto& [path, ok] : cases)
        EXPECT_EQ(hasLibraryExtension(path, ".1pl"), ok) << path;
}

} // namespace
} // namespace quillon
