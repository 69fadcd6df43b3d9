// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "midi/catalogue.h"
#include "midi/loopback_backend.h"
#include "model/all_data.h"
#include "model/dump_codec.h"
#include "model/program_parameters.h"
#include "session/auditioning.h"
#include "session/bank_browser.h"
#include "session/combi_editing.h"
#include "session/exports.h"
#include "session/file_commands.h"
#include "session/program_editing.h"
#include "session/session.h"
#include "support/fixtures.h"
#include "support/session_fixture.h"
#include "support/session_parts.h"

namespace quillon {
namespace {

class Browser : public test::LoopbackSession {
protected:
    void SetUp() override { LoopbackSession::SetUp(); }
    std::string load(const std::string& name, const Bytes& bytes, int target) {
        test::writeBytes(folder / name, bytes);
        return session->files().loadDumpFile(folder / name, target);
    }
};

TEST_F(Browser, ChoosingAnEntrySelectsItOnTheInstrumentAndAsksForIt) {
    session->browser().switchMode(Mode::Program);
    session->browser().chooseBank(1);
    loopback->clearSent();
    session->browser().chooseEntry(42);
    EXPECT_EQ(loopback->sent(),
              (std::vector<Bytes>{modeChangeMessage(InstrumentMode::ProgramPlay, 0), Bytes{0xB0, 0x20, 0x01},
                                  Bytes{0xC0, 0x2A}, Bytes{0xF0, 0x42, 0x30, 0x2B, 0x10, 0xF7}}));
    EXPECT_EQ(session->browser().bankLabel(), "B: 42");
    EXPECT_TRUE(session->flags().editorStale);

    // The list following a place (after a write) asks the instrument for nothing.
    loopback->clearSent();
    session->browser().showPlace(1, 7);
    EXPECT_TRUE(loopback->sent().empty());
}

TEST_F(Browser, TheSameModeAgainSendsOnlyTheModeChange) {
    session->browser().switchMode(Mode::Program);
    loopback->clearSent();
    session->browser().switchMode(Mode::Program);
    EXPECT_EQ(loopback->sent(), (std::vector<Bytes>{modeChangeMessage(InstrumentMode::ProgramPlay, 0)}));
    session->browser().switchMode(Mode::Combi);
    EXPECT_EQ(loopback->sent().back(), modeChangeMessage(InstrumentMode::CombiPlay, 0));
}

TEST_F(Browser, EachModeKeepsItsOwnBankAndNumber) {
    session->browser().switchMode(Mode::Program);
    session->browser().chooseBank(3);
    session->browser().chooseEntry(5);
    session->browser().switchMode(Mode::Combi);
    session->browser().chooseBank(1);
    session->browser().chooseEntry(9);
    EXPECT_EQ(session->browser().bankLabel(), "B: 09");
    session->browser().switchMode(Mode::Program);
    EXPECT_EQ(session->browser().bankLabel(), "D: 05");
    EXPECT_EQ(session->browser().bankNames(3)[5], recordName(model().programs[3][5]));
    EXPECT_EQ(bankListLines({"Grand Pno "})[0], "00  Grand Pno ");
}

TEST_F(Browser, NameBoxIsPaddedIntoTheEditBuffer) {
    session->browser().switchMode(Mode::Program);
    session->browser().setNameBox("Pad");
    EXPECT_EQ(recordName(model().currentProgram), "Pad       ");
    session->browser().setNameBox("A Very Long Name");
    EXPECT_EQ(recordName(model().currentProgram), "A Very Lon");
    session->browser().switchMode(Mode::Combi);
    session->browser().setNameBox("Strings");
    EXPECT_EQ(recordName(model().currentCombi), "Strings   ");
}

TEST_F(Browser, PopUpCaptionsFollowTheClipboard) {
    session->browser().switchMode(Mode::Combi);
    BrowserMenu menu = session->browser().browserMenu();
    EXPECT_EQ(menu.paste, "&Paste ");
    EXPECT_FALSE(menu.pasteEnabled);
    EXPECT_EQ(menu.pasteWrite, "&Paste + Write ");
    EXPECT_EQ(menu.newItem, "&New Combination");
    EXPECT_EQ(menu.load, "&Load Combination");
    session->browser().setNameBox("Layered");
    session->browser().copyCurrent();
    menu = session->browser().browserMenu();
    EXPECT_EQ(menu.copy, "&Copy Layered   ");
    EXPECT_EQ(menu.paste, "&Paste Layered   ");
    EXPECT_TRUE(menu.pasteEnabled);
    EXPECT_EQ(menu.edit, "&Edit " + recordName(model().combis[0][0]));
}

TEST_F(Browser, PasteSendsTheClipboardToTheEditBuffer) {
    session->browser().switchMode(Mode::Program);
    model().programClipboard = test::sampleProgram(77);
    loopback->clearSent();
    session->browser().paste();
    EXPECT_EQ(model().currentProgram, test::sampleProgram(77));
    const ProgramRecord composed =
        composeProgram(test::sampleProgram(77), recordName(test::sampleProgram(77)));
    EXPECT_EQ(loopback->sent(), (std::vector<Bytes>{buildProgramDump(composed, 0)}));
}

// With "Update Cubase Script" on, the script follows a Paste + Write as it follows the Write window.
TEST_F(Browser, PasteAndWriteKeepsTheCubaseScriptUpToDate) {
    session->browser().switchMode(Mode::Program);
    ProgramRecord pasted = test::sampleProgram(77);
    setRecordName(pasted, "Pasted One");
    model().programClipboard = pasted;
    session->midi().settings().cubaseScriptPath = (folder / "01w.txt").string();
    session->exports().updateScriptAfterWrite = true;
    session->browser().pasteAndWrite();
    const Bytes script = test::readBytes(folder / "01w.txt");
    EXPECT_NE(std::string(script.begin(), script.end()).find("Pasted One"), std::string::npos);

    // A script that cannot be written says so on the status line.
    session->midi().settings().cubaseScriptPath = (folder / "missing" / "01w.txt").string();
    session->browser().pasteAndWrite();
    EXPECT_EQ(session->status(), "Invalid Path - Use PatchView to set new path to Cubase script");
}

TEST_F(Browser, FilesAreRecognisedRuleByRule) {
    const AllDataImage image = buildAllData(model());
    Bytes allMessage{0xF0, 0x42, 0x30, 0x2B, 0x50, 0, 0, 0};
    const Bytes packed = Pack7(image, kAllDataPackedTaken);
    allMessage.insert(allMessage.end(), packed.begin(), packed.end());
    allMessage.push_back(0xF7);
    struct Case {
        const char* name;
        Mode mode;
        Bytes bytes;
        int target;
        std::string suffix; // of the status text, empty when nothing is loaded
    };
    const Case cases[] = {
        {"program in program mode", Mode::Program, buildProgramDump(test::sampleProgram(1), 0), 0,
         " - Program"},
        {"program in combination mode", Mode::Combi, buildProgramDump(test::sampleProgram(1), 0), 0, ""},
        {"raw program bank", Mode::Program, concatRecords(test::sampleProgramBank(9)), 2, " - Program Bank"},
        {"raw combination bank", Mode::Combi, concatRecords(test::sampleCombiBank(9)), 1, " - Combi Bank"},
        {"combination", Mode::Combi, buildCombiDump(test::sampleCombi(1), 0), 0, " - Combination"},
        {"program banks", Mode::Combi,
         buildProgramBanksDump(test::sampleProgramBank(5), test::sampleProgramBank(6), 0), 1,
         " - Program Banks"},
        {"combination banks", Mode::Program,
         buildCombiBanksDump(test::sampleCombiBank(5), test::sampleCombiBank(6), 0), 0, " - Combi Banks"},
        {"all-data image", Mode::Combi, Bytes(image.begin(), image.end()), 3, " - All Data"},
        {"all-data message", Mode::Program, allMessage, 0, " - All Data"},
        {"203 bytes that are no dump", Mode::Program, Bytes(203, 0x41), 0, ""},
        {"unknown", Mode::Program, Bytes(1234, 0), 0, ""},
    };
    for (const Case& c : cases) {
        session->browser().switchMode(c.mode);
        const std::string status = load("f.bin", c.bytes, c.target);
        if (c.suffix.empty())
            EXPECT_EQ(status, "") << c.name;
        else
            EXPECT_EQ(status, " Loaded - " + (folder / "f.bin").string() + c.suffix) << c.name;
    }
}

TEST_F(Browser, ABankFileReplacesOnlyItsBank) {
    session->browser().switchMode(Mode::Program);
    const auto before = std::make_unique<DataModel>(model());
    load("bank.1pb", concatRecords(test::sampleProgramBank(9)), 2);
    EXPECT_EQ(model().programs[2], test::sampleProgramBank(9));
    EXPECT_EQ(model().programs[1], before->programs[1]);
    EXPECT_EQ(model().programs[3], before->programs[3]);

    load("pair.01b", buildProgramBanksDump(test::sampleProgramBank(5), test::sampleProgramBank(6), 0), 1);
    EXPECT_EQ(model().programs[1], test::sampleProgramBank(5));
    EXPECT_EQ(model().programs[2], test::sampleProgramBank(6));
}

TEST_F(Browser, TwoBankFilesAreRefusedForBankD) {
    const auto before = std::make_unique<DataModel>(model());
    session->browser().switchMode(Mode::Program);
    EXPECT_EQ(
        load("pair.01b", buildProgramBanksDump(test::sampleProgramBank(5), test::sampleProgramBank(6), 0), 3),
        " Not loaded - a two-bank file needs a following bank");
    EXPECT_EQ(model().programs, before->programs);
}

TEST_F(Browser, AnAllDataImageLoadsWhateverTheModeAndShowsBankA) {
    auto other = std::make_unique<DataModel>();
    test::fillModel(*other);
    other->programs[0][7] = test::sampleProgram(999);
    session->browser().switchMode(Mode::Program);
    session->browser().chooseBank(2); // the program list was last on bank C
    session->browser().chooseEntry(7);
    session->browser().switchMode(Mode::Combi);
    session->browser().chooseBank(3);
    const AllDataImage image = buildAllData(*other);
    loopback->clearSent();
    load("all.01w", Bytes(image.begin(), image.end()), 0);
    EXPECT_EQ(model().programs[0][7], test::sampleProgram(999));
    EXPECT_EQ(model().mode, Mode::Program);
    EXPECT_EQ(model().programBank, 0);
    EXPECT_EQ(model().combiBank, 0);
    EXPECT_EQ(session->browser().bankLabel(), "A: 07");
    // The highlighted entry is the edit buffer, so the name box and the summary show it.
    EXPECT_EQ(model().currentProgram, test::sampleProgram(999));
    EXPECT_EQ(session->browser().nameBox(), recordName(test::sampleProgram(999)));
    EXPECT_TRUE(loopback->sent().empty()); // a file sends nothing
}

TEST_F(Browser, AnIncompleteAllDataMessageChangesNothing) {
    const auto before = std::make_unique<DataModel>(model());
    Bytes shortMessage{0xF0, 0x42, 0x30, 0x2B, 0x50, 0, 0, 0, 1, 2, 3, 0xF7};
    const std::string status = load("short.syx", shortMessage, 0);
    EXPECT_NE(status.find("Not loaded"), std::string::npos);
    EXPECT_EQ(model().programs, before->programs);
    EXPECT_EQ(model().global, before->global);
}

TEST_F(Browser, SavedAllDataLoadsBackByteForByte) {
    ASSERT_TRUE(session->files().saveAllData(folder / "mine.01w"));
    const auto saved = std::make_unique<DataModel>(model());
    auto other = std::make_unique<DataModel>();
    model().programs[0] = other->programs[0];
    model().drums = other->drums;
    model().global = other->global;
    session->files().loadDumpFile(folder / "mine.01w", 0);
    EXPECT_EQ(model().programs[0], saved->programs[0]);
    EXPECT_EQ(model().programs[1], saved->programs[1]);
    EXPECT_EQ(model().combis[0], saved->combis[0]);
    EXPECT_EQ(model().drums, saved->drums);
    EXPECT_EQ(model().global, saved->global);
}

} // namespace
} // namespace quillon

