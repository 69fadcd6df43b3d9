// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "cli/cli.h"
#include "files/bank_files.h"
#include "model/all_data.h"
#include "model/dump_codec.h"
#include "sequencer/drum_map.h"
#include "sequencer/patch_name_files.h"
#include "support/cli_run.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

using test::cli;
using test::fileText;

class CliExport : public ::testing::Test {
protected:
    void SetUp() override {
        test::fillModel(*model);
        // Byte 1 of drum entry i becomes 30 + i % 60. Entry 0 gets 30, entry 59 gets 89 and entry
        // 60 starts again at 30, so the kits that the cases pick hold differing values.
        for (std::size_t i = 0; i < kDrumEntryCount; ++i)
            model->drums[i][1] = static_cast<Byte>(30 + i % 60);
        // The length is given as 8 so that the tab stays part of program B03's name. The writers
        // and the command line must then treat a name holding a control character in the same way.
        setRecordName(model->programs[1][3], std::string("Tab\tName", 8));
        // This all-data image is the source that every case below reads.
        const AllDataImage image = buildAllData(*model);
        test::writeBytes(folder / "all.01w", image);
        // Bank A then bank B, so index 100 + n is program Bn, in the order that patchNames is
        // given below.
        for (int b = 0; b < 2; ++b) {
            programs.insert(programs.end(), model->programs[b].begin(), model->programs[b].end());
            combis.insert(combis.end(), model->combis[b].begin(), model->combis[b].end());
        }
    }
    // path("") yields the folder itself, which the cases pass as --data-dir.
    std::string path(const std::string& name) const { return (folder / name).string(); }

    test::TempFolder folder;
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    std::vector<ProgramRecord> programs;
    std::vector<CombiRecord> combis;
    // This is the table without the Pro option and with no card names, which every expected output
    // without --pro is built from.
    const NameTable drumSounds = buildDrumNames(false, {});
};

TEST_F(CliExport, WritesWhatTheWritersMakeOfTheFile) {
    const PatchNames names = patchNames(programs, combis);
    const Bytes gm88 =
        DrumMap::fromTemplate(DrumMapTemplate::Gm88, drumMapSoundNames(drumKit(model->drums, 1), drumSounds))
            .image();
    // Kits are named A1, A2, B1, or by number from 1: "B1" is kit 2, "A2" is kit 1 and "4" is kit
    // 3. With no --kit, kit 0 is taken, and drum-map with no --template is compared with the Gm64
    // template.
    const struct {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{"cubase"}, cubaseScript(names)},
        {{"cakewalk"}, cakewalkInstruments(names)},
        {{"midnam"}, midnamDocument(names, model->drums, drumSounds)},
        {{"cakewalk-drums", "--kit", "B1"}, cakewalkDrumMap(drumKit(model->drums, 2), drumSounds)},
        {{"cakewalk-drums"}, cakewalkDrumMap(drumKit(model->drums, 0), drumSounds)},
        {{"drum-map", "--template", "gm88", "--kit", "A2"}, std::string(gm88.begin(), gm88.end())},
        {{"drum-map", "--kit", "4"},
         [&] {
             const Bytes b = DrumMap::fromTemplate(DrumMapTemplate::Gm64,
                                                   drumMapSoundNames(drumKit(model->drums, 3), drumSounds))
                                 .image();
             return std::string(b.begin(), b.end());
         }()},
    };
    for (const auto& c : cases) {
        // Every run reads all.01w and writes the same file, out. Any options a case adds come
        // after the data folder.
        std::vector<std::string> args{"export",    c.args[0],    path("all.01w"),
                                      path("out"), "--data-dir", path("")};
        args.insert(args.end(), c.args.begin() + 1, c.args.end());
        const test::CliRun run = cli(args);
        ASSERT_EQ(run.status, kExitOk) << c.args[0] << ": " << run.err;
        // Each case overwrites out, so each comparison sees only the output of its own run.
        EXPECT_EQ(fileText(folder / "out"), c.expected) << c.args[0];
    }
    // The last case wrote something, so the comparisons above cannot all have passed on empty
    // files.
    EXPECT_NE(fileText(folder / "out").size(), 0u);
}

