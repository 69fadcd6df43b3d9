// Bulk transmit, program pull and write into the instrument's memory.
#include "midi/catalogue.h"
#include "model/dump_codec.h"
#include "model/effect_parameters.h"
#include "session/session.h"

namespace quillon {

// Kinds 0, 1, 2 and 5 are dumps; any other kind returns an empty buffer and text. The text ends
// with the byte count, so a 1000-byte global dump reads "Sending Globals... [1000]".
std::pair<Bytes, std::string> Session::buildTransmitDump(int kind) {
    DataModel& m = *m_model;
    Bytes buffer;
    std::string text;
    switch (kind) {
    case 0:
        buffer = buildGlobalDump(m.global, m.globalChannel);
        text = "Sending Globals... [";
        break;
    case 1:
        buffer = buildProgramBanksDump(m.programs[0], m.programs[1], m.globalChannel);
        text = "Sending Programs... [";
        break;
    case 2:
        buffer = buildCombiBanksDump(m.combis[0], m.combis[1], m.globalChannel);
        text = "Sending Combinations... [";
        break;
    case 5:
        buffer = buildDrumKitsDump(m.drums, m.globalChannel);
        text = "Sending Drum Kits... [";
        break;
    default:
        return {};
    }
    return {buffer, text + std::to_string(buffer.size()) + "]"};
}

namespace {
// "All" sends the global data first, then drum kits, combinations and programs: the instrument gets
// everything the option's caption names.
std::vector<int> transmitKinds(int option) {
    // Any other option is taken as a single kind of its own: option 1 gives {1}. Options 3 and 4
    // never reach here from the callers below.
    return option == 0 ? std::vector<int>{0, 5, 2, 1} : std::vector<int>{option};
}
} // namespace

std::vector<Bytes> Session::transmitBuffers(int option, const Bytes& rawBuffer) {
    // Options 3 and 4 send the caller's buffer as it is, in one piece.
    if (option == 3 || option == 4)
        return {rawBuffer};
    std::vector<Bytes> buffers;
    // There is one buffer per kind, in transmitKinds order, so buffer i and text i from
    // transmitTexts describe the same dump.
    for (int kind : transmitKinds(option))
        buffers.push_back(buildTransmitDump(kind).first);
    return buffers;
}

std::vector<std::string> Session::transmitTexts(int option) {
    if (option == 3 || option == 4)
        return {std::string()};
    std::vector<std::string> texts;
    // Each text is made by building its dump again, so its byte count matches what transmitBuffers
    // returns for the same model.
    for (int kind : transmitKinds(option))
        texts.push_back(buildTransmitDump(kind).second);
    return texts;
}

void Session::startPull() {
    // Both lists are emptied so that a new pull starts at item 0 of the current bank, which the
    // call below requests at once.
    m_pulledPrograms.clear();
    m_pulledCombis.clear();
    m_pulling = true;
    selectPullItem(0);
}

void Session::cancelPull() {
    m_pulling = false;
    m_pulledPrograms.clear();
    m_pulledCombis.clear();
}

void Session::selectPullItem(int number) {
    const DataModel& m = *m_model;
    const Byte channel = static_cast<Byte>(m.globalChannel & 0x0F);
    // Controller 20h (bank select) carries the current bank, then a program change selects the
    // item, both on the low four bits of the global channel.
    m_midi.sendShort(static_cast<Byte>(0xB0 | channel), 0x20, static_cast<Byte>(currentBank()));
    m_midi.sendShort(static_cast<Byte>(0xC0 | channel), static_cast<Byte>(number), 0);
    m_observer->pullItemSelected(number);
}

void Session::takePulledItem(const Bytes& message) {
    DataModel& m = *m_model;
    std::string name;
    // A dump counts only when it matches the current mode's layout; any other message is ignored,
    // and no next item is requested.
    if (m.mode == Mode::Program && hasLayout(message, kProgramDump)) {
        ProgramRecord p{};
        decodeSingle(message, p);
        m_pulledPrograms.push_back(p);
        name = recordName(p);
        // Each pulled item is also loaded as the current program.
        loadProgram(p);
    } else if (m.mode == Mode::Combi && hasLayout(message, kCombiDump)) {
        CombiRecord c{};
        decodeSingle(message, c);
        m_pulledCombis.push_back(c);
        name = recordName(c);
        loadCombi(c);
    } else {
        return; // anything else: the pull waits
    }
    const int counter = pullCounter();
    m_observer->pullProgress(counter, name);
    // Until kBankSize items are in, the next item, numbered by the counter, is requested; the
    // banks change only once the whole bank has arrived.
    if (counter < static_cast<int>(kBankSize)) {
        selectPullItem(counter);
        return;
    }
    m_pulling = false;
    const auto bank = static_cast<std::size_t>(currentBank());
    // The pulled records replace the current bank from its first entry, in the order they arrived.
    if (m.mode == Mode::Program)
        std::copy(m_pulledPrograms.begin(), m_pulledPrograms.end(), m.programs[bank].begin());
    else
        std::copy(m_pulledCombis.begin(), m_pulledCombis.end(), m.combis[bank].begin());
    m_pulledPrograms.clear();
    m_pulledCombis.clear();
    banksChanged();
    m_observer->pullFinished();
}

void Session::writeToMemory(int bank, int number) {
    DataModel& m = *m_model;
    // Places out of range are clamped to the nearest end rather than refused.
    bank = std::clamp(bank, 0, 3);
    number = std::clamp(number, 0, 99);
    const auto b = static_cast<std::size_t>(bank), n = static_cast<std::size_t>(number);
    // The instrument writes its edit buffer: it gets the same composed record the bank keeps.
    if (m.mode == Mode::Program) {
        const ProgramRecord p = composedProgram();
        m.programBank = bank;
        m.programNumber = number;
        // The dump must reach the instrument before the write request, because the request writes
        // whatever its edit buffer holds.
        sendSingleDump(buildProgramDump(p, m.globalChannel));
        m_midi.sendSysex(writeRequest(req::kWriteProgram, bank, number, m.globalChannel));
        m.programs[b][n] = p;
    } else if (m.mode == Mode::Combi) {
        const CombiRecord c = composedCombi();
        m.combiBank = bank;
        m.combiNumber = number;
        sendSingleDump(buildCombiDump(c, m.globalChannel));
        m_midi.sendSysex(writeRequest(req::kWriteCombi, bank, number, m.globalChannel));
        m.combis[b][n] = c;
    } else {
        // Other modes send nothing, store nothing and leave the list alone.
        return;
    }
    const EventsSuppressed quiet(suppressEvents); // the list follows without sending anything else
    m_observer->bankShown(bank);
    m_observer->entryChosen(number);
}

void Session::editTimbreField(int timbre, TimbreField field, int stored) {
    CombiRecord& c = m_model->currentCombi;
    const CombiRecord before = c;
    const auto changes = setTimbreField(c, timbre, field, stored);
    // While events are suppressed, the edit still lands in the current combination but is not
    // recorded for undo, not sent and not reported.
    if (suppressEvents)
        return;
    m_combiHistory.record(before, c);
    sendParameterChanges(changes);
    m_observer->combiEdited();
}

void Session::restoreCombi(const CombiRecord& from, const CombiRecord& to) {
    CombiRecord& c = m_model->currentCombi;
    const CombiRecord target = applyChange(c, from, to);
    // Each field of the eight timbres whose byte differs from the target is set and sent on its
    // own; equal fields send nothing.
    for (int t = 0; t < 8; ++t)
        for (int f = 0; f <= static_cast<int>(TimbreField::ModeChannel); ++f) {
            const auto field = static_cast<TimbreField>(f);
            const Byte wanted = timbreByte(target, t, field);
            if (timbreByte(c, t, field) != wanted)
                sendParameterChanges(setTimbreField(c, t, field, wanted));
        }
    EffectsBlock now{}, wanted{};
    std::copy_n(c.begin() + kCombiEffectsOffset, kEffectsSize, now.begin());
    std::copy_n(target.begin() + kCombiEffectsOffset, kEffectsSize, wanted.begin());
    // Effects are sent only in combination mode, and then as the changes between the two blocks
    // rather than as a whole block.
    if (now != wanted && m_model->mode == Mode::Combi)
        sendParameterChanges(effectChangesBetween(readEffectsBlock(now), readEffectsBlock(wanted)));
    c = target; // the name travels only with the whole combination, as a rename does
    // The current effects are reloaded from the restored combination.
    loadEffectsFromCurrent();
    m_observer->combiEdited();
}

bool Session::undoCombiEdit() {
    const auto step = m_combiHistory.undo();
    if (!step)
        return false;
    // Undo goes from the step's after state back to its before state; redo below does the reverse.
    restoreCombi(step->after, step->before);
    return true;
}

bool Session::redoCombiEdit() {
    const auto step = m_combiHistory.redo();
    if (!step)
        return false;
    restoreCombi(step->before, step->after);
    return true;
}

void Session::sendEffectChange(int group, int parameter, int value) {
    if (suppressEvents)
        return;
    sendParameterChanges({effectParameterChange(group, parameter, value)});
}

void Session::commitEffects(const EffectsBlock& block) {
    // keepUnknownEffects is given the stored effects as well as the new block, so whatever it
    // keeps comes from the stored effects.
    storeEffects(keepUnknownEffects(m_model->currentEffects, block));
}

void Session::storeEffects(const EffectsBlock& block) {
    DataModel& m = *m_model;
    m.currentEffects = block;
    // Only combination mode writes into the combination; every other mode, drum kit and sequencer
    // included, writes into the current program.
    if (m.mode == Mode::Combi) {
        const CombiRecord before = m.currentCombi;
        std::copy(block.begin(), block.end(), m.currentCombi.begin() + kCombiEffectsOffset);
        m_combiHistory.record(before, m.currentCombi, EditKind::Effects);
        m_observer->combiEdited();
    } else {
        const ProgramRecord before = m.currentProgram;
        std::copy(block.begin(), block.end(), m.currentProgram.begin() + kProgramEffectsOffset);
        m_programHistory.record(before, m.currentProgram, EditKind::Effects);
        m_observer->programEdited();
    }
}

void Session::pasteEffects(const EffectsBlock& block) {
    storeEffects(block);
    sendCurrent();
}

bool Session::sendCombiWithProgramsStep(CombiWithPrograms& set, const std::string& name, int step) {
    // Steps run 0 to 10: step 0 switches to program mode, steps 1-8 each write one timbre's
    // program, step 9 switches to combination mode, and any later step writes the combination.
    // True means call again with the next step.
    if (step == 0) {
        switchMode(0);
        return true;
    }
    if (step >= 1 && step <= 8) {
        const auto t = static_cast<std::size_t>(step - 1);
        if (set.destinations[t].send) {
            loadProgram(set.programs[t]);
            writeToMemory(set.destinations[t].bank, set.destinations[t].number);
        }
        return true;
    }
    // The instrument needs time to change mode before it takes the combination: a step of its own.
    if (step == 9) {
        switchMode(1);
        return true;
    }
    // The program slot is written into the set for every sent program before the combination is
    // named, loaded and written.
    for (int t = 0; t < 8; ++t)
        if (set.destinations[static_cast<std::size_t>(t)].send)
            set.writeProgramSlot(t);
    setRecordName(set.combi, name);
    loadCombi(set.combi);
    // combiSlot counts across both banks from 0: slot 107 is written to bank 1, number 7.
    writeToMemory(set.combiSlot >= 100 ? 1 : 0, set.combiSlot % 100);
    return false;
}

void Session::pasteAndWrite() {
    DataModel& m = *m_model;
    // Without a clipboard entry for the current mode, nothing is loaded or written.
    if (m.mode == Mode::Program && m.programClipboard)
        loadProgram(*m.programClipboard);
    else if (m.mode == Mode::Combi && m.combiClipboard)
        loadCombi(*m.combiClipboard);
    else
        return;
    writeToMemory(currentBank(), currentNumber()); // sends the edit buffer before the write request
}

} // namespace quillon
