// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "model/text_format.h"
#include "session/bank_browser.h"

#include "midi/catalogue.h"
#include "session/session.h"

namespace quillon {

namespace {

// The instrument's play mode for the editor's program, combination and drum kit modes.
InstrumentMode instrumentModeFor(Mode mode) {
    return mode == Mode::Combi     ? InstrumentMode::CombiPlay
           : mode == Mode::DrumKit ? InstrumentMode::DrumKit
                                   : InstrumentMode::ProgramPlay;
}

// Keeps the browser quiet for a scope, however it ends.
class Quiet {
public:
    explicit Quiet(bool& quiet) : m_quiet(quiet), m_was(quiet) { quiet = true; }
    ~Quiet() { m_quiet = m_was; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    bool& m_quiet;
    bool m_was;
};

} // namespace

std::vector<std::string> bankListLines(const std::vector<std::string>& names) {
    std::vector<std::string> lines;
    lines.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        lines.push_back(twoDigits(static_cast<int>(i)) + "  " + names[i]);
    return lines;
}

std::vector<std::string> BankBrowser::bankNames(int bank) const {
    std::vector<std::string> names;
    const auto b = static_cast<std::size_t>(std::clamp(bank, 0, 3));
    if (m_session.model().mode == Mode::Combi)
        for (const CombiRecord& c : m_session.model().combis[b])
            names.push_back(recordName(c));
    else
        for (const ProgramRecord& p : m_session.model().programs[b])
            names.push_back(recordName(p));
    return names;
}

std::string BankBrowser::bankLabel() const {
    const DataModel& m = m_session.model();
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
    return m_session.model().mode == Mode::Combi ? m_session.model().combiBank
                                                 : m_session.model().programBank;
}

int BankBrowser::currentNumber() const {
    return m_session.model().mode == Mode::Combi ? m_session.model().combiNumber
                                                 : m_session.model().programNumber;
}

void BankBrowser::switchMode(Mode target) {
    DataModel& m = m_session.model();
    if (target < Mode::Program || target > Mode::Sequencer)
        return;
    if (target == Mode::Sequencer) {
        // The song setup puts the instrument into its sequencer mode itself; the window only follows.
        if (m.mode == target)
            return;
        m_observer->modeSwitching(target);
        m_session.editBuffers().programGone();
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
    m_session.editBuffers().programGone();
    m.mode = target;
    tellInstrumentMode(instrumentModeFor(target));
    m_observer->modeChanged(target, true);
    if (target != Mode::DrumKit)
        loadShownEntry();
}

void BankBrowser::backToPlayMode() {
    m_session.instrument().sendModeChange(
        m_session.model().mode == Mode::Combi ? InstrumentMode::CombiPlay : InstrumentMode::ProgramPlay);
}

void BankBrowser::loadShownEntry() {
    const DataModel& m = m_session.model();
    const auto b = static_cast<std::size_t>(currentBank()), n = static_cast<std::size_t>(currentNumber());
    if (m.mode == Mode::Program)
        m_session.editBuffers().loadProgram(m.programs[b][n]);
    else if (m.mode == Mode::Combi)
        m_session.editBuffers().loadCombi(m.combis[b][n]);
    else
        return;
    // The instrument already plays its own entry of A or B; one of C or D must be given to it. A user
    // arrowing down the list selects faster than the wire carries dumps: the auditioning sends the last.
    if (shownEntryLivesHere() && !m_quiet && !m_session.flags().offline) {
        Bytes dump = m_session.editBuffers().currentItemDump();
        if (!dump.empty())
            m_session.auditioning().send(std::move(dump));
    }
}

void BankBrowser::chooseBank(int bank) {
    DataModel& m = m_session.model();
    bank = std::clamp(bank, 0, 3);
    if (m.mode == Mode::Program)
        m.programBank = bank;
    else if (m.mode == Mode::Combi)
        m.combiBank = bank;
    else
        return;
    m_observer->bankShown(bank);
    chooseEntry(currentNumber());
}

void BankBrowser::tellInstrumentMode(InstrumentMode instrumentMode) {
    if (!m_quiet)
        m_session.instrument().sendModeChange(instrumentMode);
}

void BankBrowser::showBankQuietly(int bank) {
    const Quiet quiet(m_quiet);
    DataModel& m = m_session.model();
    // A bank loaded in combination mode is shown there: switching to programs would hide what was loaded.
    if (m.mode == Mode::Combi)
        m.combiBank = std::clamp(bank, 0, 3);
    else
        m.programBank = std::clamp(bank, 0, 3);
    if (m.mode != Mode::Program && m.mode != Mode::Combi)
        switchMode(Mode::Program);
    m_observer->bankShown(currentBank());
}

void BankBrowser::showFirstProgramBankQuietly() {
    const Quiet quiet(m_quiet);
    DataModel& m = m_session.model();
    m.programBank = 0;
    m.combiBank = 0;
    if (m.mode != Mode::Program)
        switchMode(Mode::Program);
    else
        loadShownEntry();
    showBankQuietly(0);
}

void BankBrowser::chooseEntry(int number) {
    if (number < 0 || number > 99)
        return;
    DataModel& m = m_session.model();
    const bool program = m.mode == Mode::Program;
    if (!program && m.mode != Mode::Combi)
        return;
    m_session.flags().editorStale = true;
    m_session.instrument().sendModeChange(program ? InstrumentMode::ProgramPlay : InstrumentMode::CombiPlay);
    (program ? m.programNumber : m.combiNumber) = number;
    const int bank = program ? m.programBank : m.combiBank;
    const Byte channel = static_cast<Byte>(m.globalChannel & 0x0F);
    m_session.midi().sendShort(static_cast<Byte>(0xB0 | channel), 0x20, static_cast<Byte>(bank));
    m_session.midi().sendShort(static_cast<Byte>(0xC0 | channel), static_cast<Byte>(number), 0);
    m_observer->entryChosen(number);
    if (!shownEntryLivesHere() || m_session.flags().offline) {
        m_session.transfers().requestCurrent();
        return;
    }
    loadShownEntry();
    m_storedEntryNote = std::string(program ? " PRG : " : " CMB : ") + nameBox() + " - bank " +
                        bankLetter(static_cast<std::size_t>(bank)) + " lives on the computer";
    m_session.setStatus(m_storedEntryNote + ", sent to the 01W");
}

void BankBrowser::setNameBox(const std::string& text) {
    DataModel& m = m_session.model();
    if (m.mode == Mode::Combi) {
        const CombiRecord before = m.currentCombi;
        setRecordName(m.currentCombi, text);
        if (before != m.currentCombi)
            m_session.combiEditing().recordEdit(before, EditKind::Name);
    } else if (m.mode == Mode::Program) {
        const ProgramRecord before = m.currentProgram;
        setRecordName(m.currentProgram, text);
        if (before != m.currentProgram)
            m_session.programEditing().recordEdit(before, EditKind::Name);
    }
}

std::string BankBrowser::nameBox() const {
    return m_session.model().mode == Mode::Combi ? recordName(m_session.model().currentCombi)
                                                 : recordName(m_session.model().currentProgram);
}

BrowserMenu BankBrowser::browserMenu() const {
    return menuNaming(nameBox());
}

BrowserMenu BankBrowser::browserMenuFor(int number) const {
    const std::vector<std::string> names = bankNames(currentBank());
    if (number < 0 || number >= static_cast<int>(names.size()))
        return browserMenu();
    return menuNaming(names[static_cast<std::size_t>(number)]);
}

BrowserMenu BankBrowser::menuNaming(const std::string& name) const {
    const DataModel& m = m_session.model();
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
    if (m_session.model().mode == Mode::Combi)
        m_session.editBuffers().copyCombi();
    else if (m_session.model().mode == Mode::Program)
        m_session.editBuffers().copyProgram();
}

void BankBrowser::newBank() {
    DataModel& m = m_session.model();
    const auto b = static_cast<std::size_t>(currentBank());
    if (m.mode == Mode::Program)
        m.programs[b] = initialProgramBank();
    else if (m.mode == Mode::Combi)
        m.combis[b] = initialCombiBank();
    else
        return;
    banksChanged();
}

void BankBrowser::paste() {
    DataModel& m = m_session.model();
    if (m.mode == Mode::Program && m.programClipboard)
        m_session.editBuffers().loadProgram(*m.programClipboard);
    else if (m.mode == Mode::Combi && m.combiClipboard)
        m_session.editBuffers().loadCombi(*m.combiClipboard);
    else
        return;
    m_session.transfers().sendCurrent();
}

void BankBrowser::editSelected() {
    DataModel& m = m_session.model();
    const auto b = static_cast<std::size_t>(currentBank());
    const auto n = static_cast<std::size_t>(currentNumber());
    if (m.mode == Mode::Program)
        m_session.editBuffers().loadProgram(m.programs[b][n]);
    else if (m.mode == Mode::Combi)
        m_session.editBuffers().loadCombi(m.combis[b][n]);
    else
        return;
    m_session.transfers().sendCurrent();
}

void BankBrowser::newItem() {
    DataModel& m = m_session.model();
    if (m.mode == Mode::Program)
        m_session.editBuffers().loadProgram(initialProgram());
    else if (m.mode == Mode::Combi)
        m_session.editBuffers().loadCombi(initialCombi());
    else
        return;
    m_session.transfers().sendCurrent();
}

void BankBrowser::pasteAndWrite() {
    DataModel& m = m_session.model();
    if (m.mode == Mode::Program && m.programClipboard)
        m_session.editBuffers().loadProgram(*m.programClipboard);
    else if (m.mode == Mode::Combi && m.combiClipboard)
        m_session.editBuffers().loadCombi(*m.combiClipboard);
    else
        return;
    m_session.transfers().writeToMemory(currentBank(),
                                        currentNumber()); // sends the edit buffer before the write request
    // The sequencer's patch names follow every write, as after the Write window's.
    if (const auto script = m_session.exports().afterWrite(); script && !script->written)
        m_session.setStatus(script->message);
}

void BankBrowser::modeChangeReceived(Mode mode) {
    // The instrument is in one of its combination modes or program modes.
    m_session.instrument().modeReported(mode == Mode::Combi ? InstrumentMode::CombiPlay
                                                            : InstrumentMode::ProgramPlay);
    const Quiet quiet(m_quiet); // the instrument changed mode itself: nothing is sent back
    switchMode(mode);
    m_observer->modeChangeReceived(mode);
}

void BankBrowser::messageDispatched(Dispatched result) {
    if (result == Dispatched::DataReceived && !m_storedEntryNote.empty())
        m_session.setStatus(m_storedEntryNote + " - 01W received OK");
    if (result != Dispatched::Ignored)
        m_storedEntryNote.clear();
}

} // namespace quillon
