// The bank browser's rules: mode switch, bank buttons, choosing an entry, the name box, the pop-up menu,
// and the files opened or dropped on the main window.
#include <algorithm>

#include "files/dump_file_loader.h"
#include "files/file_io.h"
#include "midi/catalogue.h"
#include "model/all_data.h"
#include "model/dump_codec.h"
#include "session/session.h"

namespace quillon {

namespace {

constexpr int kInstrumentModeFor[] = {instrument_mode::kProgramPlay, instrument_mode::kCombiPlay,
                                      instrument_mode::kDrumKit};

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

} // namespace

std::vector<std::string> bankListLines(const std::vector<std::string>& names) {
    std::vector<std::string> lines;
    lines.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        lines.push_back(twoDigits(static_cast<int>(i)) + "  " + names[i]);
    return lines;
}

std::vector<std::string> Session::bankNames(int bank) const {
    std::vector<std::string> names;
    const auto b = static_cast<std::size_t>(std::clamp(bank, 0, 3));
    if (m_model->mode == Mode::Combi)
        for (const CombiRecord& c : m_model->combis[b])
            names.push_back(recordName(c));
    else
        for (const ProgramRecord& p : m_model->programs[b])
            names.push_back(recordName(p));
    return names;
}

std::string Session::bankLabel() const {
    const DataModel& m = *m_model;
    if (m.mode == Mode::Program)
        return std::string(1, bankLetter(static_cast<std::size_t>(m.programBank))) + ": " +
               twoDigits(m.programNumber);
    if (m.mode == Mode::Combi)
        return std::string(1, bankLetter(static_cast<std::size_t>(m.combiBank))) + ": " +
               twoDigits(m.combiNumber);
    return {};
}

int Session::currentBank() const {
    return m_model->mode == Mode::Combi ? m_model->combiBank : m_model->programBank;
}

int Session::currentNumber() const {
    return m_model->mode == Mode::Combi ? m_model->combiNumber : m_model->programNumber;
}

void Session::switchMode(int mode) {
    DataModel& m = *m_model;
    const Mode target = mode == 0 ? Mode::Program : mode == 1 ? Mode::Combi : Mode::DrumKit;
    if (mode < 0 || mode > 2)
        return;
    if (m.mode == target) {
        // The same mode again: the instrument is asked back into it, nothing else changes.
        sendModeChange(kInstrumentModeFor[mode]);
        m_observer->modeChanged(mode, false);
        return;
    }
    m_observer->modeSwitching(mode);
    m.mode = target;
    sendModeChange(kInstrumentModeFor[mode]);
    m_observer->modeChanged(mode, true);
    if (target != Mode::DrumKit)
        loadShownEntry();
}

void Session::loadShownEntry() {
    const DataModel& m = *m_model;
    const auto b = static_cast<std::size_t>(currentBank()), n = static_cast<std::size_t>(currentNumber());
    if (m.mode == Mode::Program)
        loadProgram(m.programs[b][n]);
    else if (m.mode == Mode::Combi)
        loadCombi(m.combis[b][n]);
    else
        return;
    // The instrument already plays its own entry of A or B; one of C or D must be given to it.
    if (shownEntryLivesHere() && !suppressEvents && !offline)
        sendCurrent();
}

void Session::chooseBank(int bank) {
    DataModel& m = *m_model;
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

void Session::showBankQuietly(int bank) {
    const EventsSuppressed quiet(suppressEvents);
    DataModel& m = *m_model;
    // A bank loaded in combination mode is shown there: switching to programs would hide what was loaded.
    if (m.mode == Mode::Combi)
        m.combiBank = std::clamp(bank, 0, 3);
    else
        m.programBank = std::clamp(bank, 0, 3);
    if (m.mode != Mode::Program && m.mode != Mode::Combi)
        switchMode(0);
    m_observer->bankShown(currentBank());
}

void Session::chooseEntry(int number) {
    if (suppressEvents || number < 0 || number > 99)
        return;
    DataModel& m = *m_model;
    const bool program = m.mode == Mode::Program;
    if (!program && m.mode != Mode::Combi)
        return;
    editorStale = true;
    sendModeChange(program ? instrument_mode::kProgramPlay : instrument_mode::kCombiPlay);
    (program ? m.programNumber : m.combiNumber) = number;
    const int bank = program ? m.programBank : m.combiBank;
    const Byte channel = static_cast<Byte>(m.globalChannel & 0x0F);
    m_midi.sendShort(static_cast<Byte>(0xB0 | channel), 0x20, static_cast<Byte>(bank));
    m_midi.sendShort(static_cast<Byte>(0xC0 | channel), static_cast<Byte>(number), 0);
    m_observer->entryChosen(number);
    if (!shownEntryLivesHere() || offline) {
        requestCurrent();
        return;
    }
    loadShownEntry();
    m_storedEntryNote = std::string(program ? " PRG : " : " CMB : ") + nameBox() + " - bank " +
                        bankLetter(static_cast<std::size_t>(bank)) + " lives on the computer";
    setStatus(m_storedEntryNote + ", sent to the 01W");
}

void Session::setNameBox(const std::string& text) {
    DataModel& m = *m_model;
    if (m.mode == Mode::Combi) {
        const CombiRecord before = m.currentCombi;
        setRecordName(m.currentCombi, text);
        m_combiHistory.record(before, m.currentCombi, EditKind::Name);
        if (before != m.currentCombi)
            m_observer->combiEdited();
    } else if (m.mode == Mode::Program) {
        const ProgramRecord before = m.currentProgram;
        setRecordName(m.currentProgram, text);
        m_programHistory.record(before, m.currentProgram, EditKind::Name);
        if (before != m.currentProgram)
            m_observer->programEdited();
    }
}

std::string Session::nameBox() const {
    return m_model->mode == Mode::Combi ? recordName(m_model->currentCombi)
                                        : recordName(m_model->currentProgram);
}

BrowserMenu Session::browserMenu() const {
    const DataModel& m = *m_model;
    BrowserMenu menu;
    const std::string name = nameBox();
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

void Session::copyCurrent() {
    if (m_model->mode == Mode::Combi)
        copyCombi();
    else if (m_model->mode == Mode::Program)
        copyProgram();
}

void Session::newBank() {
    DataModel& m = *m_model;
    const auto b = static_cast<std::size_t>(currentBank());
    if (m.mode == Mode::Program)
        m.programs[b] = initialProgramBank();
    else if (m.mode == Mode::Combi)
        m.combis[b] = initialCombiBank();
    else
        return;
    banksChanged();
}

void Session::paste() {
    DataModel& m = *m_model;
    if (m.mode == Mode::Program && m.programClipboard)
        loadProgram(*m.programClipboard);
    else if (m.mode == Mode::Combi && m.combiClipboard)
        loadCombi(*m.combiClipboard);
    else
        return;
    sendCurrent();
}

void Session::editSelected() {
    DataModel& m = *m_model;
    const auto b = static_cast<std::size_t>(currentBank());
    const auto n = static_cast<std::size_t>(currentNumber());
    if (m.mode == Mode::Program)
        loadProgram(m.programs[b][n]);
    else if (m.mode == Mode::Combi)
        loadCombi(m.combis[b][n]);
    else
        return;
    sendCurrent();
}

void Session::newItem() {
    DataModel& m = *m_model;
    if (m.mode == Mode::Program)
        loadProgram(initialProgram());
    else if (m.mode == Mode::Combi)
        loadCombi(initialCombi());
    else
        return;
    sendCurrent();
}

void Session::loadEffectsFromCurrent() {
    DataModel& m = *m_model;
    if (m.mode == Mode::Combi)
        std::copy_n(m.currentCombi.begin() + kCombiEffectsOffset, kEffectsSize, m.currentEffects.begin());
    else
        std::copy_n(m.currentProgram.begin() + kProgramEffectsOffset, kEffectsSize, m.currentEffects.begin());
}

std::string Session::loadDumpFile(const std::filesystem::path& path, int target) {
    // No dump comes near 1 MB; a bigger file is no dump and is not read whole.
    const auto bytes = readWholeFile(path, std::uintmax_t{1} << 20);
    if (!bytes)
        return {};
    DataModel& m = *m_model;
    const LoadKind kind = classifyDumpFile(*bytes, m.mode);
    const std::string loaded = " Loaded - " + path.string() + loadKindText(kind);
    const std::string refused = " Not loaded - " + path.string();
    target = std::clamp(target, 0, 3);
    const auto t = static_cast<std::size_t>(target);
    switch (kind) {
    case LoadKind::None:
        return {};
    case LoadKind::SingleProgram:
    case LoadKind::SingleCombi: {
        const bool program = kind == LoadKind::SingleProgram;
        const Bytes message = *bytes;
        if (!hasLayout(message, program ? kProgramDump : kCombiDump))
            return {}; // the right length but not a dump: nothing to load
        sysexComplete(message, 0);
        sendCurrent();
        break;
    }
    case LoadKind::ProgramBank:
        for (std::size_t i = 0; i < kBankSize; ++i)
            m.programs[t][i] = recordAt<ProgramRecord>(*bytes, i * kProgramSize);
        banksChanged();
        break;
    case LoadKind::CombiBank:
        for (std::size_t i = 0; i < kBankSize; ++i)
            m.combis[t][i] = recordAt<CombiRecord>(*bytes, i * kCombiSize);
        banksChanged();
        break;
    case LoadKind::ProgramBanks:
    case LoadKind::CombiBanks: {
        if (target == 3)
            return " Not loaded - a two-bank file needs a following bank";
        const bool ok = kind == LoadKind::ProgramBanks ? decodeProgramBanks(*bytes, m, target)
                                                       : decodeCombiBanks(*bytes, m, target);
        if (!ok)
            return refused;
        banksChanged();
        break;
    }
    case LoadKind::AllDataImage:
    case LoadKind::AllDataMessage: {
        if (kind == LoadKind::AllDataImage)
            applyAllData(m, *allDataImageFrom(*bytes));
        else if (!decodeAllData(*bytes, m))
            return refused + " - the all-data message is incomplete";
        banksChanged();
        setStatus(loaded);
        // Whatever the mode, the browser shows program bank A with its highlighted entry loaded.
        const EventsSuppressed quiet(suppressEvents);
        m.programBank = 0;
        m.combiBank = 0;
        if (m.mode != Mode::Program)
            switchMode(0);
        else
            loadShownEntry();
        showBankQuietly(0);
        return loaded;
    }
    }
    setStatus(loaded);
    return loaded;
}

bool Session::saveAllData(const std::filesystem::path& path) {
    m_model->allData = buildAllData(*m_model);
    return writeFileAtomically(path, m_model->allData);
}

} // namespace quillon
