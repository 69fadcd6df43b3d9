// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "generate/program_breeding.h"
#include "model/all_data.h"
#include "model/dump_codec.h"
#include "model/initial_records.h"
#include "support/cli_run.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

using test::cli;
using test::CliRun;

// Mother (A07) and father (B00) are initial programs that differ at byte 50, 63 against 87, and in
// name. lib.1pl holds sample 1, a copy of mother, and sample 3.
class CliGenerate : public ::testing::Test {
protected:
    void SetUp() override {
        test::fillModel(*model);
        ProgramRecord mother = initialProgram(), father = initialProgram();
        mother[50] = 63;
        father[50] = 87;
        setRecordName(mother, "Mother");
        setRecordName(father, "Father");
        model->programs[0][7] = mother;
        model->programs[1][0] = father;
        test::writeBytes(folder / "all.01w", buildAllData(*model));
        library = {test::sampleProgram(1), mother, test::sampleProgram(3)};
        // Record 1 of the library then differs from A07 in byte 50 alone, which diff reports as a
        // single line.
        library[1][50] = 87;
        test::writeBytes(folder / "lib.1pl", concatRecords(library));
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    // Reads a written file back as program records.
    std::vector<ProgramRecord> offspring(const std::string& name) const {
        return cutRecords<ProgramRecord>(test::readBytes(folder / name));
    }

    test::TempFolder folder;
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    std::vector<ProgramRecord> library;
};

TEST_F(CliGenerate, DiffNamesEachDifferingParameterWithBothValues) {
    CliRun r = cli({"diff", path("all.01w") + ":A07", path("lib.1pl") + ":1"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out, "OSC1 VDF Cutoff  63 \xE2\x86\x92 87\n");
    // The bank letter may be lower case: a07 names the same program, so nothing differs and
    // nothing is printed.
    r = cli({"diff", path("all.01w") + ":A07", path("all.01w") + ":a07"});
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.out, "");
    // Byte 50 and the name both differ here; only the name line is checked.
    r = cli({"diff", path("all.01w") + ":A07", path("all.01w") + ":B00"});
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_NE(r.out.find("Name  Mother \xE2\x86\x92 Father\n"), std::string::npos);
    r = cli({"diff", "--combis", path("all.01w") + ":A00", path("all.01w") + ":B99"});
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_NE(r.out, "");
}

TEST_F(CliGenerate, DiffRefusesSourcesThatNameNoItem) {
    // The cases are a missing file, index 3 of a three-record library, a bank-style index on a
    // library, and only one source. Each is bad input with a message.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"diff", path("missing.01p"), path("lib.1pl")},
          {"diff", path("lib.1pl") + ":3", path("lib.1pl")},
          {"diff", path("lib.1pl") + ":A01", path("lib.1pl")},
          {"diff", path("lib.1pl")}}) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.status, kExitBadInput) << args[1];
        EXPECT_FALSE(r.err.empty());
    }
}

TEST_F(CliGenerate, BreedWritesOneHundredOffspringAsALibrary) {
    CliRun r = cli({"breed", "morph", path("all.01w") + ":A07", path("all.01w") + ":B00", path("kids.1pl")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const auto kids = offspring("kids.1pl");
    ASSERT_EQ(kids.size(), 100u);
    // The first offspring keeps mother's 63 and the last reaches father's 87; only these two ends
    // are checked.
    EXPECT_EQ(kids[0][50], 63);
    EXPECT_EQ(kids[99][50], 87);

    // The same seed repeats a run, another seed gives other offspring.
    for (const char* out : {"a.1pl", "b.1pl", "c.1pl"})
        ASSERT_EQ(cli({"breed", "mix", path("lib.1pl") + ":0", path("lib.1pl") + ":2", path(out), "--seed",
                       out[0] == 'c' ? "8" : "7", "--exclude", "19,20", "--gene", "mad-cow"})
                      .status,
                  kExitOk);
    // a and b were both bred with seed 7, c with seed 8.
    EXPECT_EQ(offspring("a.1pl"), offspring("b.1pl"));
    EXPECT_NE(offspring("a.1pl"), offspring("c.1pl"));
    // Bytes 19 and 20 were excluded, so every offspring keeps them from the mother, library[0].
    for (const ProgramRecord& kid : offspring("a.1pl")) {
        ASSERT_EQ(kid[19], library[0][19]);
        ASSERT_EQ(kid[20], library[0][20]);
    }
}

TEST_F(CliGenerate, BreedWithoutASeedDrawsOneAndPrintsIt) {
    const std::string mother = path("lib.1pl") + ":0", father = path("lib.1pl") + ":2";
    std::vector<std::string> seeds;
    for (const char* out : {"x.1pl", "y.1pl"}) {
        const CliRun r = cli({"breed", "mutate", mother, father, path(out)});
        ASSERT_EQ(r.status, kExitOk) << r.err;
        ASSERT_EQ(r.err.rfind("seed ", 0), 0u) << r.err;
        ASSERT_EQ(r.err.back(), '\n');
        // The line reads "seed N\n". substr(5, size - 6) drops the five characters of "seed " and
        // the newline, so "seed 42\n" (8 bytes) gives "42".
        seeds.push_back(r.err.substr(5, r.err.size() - 6));
    }
    EXPECT_NE(seeds[0], seeds[1]);
    EXPECT_NE(offspring("x.1pl"), offspring("y.1pl"));
    // The printed seed breeds the same offspring again, and says nothing more.
    const CliRun again = cli({"breed", "mutate", mother, father, path("z.1pl"), "--seed", seeds[0]});
    ASSERT_EQ(again.status, kExitOk) << again.err;
    // When a seed is given, nothing is written to the error stream.
    EXPECT_TRUE(again.err.empty()) << again.err;
    EXPECT_EQ(offspring("z.1pl"), offspring("x.1pl"));
}

TEST_F(CliGenerate, FxWizTakesTheEffectsOfTheFathersFile) {
    // The father is the whole library, given with no index.
    const CliRun r = cli({"breed", "fxwiz", path("all.01w") + ":A07", path("lib.1pl"), path("fx.1pl")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const auto kids = offspring("fx.1pl");
    ASSERT_EQ(kids.size(), 100u);
    // Offspring 4 carries the effects of library record 1, while its first 142 bytes stay those of
    // the mother A07.
    EXPECT_EQ(programEffects(kids[4]), programEffects(library[1]));
    EXPECT_TRUE(std::equal(kids[4].begin(), kids[4].begin() + 142, model->programs[0][7].begin()));
}

TEST_F(CliGenerate, BreedRefusesBadArguments) {
    const std::string a = path("lib.1pl") + ":0";
    // The cases are an unknown mode, a .1pb output, an unknown gene, excluding byte 142, an empty
    // item in the list, index 9 of a three-record library, and a missing file.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"breed", "blend", a, a, path("x.1pl")},
          {"breed", "mix", a, a, path("x.1pb")},
          {"breed", "mix", a, a, path("x.1pl"), "--gene", "hiccups"},
          {"breed", "mix", a, a, path("x.1pl"), "--exclude", "142"},
          {"breed", "mix", a, a, path("x.1pl"), "--exclude", "3,,4"},
          {"breed", "mix", a, path("lib.1pl") + ":9", path("x.1pl")},
          {"breed", "mix", a, path("nothing.1pl"), path("x.1pl")}}) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.status, kExitBadInput) << r.err;
    }
    // None of the refused runs created the output file.
    EXPECT_FALSE(std::filesystem::exists(folder / "x.1pl"));
}

} // namespace
} // namespace quillon
