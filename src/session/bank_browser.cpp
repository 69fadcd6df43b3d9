// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "model/text_format.h"
#include "session/bank_browser.h"

#include "midi/catalogue.h"
#include "midi/midi_io.h"
#include "model/data_model.h"
#include "session/auditioning.h"
#include "session/combi_editing.h"
#include "session/edit_buffers.h"
#include "session/exports.h"
#include "session/instrument_link.h"
#include "session/program_editing.h"
#include "session/record_kind.h"
#include "session/shared_flags.h"
#include "session/status_sink.h"

namespace quillon {

namespace {

// The instrument's play mode for the editor's program, combination and drum kit modes.
InstrumentMode instrumentModeFor(Mode mode) {
    // Combination mode asks for combination play and drum kit mode for the drum kit mode. Every
    // other mode, sequencer included, asks for program play.
    return mode == Mode::Combi     ? InstrumentMode::CombiPlay
           : mode == Mode::DrumKit ? InstrumentMode::DrumKit
                                   : InstrumentMode::ProgramPlay;
}

// Keeps the browser quiet for a scope, however it ends.
class Quiet {
public:
    // The earlier value is restored on exit, so a nested quiet scope (showFirstProgramBankQuietly
    // calling showBankQuietly) leaves the outer one quiet until it ends.
    explicit Quiet(bool& quiet) : m_quiet(quiet), m_was(quiet) { quiet = true; }
    ~Quiet() { m_quiet = m_was; }
    // A copy would restore the flag a second time.
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    bool& m_quiet;
    bool m_was;
};

} // namespace

// The browser registers itself with the transfers, so their bankPulled, placeWritten and
// modeNeeded calls reach it.
BankBrowser::BankBrowser(DataModel& model, MidiIo& midi, SharedFlags& flags, StatusSink& status, Parts parts)
    : m_model(model), m_midi(midi), m_flags(flags), m_status(status), m_parts(parts) {
    parts.transfers.addListener(*this);
}

std::vector<std::string> bankListLines(const std::vector<std::string>& names) {
    std::vector<std::string> lines;
    lines.reserve(names.size());
    // The number comes from the position in the list, not from the name: index 7 gives "07  "
    // followed by the name.
    for (std::size_t i = 0; i < names.size(); ++i)
        lines.push_back(twoDigits(static_cast<int>(i)) + "  " + names[i]);
    return lines;
}

std::vector<std::string> BankBrowser::bankNames(int bank) const {
    std::vector<std::string> names;
    // The bank is clamped to 0-3. Combination names are used in combination mode and program names
    // in every other mode, drum kit and sequencer included.
    const auto b = static_cast<std::size_t>(std::clamp(bank, 0, 3));
    if (m_model.mode == Mode::Combi)
        for (const CombiRecord& c : m_model.combis[b])
            names.push_back(recordName(c));
    else
        for (const ProgramRecord& p : m_model.programs[b])
            names.push_back(recordName(p));
    return names;
}

// For example, program bank 2, number 5 gives "C: 05". Drum kit mode gives an empty label.
std::string BankBrowser::bankLabel() const {
    const DataModel& m = m_model;
    if (m.mode == Mode::Program)
        return std::string(1, bankLetter(static_cast<std::size_t>(m.programBank))) + ": " +
               twoDigits(m.programNumber);
    if (m.mode == Mode::Combi)
        return std::string(1, bankLetter(static_cast<std::size_t>(m.combiBank))) + ": " +
               twoDigits(m.combiNumber);
    if (m.mode == Mode::Sequencer)
        return "S E Q U E N C E R   M O D E";
    return {};
}

int BankBrowser::currentBank() const {
    return m_model.shownBank();
}

int BankBrowser::currentNumber() const {
    return m_model.shownNumber();
}

// The order matters: observers save the old mode's edits while it is still current, then the edit
// buffer's program goes, then the mode changes, the instrument is told, and observers hear of it.
void BankBrowser::switchMode(Mode target) {
    DataModel& m = m_model;
    // The range check relies on the modes being declared from Program to Sequencer.
    if (target < Mode::Program || target > Mode::Sequencer)
        return;
    if (target == Mode::Sequencer) {
        // The song setup puts the instrument into its sequencer mode itself; the window only follows.
        if (m.mode == target)
            return;
        // Sequencer mode sends no mode change and loads no entry.
        m_observer->modeSwitching(target);
        m_parts.editBuffers.programGone();
        m.mode = target;
        m_observer->modeChanged(target, true);
        return;
    }
    if (m.mode == target) {
        // The same mode again: the instrument is asked back into it, nothing else changes.
        tellInstrumentMode(instrumentModeFor(target));
        m_observer->modeChanged(target, false);
        return;
    }
    m_observer->modeSwitching(target);
    m_parts.editBuffers.programGone();
    m.mode = target;
    tellInstrumentMode(instrumentModeFor(target));
    m_observer->modeChanged(target, true);
    // Drum kit mode has no list entry to load.
    if (target != Mode::DrumKit)
        loadShownEntry();
}

// Sent even while the browser is quiet. Drum kit and sequencer modes ask for program play.
void BankBrowser::backToPlayMode() {
    m_parts.instrument.sendModeChange(m_model.mode == Mode::Combi ? InstrumentMode::CombiPlay
                                                                  : InstrumentMode::ProgramPlay);
}

// The picker is called with the record kind of the mode and copies its stored record at the shown
// bank and number.
bool BankBrowser::loadShownEntryOnly() {
    const auto b = static_cast<std::size_t>(currentBank()), n = static_cast<std::size_t>(currentNumber());
    return loadPicked(m_model, m_parts.editBuffers,
                      [&](auto kind) { return std::optional(kind.banks(m_model)[b][n]); });
}

bool BankBrowser::loadClipboard() {
    return loadPicked(m_model, m_parts.editBuffers, [&](auto kind) { return kind.clipboard(m_model); });
}

void BankBrowser::loadShownEntry() {
    if (!loadShownEntryOnly())
        return;
    // The instrument already plays its own entry of A or B; one of C or D must be given to it. A user
    // arrowing down the list selects faster than the wire carries dumps: the auditioning sends the last.
    if (shownEntryLivesHere() && !m_quiet && !m_flags.offline) {
        Bytes dump = m_parts.editBuffers.currentItemDump();
        if (!dump.empty())
            m_parts.auditioning.send(std::move(dump));
    }
}

// Modes without banks change nothing. Choosing the same number again sends bank select and program
// change for the new bank.
void BankBrowser::chooseBank(int bank) {
    bank = std::clamp(bank, 0, 3);
    if (!withRecordKind(m_model.mode, [&](auto kind) { kind.bank(m_model) = bank; }))
        return;
    m_observer->bankShown(bank);
    chooseEntry(currentNumber());
}

void BankBrowser::tellInstrumentMode(InstrumentMode instrumentMode) {
    if (!m_quiet)
        m_parts.instrument.sendModeChange(instrumentMode);
}

// In drum kit or sequencer mode, the program bank is set and then program mode is entered; the
// quiet scope keeps switchMode and loadShownEntry from sending.
void BankBrowser::showBankQuietly(int bank) {
    const Quiet quiet(m_quiet);
    DataModel& m = m_model;
    // A bank loaded in combination mode is shown there: switching to programs would hide what was loaded.
    if (m.mode == Mode::Combi)
        m.combiBank = std::clamp(bank, 0, 3);
    else
        m.programBank = std::clamp(bank, 0, 3);
    if (m.mode != Mode::Program && m.mode != Mode::Combi)
        switchMode(Mode::Program);
    m_observer->bankShown(currentBank());
}

// Both banks are reset. If the mode is already Program, switchMode would only re-ask the
// instrument without loading, so the entry is loaded here instead.
void BankBrowser::showFirstProgramBankQuietly() {
    const Quiet quiet(m_quiet);
    DataModel& m = m_model;
    m.programBank = 0;
    m.combiBank = 0;
    if (m.mode != Mode::Program)
        switchMode(Mode::Program);
    else
        loadShownEntry();
    // Tells the observers bank A is shown; the mode is Program by now, so only the bank is
    // announced.
    showBankQuietly(0);
}

void BankBrowser::chooseEntry(int number) {
    if (number < 0 || number > 99)
        return;
    DataModel& m = m_model;
    const bool program = m.mode == Mode::Program;
    if (!program && m.mode != Mode::Combi)
        return;
    // The order is: flag the editor, play mode, number, then bank select and program change. The
    // instrument must be in play mode before the selection arrives.
    m_flags.editorStale = true;
    m_parts.instrument.sendModeChange(program ? InstrumentMode::ProgramPlay : InstrumentMode::CombiPlay);
    (program ? m.programNumber : m.combiNumber) = number;
    const int bank = program ? m.programBank : m.combiBank;
    // Only the low 4 bits are used as the channel: channel 0 and bank 2 give B0h 20h 02h, then C0h
    // and the number.
    const Byte channel = static_cast<Byte>(m.globalChannel & 0x0F);
    m_midi.sendShort(static_cast<Byte>(0xB0 | channel), 0x20, static_cast<Byte>(bank));
    m_midi.sendShort(static_cast<Byte>(0xC0 | channel), static_cast<Byte>(number), 0);
    m_observer->entryChosen(number);
    // For banks A and B, or while offline, the entry is fetched from the instrument instead of
    // loaded from here.
    if (!shownEntryLivesHere() || m_flags.offline) {
        m_parts.transfers.requestCurrent();
        return;
    }
    loadShownEntry();
    // The note is kept so messageDispatched can add the instrument's acknowledgement. nameBox now
    // gives the name just loaded.
    m_storedEntryNote = std::string(program ? " PRG : " : " CMB : ") + nameBox() + " - bank " +
                        bankLetter(static_cast<std::size_t>(bank)) + " lives on the computer";
    m_status.setStatus(m_storedEntryNote + ", sent to the 01W");
}

// The change is handed to the editing part as a name edit, with the record as it was, only when
// the name really changed; other modes ignore the text.
void BankBrowser::setNameBox(const std::string& text) {
    DataModel& m = m_model;
    if (m.mode == Mode::Combi) {
        const CombiRecord before = m.currentCombi;
        setRecordName(m.currentCombi, text);
        if (before != m.currentCombi)
            m_parts.combiEditing.recordEdit(before, EditKind::Name);
    } else if (m.mode == Mode::Program) {
        const ProgramRecord before = m.currentProgram;
        setRecordName(m.currentProgram, text);
        if (before != m.currentProgram)
            m_parts.programEditing.recordEdit(before, EditKind::Name);
    }
}

// Every mode other than combination shows the current program's name.
std::string BankBrowser::nameBox() const {
    return m_model.mode == Mode::Combi ? recordName(m_model.currentCombi)
                                       : recordName(m_model.currentProgram);
}

BrowserMenu BankBrowser::browserMenu() const {
    return menuNaming(nameBox());
}

BrowserMenu BankBrowser::browserMenuFor(int number) const {
    const std::vector<std::string> names = bankNames(currentBank());
    // A number outside the shown bank falls back to the name box.
    if (number < 0 || number >= static_cast<int>(names.size()))
        return browserMenu();
    return menuNaming(names[static_cast<std::size_t>(number)]);
}

// The Edit caption names the stored entry at the current place rather than `name`. Without a
// clipboard, the paste captions carry no name and paste is disabled.
BrowserMenu BankBrowser::menuNaming(const std::string& name) const {
    const DataModel& m = m_model;
    BrowserMenu menu;
    const bool combi = m.mode == Mode::Combi;
    const auto b = static_cast<std::size_t>(currentBank());
    const auto n = static_cast<std::size_t>(currentNumber());
    std::optional<std::string> clip;
    if (combi && m.combiClipboard)
        clip = recordName(*m.combiClipboard);
    else if (!combi && m.programClipboard)
        clip = recordName(*m.programClipboard);
    menu.copy = "&Copy " + name;
    menu.paste = "&Paste " + clip.value_or("");
    menu.pasteEnabled = clip.has_value();
    menu.pasteWrite = "&Paste + Write " + clip.value_or("");
    menu.edit = "&Edit " + (combi ? recordName(m.combis[b][n]) : recordName(m.programs[b][n]));
    menu.newItem = combi ? "&New Combination" : "&New Program";
    menu.save = "&Save " + name;
    menu.load = combi ? "&Load Combination" : "&Load Program";
    menu.write = "&Write " + name;
    return menu;
}

void BankBrowser::copyCurrent() {
    withRecordKind(m_model.mode, [&](auto kind) { kind.copy(m_parts.editBuffers); });
}

void BankBrowser::newBank() {
    const auto b = static_cast<std::size_t>(currentBank());
    // banksChanged is called only when the mode has records to replace.
    if (withRecordKind(m_model.mode, [&](auto kind) { kind.banks(m_model)[b] = kind.initialBank(); }))
        banksChanged();
}

// When the clipboard is empty nothing is loaded and nothing is sent.
void BankBrowser::paste() {
    if (loadClipboard())
        m_parts.transfers.sendCurrent();
}

void BankBrowser::editSelected() {
    if (loadShownEntryOnly())
        m_parts.transfers.sendCurrent();
}

void BankBrowser::newItem() {
    if (loadPicked(m_model, m_parts.editBuffers, [](auto kind) { return std::optional(kind.initial()); }))
        m_parts.transfers.sendCurrent();
}

// Nothing is written when the mode's clipboard is empty.
void BankBrowser::pasteAndWrite() {
    if (!loadClipboard())
        return;
    m_parts.transfers.writeToMemory(currentBank(),
                                    currentNumber()); // sends the edit buffer before the write request
    // The sequencer's patch names follow every write, as after the Write window's.
    if (const auto script = m_parts.exports.afterWrite(); script && !script->written)
        m_status.setStatus(script->message);
}

void BankBrowser::modeChangeReceived(Mode mode) {
    // The instrument is in one of its combination modes or program modes.
    m_parts.instrument.modeReported(mode == Mode::Combi ? InstrumentMode::CombiPlay
                                                        : InstrumentMode::ProgramPlay);
    const Quiet quiet(m_quiet); // the instrument changed mode itself: nothing is sent back
    switchMode(mode);
    m_observer->modeChangeReceived(mode);
}

// A received dump shows the acknowledgement. Any handled message clears the note, so the
// acknowledgement is shown at most once; ignored messages keep it.
void BankBrowser::messageDispatched(Dispatched result) {
    if (result == Dispatched::DataReceived && !m_storedEntryNote.empty())
        m_status.setStatus(m_storedEntryNote + " - 01W received OK");
    if (result != Dispatched::Ignored)
        m_storedEntryNote.clear();
}

} // namespace quillon
