#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "cli/cli.h"
#include "model/all_data.h"
#include "model/dump_codec.h"
#include "support/cli_run.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

using test::cli;
using test::CliRun;

ProgramRecord program(const std::string& name, int sound) {
    ProgramRecord p = test::sampleProgram(sound);
    setRecordName(p, name);
    p[142] = static_cast<Byte>(name.size()); // carries no sound: never makes two programs differ
    return p;
}

class CliLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        write("a.1pl", {program("Bass", 1), program("piano", 2), program("Organ", 3)});
        write("b.1pl", {program("Bass copy", 1), program("Other", 4), program("Piano 2", 2)});
        DataModel m;
        test::fillModel(m);
        test::writeBytes(folder / "all.01w", buildAllData(m));
        test::writeBytes(folder / "c.1cl", concatRecords(std::vector<CombiRecord>{test::sampleCombi(1)}));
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
    EXPECT_EQ(read("m.1pl").size(), 6u);
    EXPECT_EQ(read("m.1pl")[3], program("Bass copy", 1));

    r = cli({"library", "merge", path("u.1pl"), path("a.1pl"), path("b.1pl"), "--unique"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(read("u.1pl"), (std::vector<ProgramRecord>{program("Bass", 1), program("piano", 2),
                                                         program("Organ", 3), program("Other", 4)}));
    // An all-data file is a source of 200 programs.
    r = cli({"library", "merge", path("all.1pl"), path("all.01w"), path("a.1pl")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(read("all.1pl").size(), 203u);
}

TEST_F(CliLibrary, DupesPrintsOneLinePerGroupOfIdenticalSounds) {
    const CliRun r = cli({"library", "dupes", path("a.1pl"), path("b.1pl")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out, path("a.1pl") + ":0  Bass\t" + path("b.1pl") + ":0  Bass copy\n" + path("a.1pl") +
                         ":1  piano\t" + path("b.1pl") + ":2  Piano 2\n");
}

TEST_F(CliLibrary, FindMatchesNamesWithoutRegardToCase) {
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
    CliRun r = cli({"library", "merge", path("m.1pl"), path("a.1pl"), path("c.1cl")});
    EXPECT_EQ(r.status, kExitRefused);
    EXPECT_NE(r.err.find("programs and combinations cannot be mixed"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "m.1pl"));

    r = cli({"library", "dupes", path("a.1pl"), path("c.1cl")});
    EXPECT_EQ(r.status, kExitRefused);
    // Combinations alone are fine, and so is the combination half of an all-data file.
    r = cli({"library", "merge", path("m.1cl"), path("c.1cl"), path("all.01w")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(test::readBytes(folder / "m.1cl").size(), 201u * kCombiSize);
}

TEST_F(CliLibrary, BadUsesSayWhatIsWrong) {
    EXPECT_EQ(cli({"library", "merge", path("m.txt"), path("a.1pl")}).status, kExitBadInput);
    EXPECT_EQ(cli({"library", "sort", path("a.1pl")}).status, kExitBadInput);
    EXPECT_EQ(cli({"library", "dupes", path("missing.1pl")}).status, kExitBadInput);
    EXPECT_EQ(cli({"library", "shuffle", path("a.1pl")}).status, kExitBadInput);
}

} // namespace
} // namespace quillon
