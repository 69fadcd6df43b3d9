// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include "files/working_files.h"
#include "model/all_data.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

// Each test gets a fresh temporary folder and its own DataModel on the heap, so neither files nor
// model state carry over from one test to the next.
class WorkingFiles : public ::testing::Test {
protected:
    test::TempFolder folder;
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
};

// Reading with no files and an empty command line returns an empty status but still overwrites a
// filled model. All four program and combi banks become initial banks, global and effects return
// to defaults, and the drum table becomes all zero.
TEST_F(WorkingFiles, NoFilesGiveInitialRecordsEverywhere) {
    test::fillModel(*model);
    EXPECT_EQ(readWorkingFiles(*model, folder.path(), ""), "");
    for (std::size_t b = 0; b < 4; ++b) {
        EXPECT_EQ(model->programs[b], initialProgramBank());
        EXPECT_EQ(model->combis[b], initialCombiBank());
    }
    EXPECT_EQ(model->global, defaultGlobalBlock());
    EXPECT_EQ(model->drums, DrumKitTable{});
    EXPECT_EQ(model->currentEffects, defaultEffectsBlock());
}

TEST_F(WorkingFiles, SaveThenReadRestoresEverything) {
    test::fillModel(*model);
    ASSERT_TRUE(writeWorkingFiles(*model, folder.path()));
    // The image file is 61701 bytes, program bank 2's file is 100 × 172 = 17200 bytes, and combi
    // bank 3's file is 100 × 128 = 12800 bytes.
    EXPECT_EQ(test::readBytes(folder / "01w.dat").size(), 61701u);
    EXPECT_EQ(test::readBytes(folder / "01wprg2.dat").size(), 17200u);
    EXPECT_EQ(test::readBytes(folder / "01wcmb3.dat").size(), 12800u);

    auto restored = std::make_unique<DataModel>();
    EXPECT_EQ(readWorkingFiles(*restored, folder.path(), ""),
              " Loaded - " + (folder / "01w.dat").string() + " - All Data");
    EXPECT_EQ(restored->programs, model->programs);
    EXPECT_EQ(restored->combis, model->combis);
    EXPECT_EQ(restored->global, model->global);
    EXPECT_EQ(restored->drums, model->drums);
}

TEST_F(WorkingFiles, FilesOfTheWrongLengthAreIgnored) {
    test::fillModel(*model);
    ASSERT_TRUE(writeWorkingFiles(*model, folder.path()));
    // Each file is checked on its own. The program file one byte short and the combi file one byte
    // long are skipped, while bank 3's program file still loads. The 61700-byte image is skipped
    // too, so bank 0 and the global block fall back to initial values over the filled model.
    test::writeBytes(folder / "01wprg2.dat", Bytes(17199, 0x41));
    test::writeBytes(folder / "01wcmb3.dat", Bytes(12801, 0x41));
    test::writeBytes(folder / "01w.dat", Bytes(61700, 0x41));
    auto restored = std::make_unique<DataModel>();
    test::fillModel(*restored);
    readWorkingFiles(*restored, folder.path(), "");
    EXPECT_EQ(restored->programs[2], initialProgramBank());
    EXPECT_EQ(restored->programs[3], model->programs[3]);
    EXPECT_EQ(restored->combis[3], initialCombiBank());
    EXPECT_EQ(restored->programs[0], initialProgramBank());
    EXPECT_EQ(restored->global, defaultGlobalBlock());
}

