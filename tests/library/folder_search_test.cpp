// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>

#include "library/folder_search.h"
#include "library/patch_view.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

TEST(FolderSearch, PatternsFromSpecifications) {
    // Only the first word of a specification is the pattern; the description after it is dropped.
    EXPECT_EQ(searchPattern("*.1cl Combination Library "), "*.1cl");
    // Matching ignores case and must cover the whole name: "*" spans any characters, dots
    // included, and "?" stands for exactly one.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"mine.1pl", "*.1pl", true}, {"MINE.1PL", "*.1pl", true}, {"mine.1pl.bak", "*.1pl", false},
        {"a.01w", "*.1pl", false},   {"x.syx", "?.syx", true},    {"xy.syx", "?.syx", false},
        {"anything", "*", true},     {"a.b.1pl", "*.1pl", true},
    };
    for (const auto& [name, pattern, match] : cases)
        EXPECT_EQ(matchesPattern(name, pattern), match) << name << " " << pattern;
}

TEST(FolderSearch, DepthFirstSubfoldersLastToFirstFilesAfterThem) {
    test::TempFolder root;
    for (const char* dir : {"a", "b", "b/c"})
        fs::create_directories(root / dir);
    for (const char* file : {"top.1pl", "a/one.1pl", "b/two.1pl", "b/c/three.1PL", "b/skip.01w"})
        test::writeBytes(root / file, Bytes(172));
    FolderSearch search(root.path(), "*.1pl");
    int steps = 0;
    while (search.step())
        ++steps;
    // The loop ends when `step` returns false. Folders are taken depth first, with later
    // subfolders before earlier ones.
    EXPECT_EQ(steps, 3); // one folder per step: b, b/c, a
    // A folder's own files come after those of its subfolders, so the root's top.1pl is found
    // last.
    const std::vector<std::string> expected{(root / "b/c/three.1PL").string(), (root / "b/two.1pl").string(),
                                            (root / "a/one.1pl").string(), (root / "top.1pl").string()};
    EXPECT_EQ(search.found(), expected);
    EXPECT_FALSE(search.running());
}

TEST(FolderSearch, LinkLoopsEndAndCancelStops) {
    test::TempFolder root;
    fs::create_directories(root / "a");
    test::writeBytes(root / "a/x.1pl", Bytes(172));
    // Two folder links make loops back into the tree. Reaching 1000 steps would mean the search
    // follows them.
    fs::create_directory_symlink(root.path(), root / "a/loop");
    fs::create_directory_symlink(root / "a", root / "again");
    FolderSearch search(root.path(), "*.1pl");
    int steps = 0;
    while (search.step() && steps < 1000)
        ++steps;
    EXPECT_LT(steps, 1000);
    // The one real file is found once, not again through either link.
    EXPECT_EQ(search.found(), std::vector<std::string>{(root / "a/x.1pl").string()});

    FolderSearch stopped(root.path(), "*.1pl");
    // Cancelling before the first step stops at once, with nothing found.
    stopped.cancel();
    EXPECT_FALSE(stopped.step());
    EXPECT_TRUE(stopped.found().empty());
}

TEST(FolderSearch, AMissingFolderIsSkippedAndSaid) {
    test::TempFolder root;
    FolderSearch search(root / "gone", "*.1pl");
    EXPECT_FALSE(search.step());
    // A missing start folder ends the search at the first step and is listed as unreadable, not
    // reported as an error.
    EXPECT_EQ(search.unreadable(), std::vector<std::string>{(root / "gone").string()});
}

TEST(FolderSearch, AFolderThatCannotBeListedIsSkippedAndSaid) {
    // A reader that may not list folder b, as for a folder without read permission; whoever runs the test.
    test::TempFolder root;
    for (const char* dir : {"a", "b", "b/c"})
        fs::create_directories(root / dir);
    for (const char* file : {"top.1pl", "a/one.1pl", "b/two.1pl", "b/c/three.1pl"})
        test::writeBytes(root / file, Bytes(172));
    const fs::path refused = root / "b";
    // The injected reader refuses folder b and passes every other folder to the real `readFolder`.
    FolderSearch search(root.path(), "*.1pl",
                        [&refused](const fs::path& folder, std::vector<FolderEntry>& entries) {
                            return folder != refused && readFolder(folder, entries);
                        });
    while (search.step()) {
    }
    // Nothing under b is found, not even b/c, because b is never listed. Only b itself is reported
    // as unreadable.
    EXPECT_EQ(search.found(),
              (std::vector<std::string>{(root / "a/one.1pl").string(), (root / "top.1pl").string()}));
    EXPECT_EQ(search.unreadable(), std::vector<std::string>{refused.string()});
}

