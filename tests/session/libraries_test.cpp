// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "midi/loopback_backend.h"
#include "model/all_data.h"
#include "model/drum_kit.h"
#include "model/dump_codec.h"
#include "session/bank_browser.h"
#include "session/drum_kits.h"
#include "session/drum_librarian.h"
#include "session/edit_buffers.h"
#include "session/effects_editing.h"
#include "session/libraries.h"
#include "session/session.h"
#include "support/fixtures.h"
#include "support/session_fixture.h"

namespace quillon {
namespace {

// Pads with spaces to n characters. Longer text is cut to n.
std::string pad(std::string text, std::size_t n) {
    text.resize(n, ' ');
    return text;
}

// Collects every message box text and status line the librarian reports, in order, for the tests
// to compare.
class Messages : public LibrariesObserver {
public:
    void showMessage(const std::string& text) override { shown.push_back(text); }
    void libraryStatus(const std::string& text) override { statuses.push_back(text); }
    std::vector<std::string> shown, statuses;
};

class ProgramLibrary : public test::LoopbackSession {
protected:
    // Only the program librarian reports to messages. The derived fixtures attach it to their own
    // librarian where they need it.
    void SetUp() override {
        LoopbackSession::SetUp();
        session->libraries().programs().setObserver(&messages);
    }
    ProgramLibrarian& lib() { return session->libraries().programs(); }
    std::vector<ProgramRecord> entries() const { return session->libraries().programs().library().records(); }
    // Writes n sample programs, numbered from 100, as one library file and loads it. start.1pl
    // becomes the library's own path.
    void loadSamples(std::size_t n) {
        std::vector<ProgramRecord> records;
        for (std::size_t i = 0; i < n; ++i)
            records.push_back(test::sampleProgram(static_cast<int>(100 + i)));
        test::writeBytes(folder / "start.1pl", concatRecords(records));
        ASSERT_TRUE(lib().loadFile(folder / "start.1pl", LibrarySource::Load));
    }

