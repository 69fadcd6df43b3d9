#include <gtest/gtest.h>

#include "midi/loopback_backend.h"
#include "model/dump_codec.h"
#include "session/session.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

class Messages : public LibrariesObserver {
public:
    void showMessage(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

class ProgramLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        auto catalog = std::make_shared<PortCatalog>();
        catalog->addBackend(loopback);
        session = std::make_unique<Session>(folder.path(), catalog);
        session->instrument().startMidi();
        test::fillModel(session->model());
        session->libraries().setObserver(&messages);
        loopback->clearSent();
    }
    ProgramLibrarian& lib() { return session->libraries().programs(); }
    std::vector<ProgramRecord> entries() const { return session->libraries().programs().library().records(); }
    void loadSamples(std::size_t n) {
        std::vector<ProgramRecord> records;
        for (std::size_t i = 0; i < n; ++i)
            records.push_back(test::sampleProgram(static_cast<int>(100 + i)));
        test::writeBytes(folder / "start.1pl", concatRecords(records));
        ASSERT_TRUE(lib().loadFile(folder / "start.1pl", LibrarySource::Load));
    }

    test::TempFolder folder;
    std::shared_ptr<LoopbackBackend> loopback = std::make_shared<LoopbackBackend>();
    std::unique_ptr<Session> session;
    Messages messages;
};

TEST_F(ProgramLibrary, PasteAddPutsARangeBeforeTheCurrentRowInOrder) {
    loadSamples(5);
    const auto before = entries();
    lib().copy(LibraryGrid::Library, 0, {0, 1, 2});
    // The current row is entry 2: the three land at 2, 3 and 4, the old entry 2 moves to 5.
    EXPECT_EQ(lib().pasteAdd(2), 3u);
    const auto after = entries();
    ASSERT_EQ(after.size(), 8u);
    EXPECT_EQ(after[2], before[0]);
    EXPECT_EQ(after[4], before[2]);
    EXPECT_EQ(after[5], before[2]);
}

TEST_F(ProgramLibrary, ALaterCopyElsewhereWinsOverAnOldRange) {
    loadSamples(5);
    lib().copy(LibraryGrid::Library, 1, {1, 2, 3, 4});
    // A copy in the main window or an editor since then.
    session->model().programClipboard = test::sampleProgram(7);
    EXPECT_EQ(lib().pasteAdd(0), 1u);
    EXPECT_EQ(entries()[0], test::sampleProgram(7));
    // A single row copied in the library after a range pastes only that row.
    lib().copy(LibraryGrid::Library, 1, {1, 2});
    lib().copy(LibraryGrid::Library, 3, {3});
    const ProgramRecord third = entries()[3];
    EXPECT_EQ(lib().pasteAdd(0), 1u);
    EXPECT_EQ(entries()[0], third);
}

TEST_F(ProgramLibrary, LoadFromBankMakesAnUntitledLibrarySoSaveAsksForAName) {
    loadSamples(3);
    const Bytes file = test::readBytes(folder / "start.1pl");
    lib().loadFromBank(1);
    EXPECT_EQ(lib().library().size(), 100u);
    EXPECT_TRUE(lib().library().path().empty());
    EXPECT_TRUE(lib().library().modified());
    EXPECT_EQ(lib().caption(), "Program Library");
    EXPECT_EQ(lib().save(), LibrarySaveResult::NeedsName);
    lib().setAutoSave(true);
    EXPECT_EQ(lib().saveIfAutomatic(), LibrarySaveResult::NeedsName);
    EXPECT_EQ(test::readBytes(folder / "start.1pl"), file);
}

TEST_F(ProgramLibrary, AFailedLoadOrSaveChangesNothingAndSaysSo) {
    loadSamples(2);
    const auto before = entries();
    test::writeBytes(folder / "bad.1pl", Bytes(171, 0));
    EXPECT_FALSE(lib().loadFile(folder / "bad.1pl", LibrarySource::Load));
    EXPECT_EQ(messages.shown, std::vector<std::string>{"No Programs Loaded!"});
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(lib().library().path(), (folder / "start.1pl").string());

    lib().swap(0, 1);
    EXPECT_EQ(lib().saveAs((folder / "no-such-folder" / "x.1pl").string()), LibrarySaveResult::Failed);
    EXPECT_TRUE(lib().library().modified());
    EXPECT_EQ(lib().library().path(), (folder / "start.1pl").string());
    EXPECT_EQ(messages.shown.size(), 2u);

    EXPECT_EQ(lib().save(), LibrarySaveResult::Saved);
    EXPECT_FALSE(lib().library().modified());
    EXPECT_EQ(test::readBytes(folder / "start.1pl"), concatRecords(entries()));
}

TEST_F(ProgramLibrary, SendMakesTheEntryTheCurrentProgramOnTheInstrument) {
    loadSamples(3);
    session->browser().switchMode(0);
    loopback->clearSent();
    lib().send(LibraryGrid::Library, 2);
    EXPECT_EQ(session->model().currentProgram, entries()[2]);
    ASSERT_FALSE(loopback->sent().empty());
    EXPECT_EQ(loopback->sent().back(), buildProgramDump(session->editBuffers().composedProgram(), 0));
}

TEST_F(ProgramLibrary, RemoveDuplicatesKeepsTheFirstOfEachSoundAsOneStep) {
    loadSamples(2);
    ProgramRecord copy = entries()[0];
    setRecordName(copy, "Same sound");
    lib().append({copy, entries()[1], copy});
    EXPECT_EQ(lib().findDuplicates(), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_EQ(lib().removeDuplicates(), 3u);
    EXPECT_EQ(entries().size(), 2u);
    ASSERT_TRUE(lib().undo());
    EXPECT_EQ(entries().size(), 5u);
}

TEST_F(ProgramLibrary, RenamingTheBankListRenamesTheModelsBankOnlyForBanksAAndB) {
    lib().showBank(1);
    EXPECT_TRUE(lib().rename(LibraryGrid::Bank, 5, "New Name"));
    EXPECT_EQ(recordName(session->model().programs[1][5]), "New Name  ");
    lib().showBank(2);
    EXPECT_FALSE(lib().rename(LibraryGrid::Bank, 5, "Other"));
    EXPECT_NE(recordName(session->model().programs[2][5]), "Other     ");
}

TEST_F(ProgramLibrary, SettingsKeepTheFolderAndTheRecentFiles) {
    lib().readSettings();
    loadSamples(1);
    lib().setBrowserFolder(folder.path().string());
    ASSERT_TRUE(lib().writeSettings());
    auto other = std::make_unique<Session>(folder.path(), std::make_shared<PortCatalog>());
    other->libraries().programs().readSettings();
    EXPECT_EQ(other->libraries().programs().browserFolder(), folder.path().string());
    EXPECT_EQ(other->libraries().programs().recent().paths(),
              std::vector<std::string>{(folder / "start.1pl").string()});
}

} // namespace
} // namespace quillon
