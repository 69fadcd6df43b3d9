// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "cli/cli.h"
#include "library/effect_entries.h"
#include "library/library_file.h"
#include "model/all_data.h"
#include "model/dump_codec.h"
#include "support/cli_run.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

using test::cli;
using test::CliRun;
using test::lines;

// Programs with the same sound number share their sound bytes whatever their names. Byte 142 gets
// the name's length, so "Bass" (4) and "Bass copy" (9) differ there yet are still matched as one
// sound.
ProgramRecord program(const std::string& name, int sound) {
    ProgramRecord p = test::sampleProgram(sound);
    setRecordName(p, name);
    p[142] = static_cast<Byte>(name.size()); // carries no sound: never makes two programs differ
    return p;
}

// Entries with the same first type share their effect bytes: "My Hall verb" and "Hall again" both
// use type 5 and differ only in label.
EffectEntry effect(const std::string& label, Byte firstType) {
    EffectEntry e{};
    renameRecord(e, label);
    e[kEffectLabelSize] = firstType;
    e[kEffectLabelSize + 8] = 0x10; // a placement
    return e;
}

// Sound (1 is the first drum sound of the table), key, then pan, tuning, level, decay and sends.
DrumKitEntry drum(Byte sound, Byte key) {
    // Every drum shares pan, tuning, level, decay and sends, so two drums differ only by sound or
    // key.
    return {sound, key, 0x25, 3, 0xFA, 7, 0x12};
}

// The fixture writes files of every kind: two program libraries sharing sounds 1 and 2 under other
// names, an all-data file, a one-combination library, three effect entries and four drum sounds.
class CliLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        write("a.1pl", {program("Bass", 1), program("piano", 2), program("Organ", 3)});
        write("b.1pl", {program("Bass copy", 1), program("Other", 4), program("Piano 2", 2)});
        DataModel m;
        test::fillModel(m);
        test::writeBytes(folder / "all.01w", buildAllData(m));
        test::writeBytes(folder / "c.1cl", concatRecords(std::vector<CombiRecord>{test::sampleCombi(1)}));
        test::writeBytes(folder / "fx.kfx",
                         libraryFileBytes(std::vector<EffectEntry>{
                             effect("My Hall verb", 5), effect("Dry", 0), effect("Hall again", 5)}));
        // The second kick differs from the first in its key alone, the third in nothing.
        test::writeBytes(folder / "kit.drl", libraryFileBytes(std::vector<DrumKitEntry>{
                                                 drum(1, 36), drum(13, 38), drum(1, 37), drum(1, 36)}));
    }
    void write(const std::string& name, const std::vector<ProgramRecord>& records) {
        test::writeBytes(folder / name, concatRecords(records));
    }
    std::vector<ProgramRecord> read(const std::string& name) const {
        return cutRecords<ProgramRecord>(test::readBytes(folder / name));
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    test::TempFolder folder;
};