    Messages messages;
};

TEST_F(ProgramLibrary, PasteAddPutsARangeBeforeTheCurrentRowInOrder) {
    loadSamples(5);
    const auto before = entries();
    // The range copied is rows 0 to 2, with row 0 current.
    lib().copy(LibraryGrid::Library, 0, {0, 1, 2});
    // The current row is entry 2: the three land at 2, 3 and 4, the old entry 2 moves to 5.
    EXPECT_EQ(lib().pasteAdd(2), 3u);
    const auto after = entries();
    ASSERT_EQ(after.size(), 8u);
    EXPECT_EQ(after[2], before[0]);
    EXPECT_EQ(after[4], before[2]);
    // The old entry 2 has moved down by the three inserted rows, so it is equal both to its copy
    // at 4 and to itself at 5.
    EXPECT_EQ(after[5], before[2]);
}

TEST_F(ProgramLibrary, ALaterCopyElsewhereWinsOverAnOldRange) {
    loadSamples(5);
    lib().copy(LibraryGrid::Library, 1, {1, 2, 3, 4});
    // A copy in the main window or an editor since then.
    session->model().programClipboard = test::sampleProgram(7);
    // The clipboard set after the range copy wins, so only that one program is pasted.
    EXPECT_EQ(lib().pasteAdd(0), 1u);
    EXPECT_EQ(entries()[0], test::sampleProgram(7));
    // A single row copied in the library after a range pastes only that row.
    lib().copy(LibraryGrid::Library, 1, {1, 2});
    // The single-row copy replaces the range, so the next paste adds one entry. third is read
    // after the earlier paste, which shifted the rows.
    lib().copy(LibraryGrid::Library, 3, {3});
    const ProgramRecord third = entries()[3];
    EXPECT_EQ(lib().pasteAdd(0), 1u);
    EXPECT_EQ(entries()[0], third);
}

TEST_F(ProgramLibrary, LoadFromBankMakesAnUntitledLibrarySoSaveAsksForAName) {
    loadSamples(3);
    const Bytes file = test::readBytes(folder / "start.1pl");
    // Loading bank B fills the library with its 100 programs and leaves it with no file.
    lib().loadFromBank(1);
    EXPECT_EQ(lib().library().size(), 100u);
    EXPECT_TRUE(lib().library().path().empty());
    EXPECT_TRUE(lib().library().modified());
    EXPECT_EQ(lib().caption(), "Program Library");
    EXPECT_EQ(lib().save(), LibrarySaveResult::NeedsName);
    lib().setAutoSave(true);
    // Auto-save cannot save an untitled library either, and the file loaded before stays
    // untouched.
    EXPECT_EQ(lib().saveIfAutomatic(), LibrarySaveResult::NeedsName);
    EXPECT_EQ(test::readBytes(folder / "start.1pl"), file);
}

TEST_F(ProgramLibrary, AFailedLoadOrSaveChangesNothingAndSaysSo) {
    loadSamples(2);
    const auto before = entries();
    // 171 zero bytes are not read as programs. The load is refused with a message and leaves the
    // entries and the path as they were.
    test::writeBytes(folder / "bad.1pl", Bytes(171, 0));
    EXPECT_FALSE(lib().loadFile(folder / "bad.1pl", LibrarySource::Load));
    EXPECT_EQ(messages.shown, std::vector<std::string>{"No Programs Loaded!"});
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(lib().library().path(), (folder / "start.1pl").string());

    lib().swap(0, 1);
    // A failed Save As keeps the library marked modified and its old path, and adds a second
    // message.
    EXPECT_EQ(lib().saveAs((folder / "no-such-folder" / "x.1pl").string()), LibrarySaveResult::Failed);
    EXPECT_TRUE(lib().library().modified());
    EXPECT_EQ(lib().library().path(), (folder / "start.1pl").string());
    EXPECT_EQ(messages.shown.size(), 2u);

    // A plain save then writes to start.1pl the entries concatenated in their current order, and
    // clears the modified mark.
    EXPECT_EQ(lib().save(), LibrarySaveResult::Saved);
    EXPECT_FALSE(lib().library().modified());
    EXPECT_EQ(test::readBytes(folder / "start.1pl"), concatRecords(entries()));
}

TEST_F(ProgramLibrary, SendMakesTheEntryTheCurrentProgramOnTheInstrument) {
    loadSamples(3);
    session->browser().switchMode(Mode::Program);
    loopback->clearSent();
    lib().send(LibraryGrid::Library, 2);
    EXPECT_EQ(session->model().currentProgram, entries()[2]);
    ASSERT_FALSE(loopback->sent().empty());
    // The entry becomes the edit buffer, and the last message sent is a program dump of its
    // composed form.
    EXPECT_EQ(loopback->sent().back(), buildProgramDump(session->editBuffers().composedProgram(), 0));
}

TEST_F(ProgramLibrary, RemoveDuplicatesKeepsTheFirstOfEachSoundAsOneStep) {
    loadSamples(2);
    ProgramRecord copy = entries()[0];
    setRecordName(copy, "Same sound");
    // The renamed copy still counts as the same sound, so all five entries are marked, with entry
    // 0's two copies and entry 1's one.
    lib().append({copy, entries()[1], copy});
    EXPECT_EQ(lib().findDuplicates(), (std::vector<bool>{true, true, true, true, true}));
    // Keeping the first of each sound removes three, leaving two. A single undo brings all five
    // back.
    EXPECT_EQ(lib().removeDuplicates(), 3u);
    EXPECT_EQ(entries().size(), 2u);
    EXPECT_EQ(messages.statuses.back(), " 3 duplicates removed");
    ASSERT_TRUE(lib().undo());
    EXPECT_EQ(entries().size(), 5u);
}

// Remove Duplicates always says what it did, also when the only matches are in the bank beside the library.
TEST_F(ProgramLibrary, RemoveDuplicatesSaysWhatItRemovedEvenWhenNothing) {
    loadSamples(2);
    // The appended copy of entry 0 is the only duplicate, so the status uses the singular.
    lib().append({entries()[0]});
    EXPECT_EQ(lib().removeDuplicates(), 1u);
    EXPECT_EQ(messages.statuses.back(), " 1 duplicate removed");
    EXPECT_EQ(lib().removeDuplicates(), 0u);
    EXPECT_EQ(messages.statuses.back(), " No duplicates in the library");
    lib().showBank(0);
    session->model().programs[0][7] = entries()[1];
    // The bank is shown again after the model change, so the list beside the library holds the
    // changed entry 7.
    lib().showBank(0);
    EXPECT_EQ(lib().removeDuplicates(), 0u);
    // No library entry is removed, but the status still counts the one library entry that also
    // appears in the bank list.
    EXPECT_EQ(messages.statuses.back(),
              " No duplicates in the library (1 entry is also in the list beside it)");
}

TEST_F(ProgramLibrary, RenamingTheBankListRenamesTheModelsBankOnlyForBanksAAndB) {
    lib().showBank(1);
    EXPECT_TRUE(lib().rename(LibraryGrid::Bank, 5, "New Name"));
    // Bank B's rename reaches the model, padded to 10 characters. The same rename in bank C is
    // refused and the model keeps its name.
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
    // A second session on the same folder, with an empty port catalogue, reads back the browser
    // folder and a recent list holding only the loaded file.
    auto other = std::make_unique<Session>(folder.path(), std::make_shared<PortCatalog>());
    other->libraries().programs().readSettings();
    EXPECT_EQ(other->libraries().programs().browserFolder(), folder.path().string());
    EXPECT_EQ(other->libraries().programs().recent().paths(),
              std::vector<std::string>{(folder / "start.1pl").string()});
}

// Derives from the program library fixture, so the program librarian's observer is attached as
// well. The combination tests attach messages to their own librarian.
class CombiLibrary : public ProgramLibrary {
protected:
    CombiLibrarian& combis() { return session->libraries().combis(); }
};

TEST_F(CombiLibrary, FilesAreToldByLengthWhateverTheirName) {
    session->libraries().combis().setObserver(&messages);
    test::writeBytes(folder / "one.1cl", concatRecords(std::vector<CombiRecord>{test::sampleCombi(3)}));
    ASSERT_TRUE(combis().loadFile(folder / "one.1cl", LibrarySource::Load));
    EXPECT_EQ(combis().library().records(), std::vector<CombiRecord>{test::sampleCombi(3)});
    EXPECT_EQ(combis().caption(), "Combination Library - " + (folder / "one.1cl").string());

    const AllDataImage image = buildAllData(session->model());
    test::writeBytes(folder / "all.01w", image);
    // An all-data image is accepted by its length and gives 200 combinations, bank A's 100 first
    // and then bank B's.
    ASSERT_TRUE(combis().loadFile(folder / "all.01w", LibrarySource::Load));
    ASSERT_EQ(combis().library().size(), 200u);
    EXPECT_EQ(combis().library()[0], session->model().combis[0][0]);
    EXPECT_EQ(combis().library()[199], session->model().combis[1][99]);
    // A library read from an all-data image is saved under a new name, never over the image.
    EXPECT_EQ(combis().save(), LibrarySaveResult::NeedsName);

    test::writeBytes(folder / "short.1cl", Bytes(127, 1));
    EXPECT_FALSE(combis().loadFile(folder / "short.1cl", LibrarySource::Load));
    // The 127-byte file is refused. The earlier loads showed no message, so this is the only one.
    EXPECT_EQ(messages.shown, std::vector<std::string>{"No Combinations Loaded!"});
}

TEST_F(CombiLibrary, InsertingAPackedBankDumpShowsBothBanksBankAFirst) {
    const Bytes dump = buildCombiBanksDump(test::sampleCombiBank(2), test::sampleCombiBank(3), 0);
    // The dump of both banks is 29265 bytes, and it is accepted by that length.
    ASSERT_EQ(dump.size(), 29265u);
    test::writeBytes(folder / "banks.syx", dump);
    ASSERT_TRUE(combis().insertFile(folder / "banks.syx"));
    ASSERT_EQ(combis().bankList().size(), 200u);
    EXPECT_EQ(combis().bankList()[0], test::sampleCombiBank(2)[0]);
    EXPECT_EQ(combis().bankList()[100], test::sampleCombiBank(3)[0]);
    EXPECT_EQ(combis().bankLabel(), "Combinations:");
    // Another function code at offset 4: accepted by its length, but it holds no combinations.
    Bytes other = dump;
    other[4] = 0x4C;
    test::writeBytes(folder / "other.syx", other);
    ASSERT_TRUE(combis().insertFile(folder / "other.syx"));
    // With another function code the dump is still accepted but gives an empty bank list, while
    // the label follows showBank.
    EXPECT_TRUE(combis().bankList().empty());
    combis().showBank(1);
    EXPECT_EQ(combis().bankLabel(), "Combination Bank B:");
}

TEST_F(CombiLibrary, SendMakesTheEntryTheCurrentCombinationAndRenameReachesTheBank) {
    session->browser().switchMode(Mode::Combi);
    combis().showBank(0);
    ASSERT_TRUE(combis().rename(LibraryGrid::Bank, 4, "Renamed"));
    EXPECT_EQ(recordName(session->model().combis[0][4]), "Renamed   ");
    // The renamed bank entry is added to the library, and sending it makes it the current
    // combination under its new name.
    EXPECT_EQ(combis().addFromBank({4}, 0), 1u);
    loopback->clearSent();
    combis().send(LibraryGrid::Library, 0);
    EXPECT_EQ(recordName(session->model().currentCombi), "Renamed   ");
    ASSERT_FALSE(loopback->sent().empty());
    EXPECT_EQ(loopback->sent().back(), buildCombiDump(session->editBuffers().composedCombi(), 0));
    // The combination clipboard is its own: a program copied does not paste here.
    session->model().combiClipboard.reset();
    session->model().programClipboard = test::sampleProgram(1);
    EXPECT_FALSE(combis().canPaste());
}

class EffectLibrary : public ProgramLibrary {
protected:
    EffectLibrarian& effects() { return session->libraries().effects(); }
    // The first 80 bytes of an effects entry are its text label. The bytes after them are the
    // effects bytes, compared below with a record from byte 143 on.
    std::string label(const EffectEntry& e) const { return std::string(e.begin(), e.begin() + 80); }
};

TEST_F(EffectLibrary, AnAllDataFileGivesTheEffectsOfItsProgramsThenItsCombinations) {
    test::writeBytes(folder / "all.01w", buildAllData(session->model()));
    ASSERT_TRUE(effects().insertFile(folder / "all.01w"));
    const auto& list = effects().bankList();
    // An all-data image gives 400 entries: 200 program effects (banks A then B) and then 200
    // combination effects.
    ASSERT_EQ(list.size(), 400u);
    const ProgramRecord& program = session->model().programs[0][0];
    EXPECT_EQ(label(list[0]).substr(0, 19), "FXP: 00  " + recordName(program));
    // Entry 105 is bank B's entry 5, so the number in the label counts within each bank.
    EXPECT_EQ(label(list[105]).substr(0, 9), "FXP: 05  ");
    EXPECT_EQ(label(list[200]).substr(0, 19), "FXC: 00  " + recordName(session->model().combis[0][0]));
    // After the label, the entry holds the program's bytes from 143 to its end.
    EXPECT_TRUE(std::equal(list[0].begin() + 80, list[0].end(), program.begin() + 143));
    EXPECT_EQ(effects().bankLabel(), "Ai2 Effect From File:");
    // The list beside the library shows the start of each label.
    EXPECT_EQ(effects().cellText(LibraryGrid::Bank, 0, 0), label(list[0]).substr(0, 19));
}

TEST_F(EffectLibrary, TheLabelNamesThePlacementAndBothEffects) {
    ProgramRecord& program = session->model().programs[1][7];
    setRecordName(program, "Strings");
    program[143] = 1;        // effect 1: Hall
    program[144] = 0;        // effect 2: off
    // Byte 151 is 143 + 8. The existing comment gives its meaning as used in the label.
    program[143 + 8] = 0x30; // placement 3, which has no name and reads as SERIAL
    effects().showBank(1);
    const EffectEntry& e = effects().bankList()[7];
    // The whole label is padded with spaces to 80 characters.
    EXPECT_EQ(label(e), pad("FXP: 07  Strings   SERIAL  FX1: 01  Hall FX2:     OFF", 80));
    EXPECT_EQ(effects().effectTexts(LibraryGrid::Bank, 7),
              (std::vector<std::string>{" 01  Hall", "     OFF", "SERIAL"}));
    EXPECT_EQ(effects().bankLabel(), "Ai2 Effect Prog Bank B:");
    // A type past the table shows its number instead of failing.
    program[143] = 60;
    // Showing another bank and then bank B again makes the list re-read the changed type byte.
    // Type 60 is past the table and shows as "?60".
    effects().showBank(5);
    effects().showBank(1);
    EXPECT_EQ(effects().effectTexts(LibraryGrid::Bank, 7)[0], "?60");
    EXPECT_EQ(effects().bankLabel(), "Ai2 Effect Prog Bank B:");
    // Bank index 5 is labelled as combination bank B, and the send test below also takes an entry
    // from index 4.
    effects().showBank(5);
    EXPECT_EQ(effects().bankLabel(), "Ai2 Effect Combi Bank B:");
}

TEST_F(EffectLibrary, SendChangesOnlyTheEffectsOfTheCurrentProgram) {
    session->browser().switchMode(Mode::Program);
    effects().showBank(4);
    effects().addFromBank({3}, 0);
    const ProgramRecord before = session->model().currentProgram;
    loopback->clearSent();
    effects().send(LibraryGrid::Library, 0);
    const ProgramRecord& after = session->model().currentProgram;
    const EffectEntry& e = effects().library()[0];
    // Sending replaces only the current program's bytes from 143 on with the entry's effects. The
    // first 143 bytes stay as before, and messages go to the instrument.
    EXPECT_TRUE(std::equal(after.begin() + 143, after.end(), e.begin() + 80));
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 143, before.begin()));
    EXPECT_FALSE(loopback->sent().empty());
}