// Files that exist but cannot be used are renamed with a .bad suffix and reported. When that name
// is taken, a number is added (.2.bad) and the earlier file is kept.
TEST_F(WorkingFiles, UnusableFilesAreSetAsideWithAMessage) {
    test::fillModel(*model);
    ASSERT_TRUE(writeWorkingFiles(*model, folder.path()));
    test::writeBytes(folder / "01wprg2.dat", Bytes(17199, 0x41));
    std::filesystem::remove(folder / "01wcmb3.dat");
    std::filesystem::create_directory(folder / "01wcmb3.dat"); // there, but cannot be read
    test::writeBytes(folder / "01w.dat", Bytes(61700, 0x41));
    test::writeBytes(folder / "01w.dat.bad", Bytes{7}); // set aside by an earlier run: kept

    auto restored = std::make_unique<DataModel>();
    std::vector<std::string> messages;
    readWorkingFiles(*restored, folder.path(), "", &messages);
    EXPECT_EQ(restored->programs[2], initialProgramBank());
    EXPECT_EQ(restored->programs[3], model->programs[3]);
    EXPECT_EQ(restored->combis[3], initialCombiBank());
    EXPECT_EQ(restored->global, defaultGlobalBlock());

    const struct {
        const char* file;
        const char* setAsideAs;
        const char* why;
    } cases[] = {{"01wprg2.dat", "01wprg2.dat.bad", "is 17199 bytes long, not 17200"},
                 {"01wcmb3.dat", "01wcmb3.dat.bad", "could not be read"},
                 {"01w.dat", "01w.dat.2.bad", "is 61700 bytes long, not 61701"}};
    // There is one message per unusable file, in the order programs, combis, image. Each message
    // names the path, why the file was refused, and its new name.
    ASSERT_EQ(messages.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_FALSE(std::filesystem::exists(folder / cases[i].file)) << cases[i].file;
        EXPECT_TRUE(std::filesystem::exists(folder / cases[i].setAsideAs)) << cases[i].setAsideAs;
        EXPECT_NE(messages[i].find((folder / cases[i].file).string() + " " + cases[i].why), std::string::npos)
            << messages[i];
        EXPECT_NE(messages[i].find(std::string("renamed to ") + cases[i].setAsideAs), std::string::npos)
            << messages[i];
    }
    // The renamed image keeps its bytes, and the older .bad file is untouched.
    EXPECT_EQ(test::readBytes(folder / "01w.dat.2.bad"), Bytes(61700, 0x41));
    EXPECT_EQ(test::readBytes(folder / "01w.dat.bad"), Bytes{7});

    // Files that are simply not there yet (a first run) are no problem.
    test::TempFolder empty;
    messages.clear();
    readWorkingFiles(*restored, empty.path(), "", &messages);
    EXPECT_TRUE(messages.empty());
}

// A quoted path on the command line is loaded in place of 01w.dat, so the record changed in the
// other model shows up.
TEST_F(WorkingFiles, CommandLineFileWinsOverTheWorkingImage) {
    auto other = std::make_unique<DataModel>();
    test::fillModel(*other);
    other->programs[0][5] = test::sampleProgram(555);
    const auto file = folder / "my sounds.01w";
    const AllDataImage image = buildAllData(*other);
    test::writeBytes(file, image);
    test::writeBytes(folder / "01w.dat", buildAllData(*model));

    readWorkingFiles(*model, folder.path(), "\"" + file.string() + "\"");
    EXPECT_EQ(model->programs[0][5], test::sampleProgram(555));

    // A command-line file that does not exist falls back to the working files. Here 01w.dat was
    // written from a model that was never filled, and the fallback's allData matches that image.
    auto fallback = std::make_unique<DataModel>();
    readWorkingFiles(*fallback, folder.path(), (folder / "missing.01w").string());
    EXPECT_EQ(fallback->programs[0], initialProgramBank());
    EXPECT_EQ(fallback->allData, buildAllData(DataModel{}));
}

// Empty text and "a.01" give no file, while "a.01w" does. Surrounding double quotes are stripped,
// and the inner space is kept.
TEST(CommandLine, ShortOrQuotedArguments) {
    EXPECT_FALSE(commandLineFile(""));
    EXPECT_FALSE(commandLineFile("a.01"));
    EXPECT_EQ(commandLineFile("a.01w"), std::filesystem::path("a.01w"));
    EXPECT_EQ(commandLineFile("\"/x y/a.01w\""), std::filesystem::path("/x y/a.01w"));
}

TEST_F(WorkingFiles, UnwritableFolderReportsFailureWithoutThrowing) {
    const auto notAFolder = folder / "plain-file";
    test::writeBytes(notAFolder, Bytes{1, 2, 3});
    // A plain file where a folder is needed makes the write return false without throwing, and the
    // file's bytes stay as they were.
    EXPECT_FALSE(writeWorkingFiles(*model, notAFolder / "sub"));
    EXPECT_EQ(test::readBytes(notAFolder), (Bytes{1, 2, 3}));
}

} // namespace
} // namespace quillon