TEST(FolderSearch, TheFileSystemReaderSaysWhatItCannotList) {
    test::TempFolder root;
    fs::create_directories(root / "sub");
    test::writeBytes(root / "x.1pl", Bytes(172));
    fs::create_directory_symlink(root / "sub", root / "link to sub");
    fs::create_symlink(root / "x.1pl", root / "link to x.1pl");
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(readFolder(root.path(), entries));
    std::map<std::string, FolderEntry::Kind> kinds;
    for (const FolderEntry& e : entries)
        kinds[e.path.filename().string()] = e.kind;
    // A link to a folder counts as Other, so the search does not descend into it, while a link to
    // a file counts as a File.
    const std::map<std::string, FolderEntry::Kind> expected{{"sub", FolderEntry::Kind::Folder},
                                                            {"x.1pl", FolderEntry::Kind::File},
                                                            {"link to sub", FolderEntry::Kind::Other},
                                                            {"link to x.1pl", FolderEntry::Kind::File}};
    EXPECT_EQ(kinds, expected);
    // A file or a missing path cannot be listed, and `readFolder` returns false for either.
    for (const fs::path& bad : {root / "x.1pl", root / "missing"}) {
        std::vector<FolderEntry> none;
        EXPECT_FALSE(readFolder(bad, none)) << bad;
    }

    // A folder without read permission. The superuser may read it anyway, so there it proves nothing.
    fs::permissions(root / "sub", fs::perms::owner_write | fs::perms::owner_exec);
    std::vector<FolderEntry> locked;
    const bool listed = readFolder(root / "sub", locked);
    // Permissions are restored before any skip, so the temporary folder can still be removed.
    fs::permissions(root / "sub", fs::perms::owner_all);
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may list any folder";
    EXPECT_FALSE(listed);
}

TEST(PatchView, NumberedNamesWithCrLfAndBlanksForZeroBytes) {
    std::vector<std::string> names(8, "Name      ");
    // The name holds a zero byte, which the view shows as a blank.
    names[7] = std::string("Grand\0Pno ", 10);
    const std::string text = patchViewText("Program Library", names);
    // The title is followed by two CR LF pairs: 15 characters plus 4 make the 19 checked.
    EXPECT_EQ(text.substr(0, 19), "Program Library\r\n\r\n");
    EXPECT_NE(text.find("07  Grand Pno \r\n"), std::string::npos);
    const auto programs = patchViewEntries(std::vector<ProgramRecord>{test::sampleProgram(1)});
    // A program entry is its 10-character name.
    EXPECT_EQ(programs.front().size(), 10u);
}

TEST(PatchView, DrumKitLinesNameTheSoundOrItsCardNumber) {
    const std::vector<std::string> sounds{" ---  No Assign", " 000  Kick 1", " 001  Snare 1"};
    const std::vector<DrumKitEntry> kit{{1, 36}, {2, 38}, {5, 40}};
    // An entry whose first value indexes the sound list shows that sound after its two-digit
    // number. The third entry's 5 is past the list of 3, so it shows "C2" instead.
    EXPECT_EQ(drumKitPatchLines(kit, sounds, 3),
              (std::vector<std::string>{"00   000  Kick 1", "01   001  Snare 1", "C2"}));
}

TEST(FileList, ShortOrMissingFilesAndFoldersCannotBeLoaded) {
    test::TempFolder root;
    // 80 bytes is the least a listed file may hold to be usable; 79 is too few.
    test::writeBytes(root / "ok.1pl", Bytes(80));
    test::writeBytes(root / "short.1pl", Bytes(79));
    EXPECT_TRUE(listedFileUsable((root / "ok.1pl").string()));
    EXPECT_FALSE(listedFileUsable((root / "short.1pl").string()));
    EXPECT_FALSE(listedFileUsable((root / "missing.1pl").string()));
    // A folder is not usable, even when it exists.
    EXPECT_FALSE(listedFileUsable(root.path().string()));
    EXPECT_EQ(cantFindMessage("/x.1pl"), "Can't Find\r\n/x.1pl");
}

} // namespace
} // namespace quillon