TEST_F(EffectLibrary, FilesAreWholeEntriesAndSaveGoesToTheLibrarysOwnFile) {
    effects().setObserver(&messages);
    effects().showBank(0);
    effects().addFromBank({0, 1}, 0);
    ASSERT_EQ(effects().saveAs((folder / "two.kfx").string()), LibrarySaveResult::Saved);
    // A 109-byte file loads as one entry. A 110-byte file is not a whole number of entries and is
    // refused, leaving the library at one entry.
    test::writeBytes(folder / "one.kfx", Bytes(109, 'x'));
    ASSERT_TRUE(effects().loadFile(folder / "one.kfx", LibrarySource::Load));
    EXPECT_EQ(effects().library().size(), 1u);
    test::writeBytes(folder / "bad.kfx", Bytes(110, 'x'));
    EXPECT_FALSE(effects().loadFile(folder / "bad.kfx", LibrarySource::Load));
    EXPECT_EQ(effects().library().size(), 1u);
    // The loaded library is saved to its own file, whatever file was named last.
    effects().addFromBank({5}, 0);
    // Save goes to one.kfx, the file last loaded, rather than two.kfx, the last name given. Both
    // files end up with two entries.
    ASSERT_EQ(effects().save(), LibrarySaveResult::Saved);
    EXPECT_EQ(test::readBytes(folder / "one.kfx").size(), 2u * 109);
    EXPECT_EQ(test::readBytes(folder / "two.kfx").size(), 2u * 109);
    // The recent list puts the most recent file first.
    EXPECT_EQ(effects().recent().paths(),
              (std::vector<std::string>{(folder / "one.kfx").string(), (folder / "two.kfx").string()}));
}

