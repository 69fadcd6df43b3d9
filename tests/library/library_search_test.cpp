// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "library/duplicates.h"
#include "library/library_search.h"
#include "library/library_settings.h"
#include "model/name_tables.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

// Starts from sample program 3 and sets only the bytes the search reads. Byte 10 is the mode, and
// bytes 12 and 15 are the multisounds of oscillators 1 and 2. The record comments below show mode
// 0 is SINGLE, 1 is DOUBLE and 2 is DRUMS.
ProgramRecord program(const std::string& name, Byte mode, int multisound1, int multisound2 = 0) {
    ProgramRecord p = test::sampleProgram(3);
    setRecordName(p, name);
    p[10] = mode;
    p[12] = static_cast<Byte>(multisound1);
    p[13] = 0; // internal
    p[15] = static_cast<Byte>(multisound2);
    // Cleared for oscillator 2 in the same way as byte 13 is for oscillator 1, so neither
    // multisound keeps a value left over from the sample.
    p[16] = 0;
    return p;
}

// Finds a multisound by comparing only the name part of each table entry. It returns that entry's
// index, or -1 when no entry matches, and the ASSERT_GE checks then stop the test early.
int multisoundNumber(const NameTable& table, std::string_view name) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (multisoundNamePart(table[i]) == name)
            return static_cast<int>(i);
    return -1;
}

TEST(LibrarySearch, FindsNamesWithoutRegardToCaseAndTheMultisoundsThatSound) {
    const NameTables tables = buildNameTables(false, {}, {});
    const int piano = multisoundNumber(tables.multisounds, "A.Piano");
    const int other = multisoundNumber(tables.multisounds, "Hard EP");
    ASSERT_GE(piano, 0);
    ASSERT_GE(other, 0);
    const std::vector<ProgramRecord> records{
        program("Grand PNO", 0, other),     // 0: by name
        program("Warm", 0, piano),          // 1: oscillator 1 plays a piano
        program("Layer", 1, other, piano),  // 2: DOUBLE, oscillator 2 plays it
        program("Silent", 0, other, piano), // 3: SINGLE: oscillator 2 is not heard
        program("Kit", 2, piano, piano),    // 4: DRUMS play a drum kit
    };
    // Record 1 matches through oscillator 1 and record 2 through oscillator 2, because DOUBLE
    // plays both. Record 3 is skipped because a SINGLE program sounds only oscillator 1. Record 4
    // is skipped because DRUMS plays a kit rather than its multisounds. Indices come back in
    // ascending order.
    EXPECT_EQ(filterPrograms(records, "piano", tables.multisounds), (std::vector<std::size_t>{1, 2}));
    // Only record 0 matches, through its name "Grand PNO" with case ignored. "A.Piano" does not
    // contain "pno".
    EXPECT_EQ(filterPrograms(records, "pno", tables.multisounds), (std::vector<std::size_t>{0}));
    // An empty query matches every record.
    EXPECT_EQ(filterPrograms(records, "", tables.multisounds).size(), records.size());
    EXPECT_TRUE(filterPrograms(records, "nothing like it", tables.multisounds).empty());
    // The number in front of a multisound's name is not searched.
    EXPECT_TRUE(filterPrograms(records, "000", tables.multisounds).empty());
}

TEST(LibrarySearch, ContainsFoldsOnlyLetters) {
    const std::string hay = "Ab[c";
    const ByteView bytes(reinterpret_cast<const Byte*>(hay.data()), hay.size());
    // Letters match in either case, so "aB" finds "Ab".
    EXPECT_TRUE(containsFolded(bytes, "aB"));
    EXPECT_TRUE(containsFolded(bytes, "[C"));
    // '{' and '[' differ in the same bit as a lower-case and an upper-case letter, yet they do not
    // match. This shows folding is applied to letters only.
    EXPECT_FALSE(containsFolded(bytes, "{c")); // '{' is not a folded '['
    // A needle longer than the haystack never matches.
    EXPECT_FALSE(containsFolded(bytes, "Ab[cd"));
}

