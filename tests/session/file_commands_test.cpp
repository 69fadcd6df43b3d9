// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "midi/loopback_backend.h"
#include "sequencer/kit_names.h"
#include "session/bank_browser.h"
#include "session/edit_buffers.h"
#include "session/file_commands.h"
#include "session/session.h"
#include "support/fixtures.h"
#include "support/session_fixture.h"

namespace quillon {
namespace {

class Files : public test::LoopbackSession {
protected:
    // Every test here starts in program mode, so the single-item sizes below are program sizes
    // unless a test switches.
    void SetUp() override {
        LoopbackSession::SetUp();
        session->browser().switchMode(Mode::Program);
    }
    FileCommands& files() { return session->files(); }
};

TEST_F(Files, BanksSavedAndLoadedBackGoToThePairOfTheShownBank) {
    // Bank B is shown when saving. The file holds banks A and B, and loading writes back both,
    // whatever was in them.
    session->browser().chooseBank(1);
    const FileResult saved = files().saveBanks(folder / "pair.01b");
    EXPECT_TRUE(saved.ok);
    EXPECT_EQ(saved.status, " Saved - " + (folder / "pair.01b").string());
    const ProgramBank a = model().programs[0], b = model().programs[1];
    model().programs[0] = initialProgramBank();
    model().programs[1] = initialProgramBank();

    const FileResult loaded = files().loadBanks(folder / "pair.01b");
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(model().programs[0], a);
    EXPECT_EQ(model().programs[1], b);
    // Loading the pair does not move the browser off the bank that was shown.
    EXPECT_EQ(session->browser().currentBank(), 1); // the bank shown before stays shown
}

TEST_F(Files, AFileThatCannotBeWrittenSaysSoAndNothingElseChanges) {
    const auto where = folder / "no such folder" / "x.01b";
    const FileResult result = files().saveBanks(where);
    EXPECT_FALSE(result.ok);
    // The status names the path that could not be written. The all-data save to the same path
    // fails too.
    EXPECT_EQ(result.status, " Not saved - " + where.string() + " could not be written");
    EXPECT_FALSE(files().saveAllDataFile(where).ok);
}

TEST_F(Files, SingleItemRoundTripAndItsLength) {
    // A single program file is 203 bytes, and in combination mode the length is 153.
    EXPECT_EQ(files().singleItemLength(), 203u);
    const ProgramRecord before = model().currentProgram;
    ASSERT_TRUE(files().saveSingleItem(folder / "one.01p").ok);
    EXPECT_EQ(test::readBytes(folder / "one.01p").size(), 203u);
    // The edit buffer is replaced by the initial program, so the load must bring back the saved
    // program's name.
    session->editBuffers().loadProgram(initialProgram());
    EXPECT_TRUE(files().loadSingleItem(folder / "one.01p").ok);
    EXPECT_EQ(recordName(model().currentProgram), recordName(before));

    session->browser().switchMode(Mode::Combi);
    EXPECT_EQ(files().singleItemLength(), 153u);
}

TEST_F(Files, ARawFileOfTheWrongKindIsRefusedOrKeptAsTheTransmitOptionSays) {
    const Bytes allData{0xF0, 0x42, 0x30, 0x2B, 0x50, 0x00, 0xF7};
    test::writeBytes(folder / "all.syx", allData);
    // The two files differ only in their fifth byte. Kind 3 accepts the first whole and refuses
    // the second, asking for another choice.
    test::writeBytes(folder / "other.syx", Bytes{0xF0, 0x42, 0x30, 0x2B, 0x48, 0x00, 0xF7});

    const RawMessageFile all = files().loadRawMessage(folder / "all.syx", 3);
    ASSERT_TRUE(all.bytes);
    EXPECT_EQ(*all.bytes, allData);
    EXPECT_TRUE(all.message.empty());

    const RawMessageFile wrong = files().loadRawMessage(folder / "other.syx", 3);
    EXPECT_FALSE(wrong.bytes);
    EXPECT_TRUE(wrong.askAgain);
    EXPECT_EQ(wrong.message, "This is not a 01w DUMP ALL file!");

    // A sequencer file of the wrong kind is still what was chosen.
    const RawMessageFile sequence = files().loadRawMessage(folder / "all.syx", 4);
    EXPECT_TRUE(sequence.bytes);
    EXPECT_FALSE(sequence.askAgain);
    EXPECT_EQ(sequence.message, "This is not a 01w SEQUENCE file!");
}

TEST_F(Files, NothingToSaveOutsideProgramAndCombinationModes) {
    EXPECT_TRUE(files().singleItemCheck().ok);
    // In drum kit mode the check fails silently: there is nothing to save and no message.
    model().mode = Mode::DrumKit;
    const FileResult none = files().singleItemCheck();
    EXPECT_FALSE(none.ok);
    EXPECT_TRUE(none.message.empty()); // nothing to save, nothing to say
}

} // namespace
} // namespace quillon