// The windows name a drum after the session's table: the Pro's sounds when the Pro option is on, then the
// card's sounds from the data folder. The command line gives the same names.
TEST_F(CliExport, NamesProAndCardDrumsAsTheEditorDoes) {
    const NameTable cardNames{"Card Kick", "Card Snare"};
    test::TempFolder data;
    // The card's names are given one per line with CRLF endings, in the folder that the run passes
    // as --data-dir.
    test::writeBytes(data / "drumcrd.nam", Bytes{'C', 'a', 'r', 'd', ' ', 'K', 'i', 'c', 'k', '\r', '\n', 'C',
                                                 'a', 'r', 'd', ' ', 'S', 'n', 'a', 'r', 'e', '\r', '\n'});
    const NameTable proTable = buildDrumNames(true, cardNames);
    model->drums[0][0] = static_cast<Byte>(proTable.size() - 1);   // the card's second sound
    // This is one past the end of the plain table, so only the Pro table can name this sound.
    model->drums[1][0] = static_cast<Byte>(drumSounds.size() + 1); // a Pro sound
    // The fixture's file still holds the old drums, so the model is written again after the
    // changes.
    test::writeBytes(folder / "all.01w", buildAllData(*model));
    ASSERT_EQ(cli({"export", "cakewalk-drums", path("all.01w"), path("pro.ins"), "--pro", "--data-dir",
                   data.path().string()})
                  .status,
              kExitOk);
    const std::string written = fileText(folder / "pro.ins");
    // With no --kit, kit 0 is exported, named from the Pro table.
    EXPECT_EQ(written, cakewalkDrumMap(drumKit(model->drums, 0), proTable));
    EXPECT_NE(written.find("Card Snare"), std::string::npos);
    EXPECT_NE(written.find(bareDrumName(proTable[drumSounds.size() + 1])), std::string::npos);
}

TEST_F(CliExport, KitsFromAKitFileAndBanksFromALibrary) {
    // The kit file holds kit 2 alone, so no --kit is given and the expected map is built from kit
    // 2.
    test::writeBytes(folder / "kit.drk", drumKitFile(model->drums, 2));
    ASSERT_EQ(cli({"export", "drum-map", path("kit.drk"), path("kit.drm"), "--template", "expanded"}).status,
              kExitOk);
    const Bytes expanded = DrumMap::fromTemplate(DrumMapTemplate::Expanded,
                                                 drumMapSoundNames(drumKit(model->drums, 2), drumSounds))
                               .image();
    EXPECT_EQ(test::readBytes(folder / "kit.drm"), expanded);

    // 150 programs: bank A takes part, the half bank B does not.
    test::writeBytes(folder / "lib.1pl",
                     concatRecords(std::vector<ProgramRecord>(programs.begin(), programs.begin() + 150)));
    ASSERT_EQ(cli({"export", "cubase", path("lib.1pl"), path("lib.txt")}).status, kExitOk);
    const std::string script = fileText(folder / "lib.txt");
    EXPECT_NE(script.find("Programs A1"), std::string::npos);
    EXPECT_EQ(script.find("Programs B1"), std::string::npos);
}

// kExitRefused is for a source that lacks what the format needs. kExitBadInput is for an unknown
// format, template or kit, a missing file or a missing output path. Every failure must print an
// error and leave no output file.
TEST_F(CliExport, RefusesWhatTheSourceCannotGive) {
    test::writeBytes(folder / "drums.01d", buildDrumKitsDump(model->drums, 0));
    // 100 programs fill one bank and are enough for cubase at the end. The 99-program library
    // falls one short and is refused by midnam.
    test::writeBytes(folder / "bank.1pb",
                     concatRecords(std::vector<ProgramRecord>(programs.begin(), programs.begin() + 100)));
    test::writeBytes(folder / "short.1pl",
                     concatRecords(std::vector<ProgramRecord>(programs.begin(), programs.begin() + 99)));
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"export", "cubase", path("drums.01d"), path("x")}, kExitRefused},
        {{"export", "midnam", path("short.1pl"), path("x")}, kExitRefused},
        {{"export", "cakewalk-drums", path("bank.1pb"), path("x")}, kExitRefused},
        {{"export", "drum-map", path("bank.1pb"), path("x")}, kExitRefused},
        {{"export", "sonar", path("all.01w"), path("x")}, kExitBadInput},
        {{"export", "drum-map", path("all.01w"), path("x"), "--template", "gm65"}, kExitBadInput},
        {{"export", "drum-map", path("all.01w"), path("x"), "--kit", "C1"}, kExitBadInput},
        {{"export", "cubase", path("missing.01w"), path("x")}, kExitBadInput},
        {{"export", "cubase", path("all.01w")}, kExitBadInput},
    };
    for (const auto& c : cases) {
        const test::CliRun run = cli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[1] << " " << c.args[2];
        EXPECT_FALSE(run.err.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "x"));
    // The bank file refused for drum maps above still gives a cubase script.
    EXPECT_EQ(cli({"export", "cubase", path("bank.1pb"), path("x")}).status, kExitOk);
}

} // namespace
} // namespace quillon