class DrumLibrary : public ProgramLibrary {
protected:
    DrumLibrarian& drums() { return session->libraries().drums(); }
    // Prefixes the seven-byte "Korg01W" tag to the raw entries and writes the file into the test
    // folder.
    void writeDrl(const std::string& name, const Bytes& entries) {
        Bytes bytes{'K', 'o', 'r', 'g', '0', '1', 'W'};
        bytes.insert(bytes.end(), entries.begin(), entries.end());
        test::writeBytes(folder / name, bytes);
    }
};

TEST_F(DrumLibrary, APartialLastEntryIsLeftOutWithAMessageSoSavingKeepsEveryEntryAligned) {
    drums().setObserver(&messages);
    // 23 bytes make three whole seven-byte entries and a partial fourth of 2 bytes. Each byte
    // holds its own index, so entries can be told apart after a swap.
    Bytes entries(3 * 7 + 2, 0);
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = static_cast<Byte>(i);
    writeDrl("four.drl", entries);
    ASSERT_TRUE(drums().loadFile(folder / "four.drl", LibrarySource::Load));
    EXPECT_EQ(drums().library().size(), 3u);
    ASSERT_EQ(messages.shown.size(), 1u);
    // The message starts with the count of bytes left out, here 2.
    EXPECT_EQ(messages.shown[0].substr(0, 2), "2 ");
    // A dropped file loads quietly but still says what it left out.
    ASSERT_TRUE(drums().loadFile(folder / "four.drl", LibrarySource::Load, true));
    ASSERT_EQ(messages.shown.size(), 2u);
    messages.shown.pop_back();
    drums().swap(0, 2);
    ASSERT_EQ(drums().save(), LibrarySaveResult::Saved);
    const Bytes saved = test::readBytes(folder / "four.drl");
    // The save writes the tag and the three whole entries, 7 + 21 bytes. Byte 7 is 14, the first
    // byte of what was the third entry (bytes 14 to 20).
    EXPECT_EQ(saved.size(), 7u + 3 * 7);
    EXPECT_EQ(saved[7], 14); // the third entry, swapped to the front, whole
    EXPECT_FALSE(drums().modified());

    // A file shorter than its tag holds nothing to read: refused with a message, nothing changes.
    test::writeBytes(folder / "short.drl", Bytes{'K', 'o', 'r'});
    // The refusal adds one message, so the count goes from 1 (after the pop) to 2.
    EXPECT_FALSE(drums().loadFile(folder / "short.drl", LibrarySource::Load));
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(drums().library().size(), 3u);
    // Any tag is read: the first seven bytes are skipped unchecked.
    test::writeBytes(folder / "other.drl", Bytes{'x', 'x', 'x', 'x', 'x', 'x', 'x', 1, 2, 3, 4, 5, 6, 7});
    ASSERT_TRUE(drums().loadFile(folder / "other.drl", LibrarySource::Load));
    EXPECT_EQ(drums().library()[0], (DrumKitEntry{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(DrumLibrary, TheGridReadsTheSendsAsTheDrumKitEditorDoes) {
    writeDrl("one.drl", Bytes{0, 36, 37, 250, 0, 0, 0x52});
    ASSERT_TRUE(drums().loadFile(folder / "one.drl", LibrarySource::Load));
    // The value 250 in the entry's fourth byte reads as -6 (250 - 256).
    EXPECT_EQ(drums().cellText(LibraryGrid::Library, 0, 3), "-6");
    EXPECT_EQ(drums().cellText(LibraryGrid::Library, 0, 6), drumPanText(session->tables(), 5));
    EXPECT_EQ(drums().cellText(LibraryGrid::Library, 0, 7), drumGroupText(2));
    // Byte 6: send C in the low four bits, send D in the high ones.
    EXPECT_EQ(drums().cellText(LibraryGrid::Library, 0, 8), drumSendText(2));
    EXPECT_EQ(drums().cellText(LibraryGrid::Library, 0, 9), drumSendText(5));
}

TEST_F(DrumLibrary, DumpAppliesEveryFieldAndTheSendsButNotTheKeyAndStopsWhenTheKitChanges) {
    session->browser().switchMode(Mode::DrumKit);
    writeDrl("one.drl", Bytes{9, 99, 0x25, 250, 3, 0xFE, 0x52});
    ASSERT_TRUE(drums().loadFile(folder / "one.drl", LibrarySource::Load));
    DrumKits& kits = session->drumKits();
    // The drum's key is kept before the dump, to show that the dump leaves it unchanged even
    // though the entry's second byte is 99.
    const int key = kits.value(4, DrumField::Key);
    loopback->clearSent();
    ASSERT_TRUE(drums().startDump(0, 4, false));
    // A second start while a dump is running is refused.
    EXPECT_FALSE(drums().startDump(0, 5, false)); // one sequence at a time
    // The first step is counted for startDump, and each dumpStep that returns true adds one, so
    // the total must equal kDumpSteps.
    int steps = 1;
    while (drums().dumpStep())
        ++steps;
    EXPECT_EQ(steps, DrumLibrarian::kDumpSteps);
    const DrumKitEntry& applied = kits.entry(4);
    EXPECT_EQ(applied[0], 9);
    EXPECT_EQ(kits.value(4, DrumField::Key), key);
    EXPECT_EQ(applied[2], 0x25);
    EXPECT_EQ(applied[3], 250);
    EXPECT_EQ(applied[6], 0x52);
    // Tune went out as -6: 7A 7F.
    const Bytes tune = drumParameterMessage(kits.kitInPair(), 4, 3, -6, 0);
    EXPECT_NE(std::find(loopback->sent().begin(), loopback->sent().end(), tune), loopback->sent().end());

    // The kit changes half way: the rest is not applied to the other kit's drum.
    ASSERT_TRUE(drums().startDump(0, 6, false));
    EXPECT_TRUE(drums().dumpStep()); // the sound
    // Switching to the other kit of the pair mid-dump makes the next step return false and end the
    // dump. Drum 6 of the new kit is left as it was.
    kits.chooseKit(1 - kits.kitInPair());
    const DrumKitEntry other = kits.entry(6);
    EXPECT_FALSE(drums().dumpStep());
    EXPECT_FALSE(drums().dumpRunning());
    EXPECT_EQ(kits.entry(6), other);
}

TEST_F(DrumLibrary, SaveGoesToTheLibrarysOwnFileAndNewNamesTheNextOne) {
    writeDrl("mine.drl", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    ASSERT_TRUE(drums().loadFile(folder / "mine.drl", LibrarySource::Load));
    drums().copy(LibraryGrid::Library, 0, {0});
    // Paste Add appends, whatever row was current.
    EXPECT_EQ(drums().pasteAdd(1), 1u);
    EXPECT_EQ(drums().library()[2], drums().library()[0]);
    drums().remove({1});
    // After removing row 1, the library's two entries go to mine.drl as the tag plus 14 bytes.
    ASSERT_EQ(drums().save(), LibrarySaveResult::Saved);
    EXPECT_EQ(test::readBytes(folder / "mine.drl").size(), 7u + 14);
    // After newLibrary the library is empty and its file is fresh.drl, so the next save goes there
    // and mine.drl keeps its size.
    drums().newLibrary((folder / "fresh.drl").string());
    EXPECT_TRUE(drums().library().empty());
    drums().addDrum(3);
    ASSERT_EQ(drums().save(), LibrarySaveResult::Saved);
    EXPECT_EQ(test::readBytes(folder / "fresh.drl").size(), 7u + 7);
    EXPECT_EQ(test::readBytes(folder / "mine.drl").size(), 7u + 14);
}

TEST_F(DrumLibrary, ARecentFileThatIsGoneIsTakenOffTheList) {
    drums().setObserver(&messages);
    drums().recent().add((folder / "gone.drl").string());
    // A recent path that no longer exists fails to load, is dropped from the list, and gives a
    // "Can't Find" message naming it.
    EXPECT_FALSE(drums().loadRecent((folder / "gone.drl").string()));
    EXPECT_TRUE(drums().recent().paths().empty());
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Can't Find\r\n" + (folder / "gone.drl").string()});
}

} // namespace
} // namespace quillon
