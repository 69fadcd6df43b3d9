// SPDX-License-Identifier: GPL-3.0-or-later
// The edit buffer: how a record becomes it, how it leaves (composed), and how its edits are taken back.
#include <gtest/gtest.h>

#include <functional>

#include "midi/catalogue.h"
#include "midi/loopback_backend.h"
#include "model/combi_parameters.h"
#include "model/dump_codec.h"
#include "model/effect_parameters.h"
#include "model/program_parameters.h"
#include "session/bank_browser.h"
#include "session/combi_editing.h"
#include "session/effects_editing.h"
#include "session/instrument_link.h"
#include "session/program_editing.h"
#include "session/session.h"
#include "support/fixtures.h"
#include "support/session_fixture.h"
#include "support/session_parts.h"
#include "support/virtual_session.h"
#include "virtual01w/virtual_01w_device.h"

namespace quillon {
namespace {

// Builds the exact bytes the session is expected to send for one effect parameter change: a fixed
// five-byte header, the change's three address bytes, its value as low then high byte, and the
// closing 0xF7. The undo test compares these against what the loopback recorded.
Bytes framed(const ParameterChange& c) {
    return {0xF0, 0x42, 0x30, 0x2B, 0x41, c.a1, c.a2, c.a3, c.low, c.high, 0xF7};
}

// Picks the effects offset by the record's size. A record of kProgramSize bytes uses the program
// offset, and any other size is read as a combination. Copies kEffectsSize bytes from there, so
// the result can be compared directly with the model's currentEffects.
template <std::size_t N> EffectsBlock effectsOf(const std::array<Byte, N>& record) {
    EffectsBlock b{};
    const std::size_t at = N == kProgramSize ? kProgramEffectsOffset : kCombiEffectsOffset;
    std::copy_n(record.begin() + static_cast<std::ptrdiff_t>(at), kEffectsSize, b.begin());
    return b;
}

// Runs against the loopback session fixture, so everything the session sends can be read back from
// loopback and cleared between steps.
class EditBuffer : public test::LoopbackSession {
protected:
    void SetUp() override { LoopbackSession::SetUp(); }
    DataModel& model() { return session->model(); }
};

// Whatever makes a record the edit buffer takes its effects with it, so that Copy, Write and the effects
// editor never carry the effects of the item shown before.
TEST_F(EditBuffer, EveryWayInTakesTheRecordWithItsEffects) {
    // Each path is one way of making a record the edit buffer, once per mode. Each lambda returns
    // the record the edit buffer must then hold, so the loop below can check the record, its
    // effects and the copied clipboard the same way for every path.
    struct Path {
        const char* name;
        // Makes the edit buffer of the mode; returns what it must now hold.
        std::function<ProgramRecord(Session&)> program;
        std::function<CombiRecord(Session&)> combi;
    };
    const Path paths[] = {
        {"off-line choice",
         [](Session& s) {
             // Choosing the entry with the offline flag set loads it from the model's bank 0,
             // entry 42. The flag is cleared again before returning because the same session runs
             // every later path.
             s.flags().offline = true;
             s.browser().chooseEntry(42);
             s.flags().offline = false;
             return s.model().programs[0][42];
         },
         [](Session& s) {
             s.flags().offline = true;
             s.browser().chooseEntry(42);
             s.flags().offline = false;
             return s.model().combis[0][42];
         }},
        {"received dump",
         [](Session& s) {
             s.feedReceived(buildProgramDump(test::sampleProgram(500), 0));
             return test::sampleProgram(500);
         },
         [](Session& s) {
             s.feedReceived(buildCombiDump(test::sampleCombi(500), 0));
             return test::sampleCombi(500);
         }},
        {"pulled item",
         [](Session& s) {
             // The dump arrives while a pull is running, and the pull is cancelled only after it
             // has been fed. The item taken in during the pull must still end up as the edit
             // buffer.
             s.transfers().startPull();
             s.feedReceived(buildProgramDump(test::sampleProgram(501), 0));
             s.transfers().cancelPull();
             return test::sampleProgram(501);
         },
         [](Session& s) {
             s.transfers().startPull();
             s.feedReceived(buildCombiDump(test::sampleCombi(501), 0));
             s.transfers().cancelPull();
             return test::sampleCombi(501);
         }},
        {"paste",
         [](Session& s) {
             s.model().programClipboard = test::sampleProgram(502);
             s.browser().paste();
             return test::sampleProgram(502);
         },
         [](Session& s) {
             s.model().combiClipboard = test::sampleCombi(502);
             s.browser().paste();
             return test::sampleCombi(502);
         }},
        {"edit of the selected entry",
         [](Session& s) {
             // Loads whatever entry the browser has selected at this point, so the expected record
             // is read through currentNumber() rather than a fixed index.
             s.browser().editSelected();
             return s.model().programs[0][static_cast<std::size_t>(s.browser().currentNumber())];
         },
         [](Session& s) {
             s.browser().editSelected();
             return s.model().combis[0][static_cast<std::size_t>(s.browser().currentNumber())];
         }},
        {"mode switch",
         [](Session& s) {
             // Switches away and back, so the last switch loads the highlighted entry of the mode
             // under test.
             s.browser().switchMode(Mode::Combi);
             s.browser().switchMode(Mode::Program);
             return s.model().programs[0][static_cast<std::size_t>(s.browser().currentNumber())];
         },
         [](Session& s) {
             s.browser().switchMode(Mode::Program);
             s.browser().switchMode(Mode::Combi);
             return s.model().combis[0][static_cast<std::size_t>(s.browser().currentNumber())];
         }},
    };
    // A block filled with 0x33 stands for the effects of the item shown before. Any path that
    // leaves currentEffects untouched fails the effects comparison in the loop.
    const EffectsBlock stale = []() {
        EffectsBlock b;
        b.fill(0x33);
        return b;
    }();
    // The paths share one session, so each mode is selected explicitly and the stale effects are
    // put back before every call. Otherwise one path's leftovers could make the next one pass.
    for (const Path& path : paths) {
        session->browser().switchMode(Mode::Program);
        model().currentEffects = stale;
        const ProgramRecord p = path.program(*session);
        EXPECT_EQ(model().currentProgram, p) << path.name;
        EXPECT_EQ(model().currentEffects, effectsOf(p)) << path.name;
        session->browser().copyCurrent();
        // Copy must put the composed form of the record, with its name, into the clipboard, not
        // the raw record the path returned.
        EXPECT_EQ(model().programClipboard, composeProgram(p, recordName(p))) << path.name;

        session->browser().switchMode(Mode::Combi);
        model().currentEffects = stale;
        const CombiRecord c = path.combi(*session);
        EXPECT_EQ(model().currentCombi, c) << path.name;
        EXPECT_EQ(model().currentEffects, effectsOf(c)) << path.name;
        session->browser().copyCurrent();
        EXPECT_EQ(model().combiClipboard, composeCombi(c, recordName(c))) << path.name;
    }
}

TEST_F(EditBuffer, AModeSwitchLoadsTheHighlightedEntry) {
    // The bank and entry are chosen while in combination mode and off-line. The program mode's
    // highlight is left where it was, so going to program mode must load programs[0][0].
    session->browser().switchMode(Mode::Combi);
    session->flags().offline = true;
    session->browser().chooseBank(1);
    session->browser().chooseEntry(9);
    session->flags().offline = false;
    session->browser().switchMode(Mode::Program);
    // The program highlight is assumed to be bank 0, entry 0, the state the fixture starts in.
    EXPECT_EQ(model().currentProgram, model().programs[0][0]);
    EXPECT_EQ(session->browser().nameBox(), recordName(model().programs[0][0]));
    session->browser().switchMode(Mode::Combi);
    // Returning to combination mode loads bank 1, entry 9 as chosen earlier, together with its
    // effects and its name in the name box.
    EXPECT_EQ(model().currentCombi, model().combis[1][9]);
    EXPECT_EQ(model().currentEffects, effectsOf(model().combis[1][9]));
    EXPECT_EQ(session->browser().nameBox(), recordName(model().combis[1][9]));
}

// Each step takes back only what it changed, and tells the instrument as the edit itself did.
TEST_F(EditBuffer, UndoTakesBackOneStepAtATime) {
    session->browser().switchMode(Mode::Program);
    // Pasting the initial program gives a known start, and each of the three steps below changes a
    // different part of it: a parameter, the effects, and the name.
    model().programClipboard = initialProgram();
    session->browser().paste();
    const ProgramRecord start = model().currentProgram;
    session->programEditing().editProgramParameter(-1, 9, 33); // step 1: a parameter
    EffectsEdit fx = readEffectsBlock(model().currentEffects);
    setupEffectType(fx.fx[0], 1);
    session->effects().commitEffects(writeEffectsBlock(fx)); // step 2: the effects
    session->browser().setNameBox("Re");
    session->browser().setNameBox("Renamed"); // step 3: one rename, however many keys it took
    const ProgramRecord edited = model().currentProgram;

    // The sent messages are cleared first, so each undo below can be checked for exactly what it
    // sends.
    loopback->clearSent();
    ASSERT_TRUE(session->programEditing().undo());
    EXPECT_EQ(recordName(model().currentProgram), recordName(start));
    EXPECT_EQ(shownValue(model().currentProgram, -1, 9), 33);
    EXPECT_EQ(effectsOf(model().currentProgram), writeEffectsBlock(fx));
    EXPECT_TRUE(loopback->sent().empty()); // a rename travels only with the whole program

    // The second undo restores the effects both inside the record and in currentEffects. The
    // parameter edited in step 1 keeps its value of 33.
    ASSERT_TRUE(session->programEditing().undo());
    EXPECT_EQ(effectsOf(model().currentProgram), effectsOf(start));
    EXPECT_EQ(model().currentEffects, effectsOf(start));
    EXPECT_EQ(shownValue(model().currentProgram, -1, 9), 33);
    // The expected messages are one framed change per difference between the edited effects and
    // the starting ones, in the order effectChangesBetween gives them.
    std::vector<Bytes> effectMessages;
    for (const ParameterChange& c : effectChangesBetween(fx, readEffectsBlock(effectsOf(start))))
        effectMessages.push_back(framed(c));
    // This guards against both lists being empty and the comparison passing without the undo
    // having sent anything.
    ASSERT_FALSE(effectMessages.empty());
    EXPECT_EQ(loopback->sent(), effectMessages);

    loopback->clearSent();
    ASSERT_TRUE(session->programEditing().undo());
    EXPECT_EQ(model().currentProgram, start);
    // Undoing the parameter edit sends exactly one message, and after it the history is empty, so
    // a fourth undo returns false.
    EXPECT_EQ(loopback->sent().size(), 1u);
    EXPECT_FALSE(session->programEditing().undo());

    // Redo is repeated until it returns false, which must land on the fully edited program and its
    // effects.
    while (session->programEditing().redo()) {
    }
    EXPECT_EQ(model().currentProgram, edited);
    EXPECT_EQ(model().currentEffects, effectsOf(edited));
}

TEST_F(EditBuffer, CombinationUndoKeepsTheEffectsOfOtherSteps) {
    session->browser().switchMode(Mode::Combi);
    // The combination shown after switching modes is the starting point. The volume edit and the
    // effects commit form two separate steps.
    const CombiRecord start = model().currentCombi;
    session->combiEditing().editTimbreField(2, TimbreField::Volume, 17);
    EffectsBlock block = model().currentEffects;
    // Flips the byte between 40 and 41, so it always differs from its old value and the commit is
    // a real change. For example, 40 becomes 41 and any other value becomes 40.
    block[6] = static_cast<Byte>(block[6] == 40 ? 41 : 40); // effect 1's routing
    session->effects().commitEffects(block);
    loopback->clearSent();
    // Undoing the effects step must leave the volume edit of the other step in place, and sends
    // one message.
    ASSERT_TRUE(session->combiEditing().undo()); // the effects step
    EXPECT_EQ(timbreByte(model().currentCombi, 2, TimbreField::Volume), 17);
    EXPECT_EQ(effectsOf(model().currentCombi), effectsOf(start));
    EXPECT_EQ(model().currentEffects, effectsOf(start));
    EXPECT_EQ(loopback->sent().size(), 1u);
    ASSERT_TRUE(session->combiEditing().undo()); // the volume
    EXPECT_EQ(model().currentCombi, start);
}

TEST_F(EditBuffer, TheOscillatorModeIsAStepOfItsOwnWithWhatTheInstrumentReset) {
    session->browser().switchMode(Mode::Program);
    model().programClipboard = initialProgram();
    session->browser().paste();
    const ProgramRecord start = model().currentProgram;
    // The parameter edit before the mode change is its own step. afterFirst is what undoing the
    // oscillator mode step must return to.
    session->programEditing().editProgramParameter(-1, 9, 5);
    const ProgramRecord afterFirst = model().currentProgram;
    loopback->clearSent();
    session->programEditing().editOscillatorMode(1);
    ASSERT_FALSE(loopback->sent().empty());
    // Changing the oscillator mode on-line ends with a request for the current program, since the
    // instrument changes other bytes of the program itself.
    EXPECT_EQ(loopback->sent().back(), shortSysex(req::kCurrentProgram, 0));
    // The instrument answers with the program as DOUBLE mode left it: oscillator 2 set up anew.
    ProgramRecord answer = model().currentProgram;
    // Byte 117 (91 + 26) of the answer is altered. The answer then differs from the request's
    // state in a byte the editor did not touch, and that byte must become part of the same undo
    // step.
    answer[91 + 26] = 77;
    session->feedReceived(buildProgramDump(answer, 0));
    EXPECT_EQ(model().currentProgram, answer);
    EXPECT_TRUE(session->programEditing().canUndo());

    // One undo takes back both the mode change and the answered program. Two undos therefore reach
    // start, and two redos reach the answer again.
    ASSERT_TRUE(session->programEditing().undo());
    EXPECT_EQ(model().currentProgram, afterFirst);
    ASSERT_TRUE(session->programEditing().undo());
    EXPECT_EQ(model().currentProgram, start);
    ASSERT_TRUE(session->programEditing().redo());
    ASSERT_TRUE(session->programEditing().redo());
    EXPECT_EQ(model().currentProgram, answer);

    // Off-line nothing is asked for, and the program stays what the user made of it.
    session->flags().offline = true;
    // Off-line, the mode byte (byte 10) changes in the edit buffer alone. Byte 117 keeps the 77
    // from the answer, and one undo returns to the answered program.
    session->programEditing().editOscillatorMode(2);
    EXPECT_EQ(model().currentProgram[10], 2);
    EXPECT_EQ(model().currentProgram[91 + 26], 77);
    EXPECT_TRUE(session->programEditing().undo());
    EXPECT_EQ(model().currentProgram, answer);
}

TEST_F(EditBuffer, AnEffectOfAnUnknownTypeKeepsItsBytes) {
    session->browser().switchMode(Mode::Program);
    ProgramRecord p = test::sampleProgram(3);
    // Type byte 52 is placed in the first effect's type position of the sample. The editor's list
    // then shows it as type -1 below.
    p[kProgramEffectsOffset] = 52;
    model().programClipboard = p;
    session->browser().paste();
    // What the effects editor hands back for a type its list does not hold.
    EffectsEdit shown = readEffectsBlock(model().currentEffects);
    shown.fx[0].type = -1;
    // Committing the edited block with type -1 must keep the stored type byte and the listed bytes
    // of the block exactly as they were in the pasted program.
    session->effects().commitEffects(writeEffectsBlock(shown));
    const ProgramRecord& now = model().currentProgram;
    EXPECT_EQ(now[kProgramEffectsOffset], 52);
    for (std::size_t i : {2u, 3u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u})
        EXPECT_EQ(now[kProgramEffectsOffset + i], p[kProgramEffectsOffset + i]) << i;
}

// Banks A and B live on the instrument, C and D only here; the Virtual 01W holds a card with other
// programs in C and D.
using WithInstrument = test::VirtualSession;

TEST_F(WithInstrument, AnEntryOfBankCIsTheStoredOneEverywhere) {
    session->browser().switchMode(Mode::Program);
    // The model is filled before bank C's entry is read, so stored is the bytes the session holds
    // for bank C, entry 42.
    test::fillModel(model());
    const ProgramRecord stored = model().programs[2][42];
    // settle() is called after each step that exchanges messages with the virtual instrument,
    // before anything is checked.
    session->browser().chooseBank(2);
    settle();
    session->browser().chooseEntry(42);
    settle();
    EXPECT_EQ(model().currentProgram, stored);
    EXPECT_EQ(session->browser().nameBox(), recordName(stored));
    EXPECT_EQ(session->status(),
              " PRG : " + recordName(stored) + " - bank C lives on the computer - 01W received OK");
    // The instrument's edit buffer holds the composed form of the stored record, not its raw
    // bytes.
    EXPECT_EQ(device->withInstrument([](Virtual01W& v) { return v.memory().editProgram; }),
              composeProgram(stored, recordName(stored)));
    // Writing bank C, entry 42 replaces the model's entry with that same composed record.
    session->transfers().writeToMemory(2, 42);
    settle();
    EXPECT_EQ(model().programs[2][42], composeProgram(stored, recordName(stored)));
}

// After Write the instrument's memory and the bank hold the same bytes: the edit buffer is composed once,
// and that one record is sent and stored.
TEST_F(WithInstrument, WriteStoresWhatTheInstrumentStores) {
    struct Case {
        Mode mode;
        int bank;
    };
    // Covers both modes, once in banks A/B and once in C/D, where the virtual instrument keeps the
    // card memory.
    for (const Case c :
         {Case{Mode::Program, 0}, Case{Mode::Program, 3}, Case{Mode::Combi, 1}, Case{Mode::Combi, 2}}) {
        session->browser().switchMode(c.mode);
        if (c.mode == Mode::Program) {
            // Bytes the instrument does not keep: byte 142, sources above 16, DRUMS with multisound 5.
            ProgramRecord p = test::sampleProgram(7);
            // The sample is set up with bytes the instrument does not keep as given. The checks
            // below find the composed values in both the model and the instrument.
            p[10] = 2;
            p[12] = 5;
            model().programClipboard = p;
            session->browser().paste();
            session->programEditing().editProgramParameter(-1, 9, 12);
        } else {
            CombiRecord cb = test::sampleCombi(7);
            // Timbre 4 is set up as the existing comment describes. After Write, its program byte
            // reads 127 and byte 10 of the combination reads 4.
            cb[kTimbreOffset + 3 * kTimbreSize + 10] = 32; // timbre 4 plays EXT program 130
            cb[kTimbreOffset + 3 * kTimbreSize] = 130;
            model().combiClipboard = cb;
            session->browser().paste();
            session->combiEditing().editTimbreField(0, TimbreField::Volume, 99);
        }
        session->browser().setNameBox("Written");
        session->transfers().writeToMemory(c.bank, 5);
        settle();
        // The bank index mod 2 selects A/B within a memory, and banks 2 and 3 go to the card
        // arrays. For example, bank 3 is card index 1.
        const auto b = static_cast<std::size_t>(c.bank % 2);
        const bool card = c.bank >= 2;
        device->withInstrument([&](Virtual01W& v) {
            const Virtual01WMemory& mem = v.memory();
            if (c.mode == Mode::Program) {
                const ProgramRecord& kept = model().programs[static_cast<std::size_t>(c.bank)][5];
                EXPECT_EQ((card ? mem.cardPrograms : mem.programs)[b][5], kept) << c.bank;
                // The stored entry equals the edit buffer's composed program, so Write composed
                // once and stored exactly what was sent.
                EXPECT_EQ(kept, session->editBuffers().composedProgram());
                EXPECT_EQ(kept[142], 0);
                EXPECT_EQ(kept[12], 1);
                EXPECT_LE(kept[13], 16);
                // The name is padded with spaces to 10 characters.
                EXPECT_EQ(recordName(kept), "Written   ");
            } else {
                const CombiRecord& kept = model().combis[static_cast<std::size_t>(c.bank)][5];
                EXPECT_EQ((card ? mem.cardCombis : mem.combis)[b][5], kept) << c.bank;
                EXPECT_EQ(kept, session->editBuffers().composedCombi());
                EXPECT_EQ(kept[10], 4);
                EXPECT_EQ(kept[kTimbreOffset + 3 * kTimbreSize], 127);
                EXPECT_EQ(timbreByte(kept, 0, TimbreField::Volume), 99);
            }
            return 0;
        });
        EXPECT_EQ(session->status(), " WRITE COMPLETED");
    }
}

// The editors keep their histories by the edit buffers' notice, not by calls of the edit buffers into them:
// built on the edit buffers alone, each starts over when another record of its own kind becomes the edit
// buffer, before any window hears of the new record.
class HistoryWhenLoaded : public EditBufferObserver {
public:
    // An observer that, each time an edit buffer is loaded, records the kind loaded and whether
    // each editor could undo at that moment. This shows whether a history was reset before the
    // notice went out.
    HistoryWhenLoaded(const ProgramEditing& programs, const CombiEditing& combis)
        : m_programs(programs), m_combis(combis) {}
    void programLoaded() override { heard.push_back({'P', m_programs.canUndo(), m_combis.canUndo()}); }
    void combiLoaded() override { heard.push_back({'C', m_programs.canUndo(), m_combis.canUndo()}); }
    struct Heard {
        char kind;
        bool programUndo, combiUndo;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;

private:
    const ProgramEditing& m_programs;
    const CombiEditing& m_combis;
};

TEST(EditorsAlone, AnotherRecordStartsANewHistoryOfItsKindBeforeAnyWindowHears) {
    // Built from the bare session parts, with no Session wiring. The histories can only be reset
    // through the edit buffers' observer mechanism.
    test::SessionParts parts;
    parts.m.mode = Mode::Program;
    ProgramEditing programs(parts.m, parts.flags, parts.instrument, parts.editBuffers, parts.transfers);
    CombiEditing combis(parts.m, parts.flags, parts.instrument, parts.editBuffers);
    HistoryWhenLoaded window(programs, combis);
    parts.editBuffers.setObserver(&window);
    // Records one name edit in each editor, so both histories have something to undo before the
    // next load.
    auto renameBoth = [&] {
        const ProgramRecord program = parts.m.currentProgram;
        setRecordName(parts.m.currentProgram, "Renamed");
        programs.recordEdit(program, EditKind::Name);
        const CombiRecord combi = parts.m.currentCombi;
        setRecordName(parts.m.currentCombi, "Renamed");
        combis.recordEdit(combi, EditKind::Name);
    };
    renameBoth();
    parts.editBuffers.loadCombi(initialCombi());
    renameBoth();
    parts.editBuffers.loadProgram(initialProgram());
    using H = HistoryWhenLoaded::Heard;
    // Loading a combination has already emptied the combination history but not the program one.
    // Loading a program afterwards empties the program history while the combination's new rename
    // stays undoable.
    EXPECT_EQ(window.heard, (std::vector<H>{{'C', true, false}, {'P', false, true}}));
}

// After an oscillator mode change the program asked for again belongs to that edit; any later request of
// the current item (a bank choice, the front panel left) makes it a new program instead.
TEST(EditorsAlone, AnotherRequestOfTheCurrentItemEndsTheWaitForTheOscillatorModeAnswer) {
    for (const bool askedAgain : {false, true}) {
        SCOPED_TRACE(askedAgain);
        test::SessionParts parts;
        parts.m.mode = Mode::Program;
        ProgramEditing programs(parts.m, parts.flags, parts.instrument, parts.editBuffers, parts.transfers);
        // Picks the mode other than the one shown, 1 if it is 0 and 0 otherwise, so the call is
        // always a real change.
        const int mode = shownValue(parts.m.currentProgram, -1, 0);
        programs.editOscillatorMode(mode == 0 ? 1 : 0);
        if (askedAgain)
            parts.transfers.requestCurrent();
        // The received program is taken as the oscillator mode answer only when no other request
        // of the current item came in between.
        EXPECT_EQ(programs.takeOscillatorModeAnswer(parts.m.currentProgram), !askedAgain);
    }
}

} // namespace
} // namespace quillon
