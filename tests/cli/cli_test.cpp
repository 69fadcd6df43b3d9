// SPDX-License-Identifier: GPL-3.0-or-later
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
using test::lines;

// The fixture writes an all-data image from a filled model. Two names are set so listings can be
// checked at known lines: program bank 0 slot 7 and combination bank 1 slot 99.
class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        test::fillModel(*model);
        setRecordName(model->programs[0][7], "Grand Pno");
        setRecordName(model->combis[1][99], "Big\x1b[2JEnd"); // a name with a terminal escape
        // Every test starts from this image file. Tests that need other formats make them from it
        // with convert.
        const AllDataImage image = buildAllData(*model);
        test::writeBytes(folder / "all.01w", image);
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    test::TempFolder folder;
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
};

TEST_F(Cli, InfoListsAllDataByBankAndNumber) {
    const CliRun r = cli({"info", path("all.01w")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const auto l = lines(r.out);
    ASSERT_EQ(l.size(), 401u);
    EXPECT_EQ(l[0], "all-data image, 200 programs, 200 combinations, global data, 4 drum kits");
    EXPECT_EQ(l[8], "P A 07  Grand Pno ");
    // The escape byte in the stored name is printed as '?', so a name cannot send control
    // sequences to the terminal.
    EXPECT_EQ(l[400], "C B 99  Big?[2JEnd");
}

// A library of 10001 programs needs index 10000. Indexes are zero-padded to four digits and a
// longer index is printed in full. The last entry is sampleProgram(10000 % 500) =
// sampleProgram(0), hence "Prog 0".
TEST_F(Cli, InfoListsLibrariesWithFourDigitIndexes) {
    std::vector<ProgramRecord> library;
    for (int i = 0; i < 10001; ++i)
        library.push_back(test::sampleProgram(i % 500));
    test::writeBytes(folder / "big.1pl", concatRecords(library));
    const CliRun r = cli({"info", path("big.1pl")});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const auto l = lines(r.out);
    ASSERT_EQ(l.size(), 10002u);
    EXPECT_EQ(l[0], "program library, 10001 programs");
    EXPECT_EQ(l[1], "P L 0000  Prog 0    ");
    EXPECT_EQ(l[10001], "P L 10000  Prog 0    ");
}

// For both an unrecognised message and a missing file, nothing is written to standard output and
// the error names the file. An empty argument list and an unknown command are also bad input.
TEST_F(Cli, InfoRefusesUnknownFilesWithStatusTwo) {
    test::writeBytes(folder / "junk.syx", Bytes{0xF0, 0x42, 0x30, 0x19, 0x4C, 0xF7});
    for (const std::string& file : {path("junk.syx"), path("missing.01w")}) {
        const CliRun r = cli({"info", file});
        EXPECT_EQ(r.status, kExitBadInput);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
    }
    EXPECT_NE(cli({"info", path("junk.syx")}).err.find("another model"), std::string::npos);
    EXPECT_EQ(cli({}).status, kExitBadInput);
    EXPECT_EQ(cli({"frobnicate"}).status, kExitBadInput);
}

TEST_F(Cli, ConvertWritesEveryTargetFormat) {
    struct Case {
        std::string out;
        std::size_t size;
        std::string firstLine;
    };
    // Libraries take 172 bytes per program and 128 per combination. Raw banks hold 100 of either:
    // 17200 = 100 × 172 and 12800 = 100 × 128. A .syx target takes the program banks by default,
    // so it has the same size as .01b.
    const Case cases[] = {
        {"copy.01w", 61701, "all-data image, 200 programs, 200 combinations, global data, 4 drum kits"},
        {"progs.01b", 39322, "program banks message (4Ch), 200 programs"},
        {"combis.01a", 29265, "combination banks message (4Dh), 200 combinations"},
        {"bank.1pb", 17200, "raw program bank, 100 programs"},
        {"bank.1cb", 12800, "raw combination bank, 100 combinations"},
        {"lib.1pl", 200 * 172, "program library, 200 programs"},
        {"lib.1cl", 200 * 128, "combination library, 200 combinations"},
        {"banks.syx", 39322, "program banks message (4Ch), 200 programs"},
    };
    for (const Case& c : cases) {
        // Every conversion starts from the same image with "--channel 3". Each result is then read
        // back with info, so its format must be recognised and not just have the right length.
        const CliRun r = cli({"convert", path("all.01w"), path(c.out), "--channel", "3"});
        ASSERT_EQ(r.status, kExitOk) << c.out << ": " << r.err;
        EXPECT_EQ(test::readBytes(folder / c.out).size(), c.size) << c.out;
        const CliRun back = cli({"info", path(c.out)});
        ASSERT_EQ(back.status, kExitOk) << back.err;
        EXPECT_EQ(lines(back.out)[0], c.firstLine);
        const std::string expected =
            c.firstLine.find("program") != std::string::npos ? "Grand Pno " : "Combi 7   ";
        EXPECT_TRUE(lines(back.out)[8].ends_with("  " + expected)) << c.out << ": " << lines(back.out)[8];
    }
    EXPECT_EQ(test::readBytes(folder / "progs.01b")[2], 0x32); // channel 3 in the header
    const Bytes lib = test::readBytes(folder / "lib.1pl");
    // The library's last 172 bytes must be the final program, bank 1 slot 99, copied unchanged.
    EXPECT_TRUE(std::equal(model->programs[1][99].begin(), model->programs[1][99].end(), lib.end() - 172));
}

// An all-data file this editor wrote before it stored negative global values as the instrument does
// (v + 128) comes out of a conversion in the instrument's form (256 + v).
TEST_F(Cli, ConvertWritesNegativeGlobalValuesInTheInstrumentsForm) {
    Bytes older = test::readBytes(folder / "all.01w");
    // 78 and 116 are -50 and -12 stored as v + 128 (78 = -50 + 128). Conversion must rewrite them
    // as 256 + v: 256 - 50 = 206 and 256 - 12 = 244.
    older[0] = 78;  // master tune -50
    older[1] = 116; // transpose -12
    test::writeBytes(folder / "older.01w", older);
    ASSERT_EQ(cli({"convert", path("older.01w"), path("now.01w")}).status, kExitOk);
    // Every other byte must come through the conversion unchanged.
    Bytes expected = older;
    expected[0] = 206;
    expected[1] = 244;
    EXPECT_EQ(test::readBytes(folder / "now.01w"), expected);
}

TEST_F(Cli, ConvertRefusesWhatTheSourceCannotGiveAndKeepsTheOldFile) {
    ASSERT_EQ(cli({"convert", path("all.01w"), path("bank.1pb")}).status, kExitOk);
    test::writeBytes(folder / "keep.01w", Bytes{1, 2, 3});
    // A 100-program bank cannot give an all-data image. The refusal leaves the existing target
    // file exactly as it was.
    const CliRun noImage = cli({"convert", path("bank.1pb"), path("keep.01w")});
    EXPECT_EQ(noImage.status, kExitRefused);
    EXPECT_NE(noImage.err.find("needs all data"), std::string::npos);
    EXPECT_EQ(test::readBytes(folder / "keep.01w"), (Bytes{1, 2, 3}));

    // .01b needs both program banks, 200 programs, but the source has only 100. The target is not
    // created at all.
    const CliRun tooFew = cli({"convert", path("bank.1pb"), path("two.01b")});
    EXPECT_EQ(tooFew.status, kExitRefused);
    EXPECT_NE(tooFew.err.find("needs 200 programs"), std::string::npos) << tooFew.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "two.01b"));

    // Programs cannot become a combination library. An unknown extension and "--channel 17" are
    // bad input rather than refusals.
    EXPECT_EQ(cli({"convert", path("bank.1pb"), path("combis.1cl")}).status, kExitRefused);
    EXPECT_EQ(cli({"convert", path("all.01w"), path("x.txt")}).status, kExitBadInput);
    EXPECT_EQ(cli({"convert", path("all.01w"), path("x.01b"), "--channel", "17"}).status, kExitBadInput);
}