TEST_F(CliLibrary, MergeKeepsEveryRecordInOrderOrEachSoundOnce) {
    CliRun r = cli({"library", "merge", path("m.1pl"), path("a.1pl"), path("b.1pl")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    // 3 + 3 records in argument order, so index 3 is the first record of b.1pl.
    EXPECT_EQ(read("m.1pl").size(), 6u);
    EXPECT_EQ(read("m.1pl")[3], program("Bass copy", 1));

    // --unique keeps the first record of each sound. Bass copy and Piano 2 repeat sounds 1 and 2
    // and are dropped, while Other (sound 4) stays.
    r = cli({"library", "merge", path("u.1pl"), path("a.1pl"), path("b.1pl"), "--unique"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(read("u.1pl"), (std::vector<ProgramRecord>{program("Bass", 1), program("piano", 2),
                                                         program("Organ", 3), program("Other", 4)}));
    // An all-data file is a source of 200 programs.
    r = cli({"library", "merge", path("all.1pl"), path("all.01w"), path("a.1pl")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    // 200 programs from all.01w plus the 3 of a.1pl.
    EXPECT_EQ(read("all.1pl").size(), 203u);
}

TEST_F(CliLibrary, DupesPrintsOneLinePerGroupOfIdenticalSounds) {
    const CliRun r = cli({"library", "dupes", path("a.1pl"), path("b.1pl")});
    // Each group is one line of path:index and name items, separated by tabs. Organ and Other have
    // no twin and print nothing.
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out, path("a.1pl") + ":0  Bass\t" + path("b.1pl") + ":0  Bass copy\n" + path("a.1pl") +
                         ":1  piano\t" + path("b.1pl") + ":2  Piano 2\n");
}

TEST_F(CliLibrary, FindMatchesNamesWithoutRegardToCase) {
    // "PIANO" matches both "piano" and "Piano 2".
    const CliRun r = cli({"library", "find", "PIANO", path("a.1pl"), path("b.1pl")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out, path("a.1pl") + ":1  piano\n" + path("b.1pl") + ":2  Piano 2\n");
}

TEST_F(CliLibrary, SortOrdersByNameAsTheWindowDoes) {
    const CliRun r = cli({"library", "sort", path("a.1pl"), path("s.1pl")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(read("s.1pl"),
              (std::vector<ProgramRecord>{program("Bass", 1), program("Organ", 3), program("piano", 2)}));
}

TEST_F(CliLibrary, MixingProgramsAndCombinationsIsRefused) {
    // A program library with a combination library is refused with this message, and no output is
    // written.
    CliRun r = cli({"library", "merge", path("m.1pl"), path("a.1pl"), path("c.1cl")});
    EXPECT_EQ(r.status, kExitRefused);
    EXPECT_NE(r.err.find("programs and combinations cannot be mixed"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "m.1pl"));

    r = cli({"library", "dupes", path("a.1pl"), path("c.1cl")});
    EXPECT_EQ(r.status, kExitRefused);
    // Combinations alone are fine, and so is the combination half of an all-data file.
    r = cli({"library", "merge", path("m.1cl"), path("c.1cl"), path("all.01w")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    // One combination from c.1cl plus 200 from all.01w.
    EXPECT_EQ(test::readBytes(folder / "m.1cl").size(), 201u * kCombiSize);
}

// An all-data file holds both kinds, so the other files on the command line decide which kind is
// compared.
TEST_F(CliLibrary, DupesAndFindTakeTheKindFromTheFilesThatFixIt) {
    DataModel m;
    test::fillModel(m);
    // banks.01a holds both combination banks of the filled model; one.01c and one.01p hold one
    // record each.
    test::writeBytes(folder / "banks.01a", buildCombiBanksDump(m.combis[0], m.combis[1], 0));
    test::writeBytes(folder / "one.01c", buildCombiDump(test::sampleCombi(5), 0));
    test::writeBytes(folder / "one.01p", buildProgramDump(program("Organ", 3), 0));
    // Combination files beside an all-data file: its combinations are compared, no option needed.
    CliRun r = cli({"library", "dupes", path("c.1cl"), path("banks.01a"), path("all.01w")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    // The fixture's combination 1 sits at index 1 of the bank dump and of the all-data file, and
    // matches the sole record of c.1cl.
    EXPECT_EQ(lines(r.out).front(), path("c.1cl") + ":0  Combi 1\t" + path("banks.01a") + ":1  Combi 1\t" +
                                        path("all.01w") + ":1  Combi 1");
    // The all-data file may come first, and find works the same way.
    r = cli({"library", "dupes", path("all.01w"), path("one.01c")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    // The single combination dump repeats sample combination 5, found at index 5 of the all-data
    // file.
    EXPECT_NE(r.out.find(path("all.01w") + ":5  Combi 5\t" + path("one.01c") + ":0  Combi 5"),
              std::string::npos)
        << r.out;
    r = cli({"library", "find", "Combi 1", path("all.01w"), path("c.1cl")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_NE(r.out.find(path("c.1cl") + ":0  Combi 1\n"), std::string::npos) << r.out;
    // A program file fixes programs just as well.
    r = cli({"library", "dupes", path("all.01w"), path("one.01p")});
    // With a program dump beside it, the all-data file's programs are compared instead.
    ASSERT_EQ(r.status, kExitOk) << r.err;
    // Files of both kinds are still refused, whichever comes first.
    for (const auto& files :
         {std::vector<std::string>{path("c.1cl"), path("all.01w"), path("a.1pl")},
          std::vector<std::string>{path("all.01w"), path("one.01p"), path("banks.01a")}}) {
        // One conflicting pair is a combination file with a program library, the other a program
        // dump with a combination dump. The all-data file among them does not settle the conflict.
        std::vector<std::string> args{"library", "dupes"};
        args.insert(args.end(), files.begin(), files.end());
        r = cli(args);
        EXPECT_EQ(r.status, kExitRefused) << files.back();
        EXPECT_NE(r.err.find("cannot be mixed"), std::string::npos) << r.err;
    }
}

TEST_F(CliLibrary, EffectLibraryFromAnAllDataFileIsLabelledAsTheWindowLabelsIt) {
    // With an all-data file as its only source, an effect library of 400 entries is written: 200
    // from programs, then 200 from combinations.
    CliRun r = cli({"library", "merge", path("fx400.kfx"), path("all.01w")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const auto written = effectEntriesFromFile(test::readBytes(folder / "fx400.kfx"));
    ASSERT_TRUE(written);
    ASSERT_EQ(written->size(), 400u);
    DataModel m;
    test::fillModel(m);
    // The entries must match what the library function derives from the same model's all-data
    // image.
    EXPECT_EQ(*written, allDataEffectEntries(buildAllData(m), buildNameTables(false, {}, {})));
    const auto label = [&](std::size_t i) { return std::string((*written)[i].begin(), (*written)[i].end()); };
    // The label shows the kind and the place: entry 0 is program 00, entry 200 is combination 00.
    EXPECT_EQ(label(0).substr(0, 9), "FXP: 00  ");
    EXPECT_EQ(label(200).substr(0, 9), "FXC: 00  ");
    // After the label, each entry holds the program's bytes from kProgramEffectsOffset on, here
    // those of A00.
    EXPECT_TRUE(std::equal((*written)[0].begin() + kEffectLabelSize, (*written)[0].end(),
                           m.programs[0][0].begin() + kProgramEffectsOffset));

    // A library and an all-data file together; with --unique an entry whose effects an earlier one has
    // is left out, whatever its label.
    r = cli({"library", "merge", path("u.kfx"), path("fx.kfx"), path("all.01w"), "--unique"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const auto unique = effectEntriesFromFile(test::readBytes(folder / "u.kfx"));
    // Entries of the all-data file may be dropped as repeats too, so only a lower bound is put on
    // the size.
    ASSERT_TRUE(unique && unique->size() >= 2u);
    // fx.kfx comes first, so its entries lead. "Hall again" repeats the type 5 effects of "My Hall
    // verb" and is left out.
    EXPECT_EQ((*unique)[0], effect("My Hall verb", 5));
    EXPECT_EQ((*unique)[1], effect("Dry", 0));
    EXPECT_EQ(std::count(unique->begin(), unique->end(), effect("Hall again", 5)), 0);
}

TEST_F(CliLibrary, DupesOnDrumSoundsCompareWholeEntries) {
    const CliRun r = cli({"library", "dupes", path("kit.drl")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    // Entries 0 and 3 are identical. Entry 2 differs only in key and so is no duplicate, although
    // it plays the same sound.
    EXPECT_EQ(r.out, path("kit.drl") + ":0  Fat Kick\t" + path("kit.drl") + ":3  Fat Kick\n");
}

TEST_F(CliLibrary, FindSearchesLabelsAndDrumSoundNames) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // "kick" matches entries 0, 2 and 3, which play sound 1, and "snare 1" matches entry 1 (sound
    // 13). --drums searches the kits of an all-data file.
    const Case cases[] = {
        {{"HALL", path("fx.kfx")},
         path("fx.kfx") + ":0  My Hall verb\n" + path("fx.kfx") + ":2  Hall again\n"},
        {{"kick", path("kit.drl")},
         path("kit.drl") + ":0  Fat Kick\n" + path("kit.drl") + ":2  Fat Kick\n" + path("kit.drl") +
             ":3  Fat Kick\n"},
        {{"snare 1", path("kit.drl")}, path("kit.drl") + ":1  Snare 1\n"},
        // Every drum of every kit of an all-data file (the fixture's drum 183, in the last kit, plays it).
        {{"Fat Kick", path("all.01w"), "--drums"}, path("all.01w") + ":183  Fat Kick\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"library", "find"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun r = cli(args);
        ASSERT_EQ(r.status, kExitOk) << c.args[0] << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0];
    }
    // The effects of an all-data file's combinations follow those of its 200 programs, each labelled with
    // its place in its bank.
    const CliRun r = cli({"library", "find", "FXC: 07", path("all.01w"), "--effects"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    // Start of the second output line.
    const std::size_t second = r.out.find('\n') + 1;
    // "FXC: 07" labels combination 07 of both banks, at indexes 200 + 7 and 300 + 7; exactly these
    // two lines come out.
    EXPECT_EQ(r.out.substr(0, second).rfind(path("all.01w") + ":207  FXC: 07  ", 0), 0u) << r.out;
    EXPECT_EQ(r.out.substr(second).rfind(path("all.01w") + ":307  FXC: 07  ", 0), 0u) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2);
}

TEST_F(CliLibrary, DrumLibraryWithAPartialLastEntryLosesItAndATooShortOneIsRefused) {
    Bytes partial = test::readBytes(folder / "kit.drl");
    // The tag, three whole entries, then two bytes of a fourth.
    partial.resize(kDrumLibraryTag.size() + 3 * kDrumEntrySize + 2);
    test::writeBytes(folder / "partial.drl", partial);
    CliRun r = cli({"library", "merge", path("whole.drl"), path("partial.drl")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    // The merge still succeeds and warns that the file's last 2 bytes were left out.
    EXPECT_NE(r.err.find(path("partial.drl") + ": the last 2 bytes"), std::string::npos) << r.err;
    // Dropping those two bytes leaves the tag and three entries, which is exactly what whole.drl
    // must hold.
    partial.resize(partial.size() - 2);
    EXPECT_EQ(test::readBytes(folder / "whole.drl"), partial);

    // A four-byte file is refused as bad input, the error names it, and no output is created.
    test::writeBytes(folder / "short.drl", Bytes{'K', 'o', 'r', 'g'});
    r = cli({"library", "merge", path("none.drl"), path("short.drl")});
    EXPECT_EQ(r.status, kExitBadInput);
    EXPECT_NE(r.err.find(path("short.drl")), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "none.drl"));
}

TEST_F(CliLibrary, InfoListsEffectAndDrumSoundLibraries) {
    CliRun r = cli({"info", path("fx.kfx")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    // Each entry line holds "F L", a four-digit index and the label.
    EXPECT_EQ(r.out, "effect library, 3 effect entries\nF L 0000  My Hall verb\nF L 0001  Dry\n"
                     "F L 0002  Hall again\n");
    r = cli({"info", path("kit.drl")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const auto l = lines(r.out);
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0], "drum sound library, 4 drum sounds");
    EXPECT_EQ(l[2].substr(0, 22), "D L 0001  Snare 1     ");
    // Neither has a header: a file of the wrong size for its kind is refused, not guessed at.
    test::writeBytes(folder / "odd.kfx", Bytes(kEffectEntrySize + 1, 0x20));
    // One byte more than an entry cannot be split into whole entries, so the file is refused and
    // nothing is printed.
    r = cli({"info", path("odd.kfx")});
    EXPECT_EQ(r.status, kExitBadInput);
    EXPECT_NE(r.err.find(path("odd.kfx")), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

TEST_F(CliLibrary, AWrongKindIsRefusedAndWritesNothing) {
    // The failing cases are drums into .kfx, effects into .drl or .1pl, programs into .drl, a
    // combination file with drums, and sorting drums. Each fails with an error naming the last
    // argument and creates no output.
    const std::vector<std::vector<std::string>> cases = {
        {"merge", path("out.kfx"), path("kit.drl")},
        {"merge", path("out.drl"), path("fx.kfx")},
        {"merge", path("out.1pl"), path("fx.kfx")},
        {"merge", path("out.drl"), path("a.1pl")},
        {"merge", path("out.kfx"), path("c.1cl"), path("kit.drl")},
        {"sort", path("kit.drl"), path("out.drl")},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"library"};
        args.insert(args.end(), c.begin(), c.end());
        const CliRun r = cli(args);
        EXPECT_NE(r.status, kExitOk) << c[1];
        EXPECT_NE(r.err.find(c.back()), std::string::npos) << r.err;
        // For sort the output is the case's third item; for merge it is the second.
        EXPECT_FALSE(std::filesystem::exists(c[0] == "sort" ? c[2] : c[1])) << c[1];
    }
    // Drums merged into an effect library are reported as a mix of kinds.
    EXPECT_NE(cli({"library", "merge", path("out.kfx"), path("kit.drl")}).err.find("cannot be mixed"),
              std::string::npos);
}

TEST_F(CliLibrary, BadUsesSayWhatIsWrong) {
    // An output with an unknown extension, sort with no output, a missing source and an unknown
    // subcommand are each bad input.
    EXPECT_EQ(cli({"library", "merge", path("m.txt"), path("a.1pl")}).status, kExitBadInput);
    EXPECT_EQ(cli({"library", "sort", path("a.1pl")}).status, kExitBadInput);
    EXPECT_EQ(cli({"library", "dupes", path("missing.1pl")}).status, kExitBadInput);
    EXPECT_EQ(cli({"library", "shuffle", path("a.1pl")}).status, kExitBadInput);
}

} // namespace
} // namespace quillon