namespace quillon {
namespace {

class ProgramHistory : public Browser {};

TEST_F(ProgramHistory, EachEditIsSentAndCanBeTakenBack) {
    session->browser().switchMode(Mode::Program);
    model().currentProgram = initialProgram();
    loopback->clearSent();
    session->programEditing().editProgramParameter(-1, 12, -1);
    session->programEditing().editProgramParameter(0, 100, 42);
    EXPECT_EQ(loopback->sent(), (std::vector<Bytes>{parameterChange(0x00, 0x05, 0x02, -1, 0),
                                                    parameterChange(0x00, 0x02, 0x00, 42, 0)}));
    loopback->clearSent();
    ASSERT_TRUE(session->programEditing().undo());
    EXPECT_EQ(loopback->sent(), (std::vector<Bytes>{parameterChange(0x00, 0x02, 0x00, 0, 0)}));
    ASSERT_TRUE(session->programEditing().undo());
    EXPECT_EQ(model().currentProgram, initialProgram());
    EXPECT_EQ(loopback->sent().back(), parameterChange(0x00, 0x05, 0x02, 0, 0));
    EXPECT_FALSE(session->programEditing().undo());
    ASSERT_TRUE(session->programEditing().redo());
    EXPECT_EQ(shownValue(model().currentProgram, -1, 12), -1);
    // A new edit forgets what could be redone; a new program forgets everything.
    session->programEditing().editProgramParameter(-1, 9, 5);
    EXPECT_FALSE(session->programEditing().canRedo());
    session->browser().newItem();
    EXPECT_FALSE(session->programEditing().canUndo());
}

// The browser is built from the parts it uses, with no session around it. What the transfers do to the
// place it shows reaches it as their notice: after Paste + Write its list shows the place written.
class PlaceShown : public BrowserObserver {
public:
    void bankShown(int bank) override { heard.push_back("bank " + std::to_string(bank)); }
    void entryChosen(int number) override { heard.push_back("entry " + std::to_string(number)); }
    std::vector<std::string> heard;
};

TEST(BrowserAlone, PasteAndWriteStoresTheClipboardAndTheListFollowsTheWrite) {
    test::SessionParts parts;
    ProgramEditing programs(parts.m, parts.flags, parts.instrument, parts.editBuffers, parts.transfers);
    CombiEditing combis(parts.m, parts.flags, parts.instrument, parts.editBuffers);
    Auditioning auditioning(parts.instrument);
    Exports exports(parts.m, parts.tables, parts.midi);
    BankBrowser browser(
        parts.m, parts.midi, parts.flags, parts,
        {parts.instrument, parts.editBuffers, auditioning, parts.transfers, programs, combis, exports});
    PlaceShown list;
    browser.setObserver(&list);
    parts.m.mode = Mode::Combi;
    parts.m.combiBank = 3;
    parts.m.combiNumber = 42;
    CombiRecord clipped = initialCombi();
    setRecordName(clipped, "Clipped");
    parts.m.combiClipboard = clipped;

    browser.pasteAndWrite();

    EXPECT_EQ(recordName(parts.m.combis[3][42]), "Clipped   ");
    EXPECT_EQ(parts.m.currentCombi, clipped);
    EXPECT_EQ(list.heard, (std::vector<std::string>{"bank 3", "entry 42"}));
    ASSERT_FALSE(parts.loopback->sent().empty());
    EXPECT_EQ(parts.loopback->sent().back(), writeRequest(req::kWriteCombi, 3, 42, parts.m.globalChannel));
}

} // namespace
} // namespace quillon