TEST_F(Cli, ConvertSyxTakesCombinationsWhenAsked) {
    // With "--combis", .syx takes the combination banks instead, with the same size as a .01a
    // file.
    const CliRun r = cli({"convert", path("all.01w"), path("c.syx"), "--combis"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(test::readBytes(folder / "c.syx").size(), 29265u);
}

} // namespace
} // namespace quillon

#include "files/bank_files.h"

namespace quillon {
namespace {

TEST_F(Cli, ConvertSingleItemsAndDrumKits) {
    // "--item" takes a bank letter and a slot. "A07" is the named program, lower-case "b99" is
    // accepted and gives a 153-byte single combination, and bank letter E is bad input.
    ASSERT_EQ(cli({"convert", path("all.01w"), path("grand.01p"), "--item", "A07"}).status, kExitOk);
    ProgramRecord p{};
    ASSERT_TRUE(decodeSingle(test::readBytes(folder / "grand.01p"), p));
    EXPECT_EQ(recordName(p), "Grand Pno ");
    ASSERT_EQ(cli({"convert", path("all.01w"), path("last.01c"), "--item", "b99"}).status, kExitOk);
    EXPECT_EQ(test::readBytes(folder / "last.01c").size(), 153u);
    EXPECT_EQ(cli({"convert", path("all.01w"), path("x.01p"), "--item", "E07"}).status, kExitBadInput);

    ASSERT_EQ(cli({"convert", path("all.01w"), path("kits.01d")}).status, kExitOk);
    EXPECT_EQ(test::readBytes(folder / "kits.01d").size(), 1927u);
    // A kit file is 60 entries of 7 bytes, 420 bytes. Its first byte matches model entry 120, so
    // kit 3 starts at (3 - 1) × 60 = 120.
    ASSERT_EQ(cli({"convert", path("kits.01d"), path("kit3.drk"), "--kit", "3"}).status, kExitOk);
    const Bytes kit = test::readBytes(folder / "kit3.drk");
    ASSERT_EQ(kit.size(), 420u);
    EXPECT_EQ(kit[0], model->drums[120][0]);
    const CliRun info = cli({"info", path("kit3.drk")});
    EXPECT_EQ(info.status, kExitOk);
    EXPECT_EQ(lines(info.out)[0], "drum kit, 60 entries");
    // A single kit cannot be turned back into a kits dump, so this is refused.
    EXPECT_EQ(cli({"convert", path("kit3.drk"), path("again.01d")}).status, kExitRefused);

    // An all-zero 420-byte input with two bytes set checks the import's value mapping: 49 at byte
    // 0 becomes 31, and 200 at byte 4 becomes 228.
    Bytes kit05(420, 0);
    kit05[0] = 49;
    kit05[4] = 200;
    test::writeBytes(folder / "05w.bin", kit05);
    ASSERT_EQ(cli({"convert", path("05w.bin"), path("imported.drk"), "--import-05w"}).status, kExitOk);
    const Bytes imported = test::readBytes(folder / "imported.drk");
    EXPECT_EQ(imported[0], 31);
    EXPECT_EQ(imported[4], 228);
    // The import can only produce a kit file. A kits-dump target is bad input.
    EXPECT_EQ(cli({"convert", path("05w.bin"), path("imported.01d"), "--import-05w"}).status, kExitBadInput);
}

} // namespace
} // namespace quillon