// Records a and renamed differ only in the name and byte 142, and they still count as the same
// sound. Changing byte 143 (effect) or byte 171 (lastByte) makes a different sound.
TEST(Duplicates, SameSoundWhateverTheNameAndTheUnusedByte) {
    const ProgramRecord a = test::sampleProgram(1);
    ProgramRecord renamed = a;
    setRecordName(renamed, "Other");
    renamed[142] ^= 0xFF;
    ProgramRecord effect = a;
    effect[143] ^= 1;
    ProgramRecord lastByte = a;
    lastByte[171] ^= 1;
    const ProgramRecord b = test::sampleProgram(2);
    const std::vector<ProgramRecord> records{b, a, effect, renamed, b, lastByte, a};
    // Each group lists the indices of one repeated sound in ascending order, ordered by first
    // index. Sounds that occur once, such as effect and lastByte, form no group.
    EXPECT_EQ(duplicateGroups<ProgramRecord>(records),
              (std::vector<std::vector<std::size_t>>{{0, 4}, {1, 3, 6}}));
    // Every member of each group except the first, merged and sorted: {4} from the first group and
    // {3, 6} from the second.
    EXPECT_EQ(laterDuplicates(duplicateGroups<ProgramRecord>(records)), (std::vector<std::size_t>{3, 4, 6}));

    const std::vector<ProgramRecord> bank{effect};
    // Only index 2 is flagged, because it is effect itself. Records 1 and 6 hold a, which differs
    // from effect at byte 143.
    EXPECT_EQ(soundsAlsoIn<ProgramRecord>(records, bank),
              (std::vector<bool>{false, false, true, false, false, false, false}));

    CombiRecord c1{}, c2{};
    c2[10] = 4; // a constant the instrument does not read
    setRecordName(c2, "x");
    // For combis, byte 10 and the name are ignored when comparing sounds, but byte 11 counts.
    EXPECT_TRUE(sameSound(c1, c2));
    c2[11] = 1;
    EXPECT_FALSE(sameSound(c1, c2));
}

TEST(LibrarySettings, FolderFirstThenRecentFilesWithCrLf) {
    test::TempFolder folder;
    const auto path = folder / "pr_lib.ini";
    // What older versions wrote: the folder alone. It is no recent file.
    test::writeBytes(path, Bytes{'/', 'm', 'u', 's', 'i', 'c', '\r', '\n'});
    auto s = readLibrarySettings(path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->folder, "/music");
    EXPECT_TRUE(s->recent.empty());

    // The empty recent entry is dropped on writing. The expected bytes hold the folder line and
    // then one CRLF-ended line for each remaining path.
    ASSERT_TRUE(writeLibrarySettings(path, {"/music", {"/a.1pl", "", "/b.1pl"}}));
    const Bytes expected{'/', 'm', 'u',  's',  'i', 'c', '\r', '\n', '/', 'a', '.',  '1',
                         'p', 'l', '\r', '\n', '/', 'b', '.',  '1',  'p', 'l', '\r', '\n'};
    EXPECT_EQ(test::readBytes(path), expected);
    EXPECT_EQ(readLibrarySettings(path)->recent, (std::vector<std::string>{"/a.1pl", "/b.1pl"}));
    // A file that cannot be read gives an empty result rather than default settings.
    EXPECT_FALSE(readLibrarySettings(folder / "missing.ini"));
}

TEST(LibrarySettings, RecentListPutsNewFilesOnTopOnce) {
    RecentList list;
    list.add("a");
    list.add("b");
    // Adding a path already in the list moves nothing, so "a" stays below "b".
    list.add("a"); // listed already: keeps its place
    EXPECT_EQ(list.paths(), (std::vector<std::string>{"b", "a"}));
    list.remove("b");
    EXPECT_EQ(list.paths(), (std::vector<std::string>{"a"}));
    for (int i = 0; i < 100; ++i)
        list.add(std::to_string(i));
    // After 100 adds the list stops at kMaxEntries, with the newest path first.
    EXPECT_EQ(list.paths().size(), RecentList::kMaxEntries);
    EXPECT_EQ(list.paths().front(), "99");
}

} // namespace
} // namespace quillon