namespace quillon {
namespace {

TEST(CliInfo, ADrumKitFileListsEveryDrumAndAGlobalFileItsSettings) {
    test::TempFolder folder;
    DrumKitTable drums{};
    drums[180 + 7] = DrumKitEntry{1, 36, 0x38, 0xFB, 10, 0x9D, 0x94};
    test::writeBytes(folder / "k.01d", buildDrumKitsDump(drums, 0));
    std::ostringstream out, err;
    ASSERT_EQ(runCli({"info", (folder / "k.01d").string()}, out, err), kExitOk) << err.str();
    const auto drumLines = lines(out.str());
    ASSERT_EQ(drumLines.size(), 241u);
    // The dump carries no effect sends.
    EXPECT_EQ(drumLines[1 + 187], "D B2 07  Fat Kick     C2      -5  +10  -99  2:8   EX 3  1  1");

    GlobalBlock g = defaultGlobalBlock();
    g[0] = 127;
    g[5] = 4;
    // The global listing has a header and ten setting lines. The values set at bytes 0 and 5 show
    // up as Master Tune -1 and the user scale type.
    test::writeBytes(folder / "g.01g", buildGlobalDump(g, 0));
    std::ostringstream gout;
    ASSERT_EQ(runCli({"info", (folder / "g.01g").string()}, gout, err), kExitOk) << err.str();
    const auto globalLines = lines(gout.str());
    ASSERT_EQ(globalLines.size(), 11u);
    EXPECT_EQ(globalLines[1], "G Master Tune        -1 (439.75 Hz)");
    EXPECT_EQ(globalLines[6], "G Scale Type         User Scale");
    EXPECT_EQ(globalLines[8],
              "G User Scale         C 0 C# 0 D 0 D# 0 E -50 F 0 F# 0 G 0 G# 0 A 0 A# 0 B -50");

    // An all-data file lists them only when asked.
    DataModel model;
    model.drums = drums;
    model.global = g;
    test::writeBytes(folder / "all.01w", buildAllData(model));
    std::ostringstream plain, both;
    ASSERT_EQ(runCli({"info", (folder / "all.01w").string()}, plain, err), kExitOk);
    // Without "--drums" and "--global", no line starts with "D " or "G ".
    EXPECT_EQ(plain.str().find("\nD "), std::string::npos);
    EXPECT_EQ(plain.str().find("\nG "), std::string::npos);
    ASSERT_EQ(runCli({"info", (folder / "all.01w").string(), "--drums", "--global"}, both, err), kExitOk);
    // In the all-data file the same kit entry ends in "5  P" instead of the dump's "1  1", because
    // the dump carries no effect sends.
    EXPECT_NE(both.str().find("\nD B2 07  Fat Kick     C2      -5  +10  -99  2:8   EX 3  5  P\n"),
              std::string::npos);
    EXPECT_NE(both.str().find("\nG Master Tune        -1 (439.75 Hz)\n"), std::string::npos);
}

} // namespace
} // namespace quillon
