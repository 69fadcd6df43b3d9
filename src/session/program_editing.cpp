// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/program_editing.h"

#include <algorithm>

#include "midi/catalogue.h"
#include "model/data_model.h"
#include "model/effect_parameters.h"
#include "session/instrument_link.h"
#include "session/shared_flags.h"

namespace quillon {

ProgramEditing::ProgramEditing(DataModel& model, SharedFlags& flags, InstrumentLink& instrument,
                               EditBuffers& editBuffers, Transfers& transfers)
    : m_model(model), m_flags(flags), m_instrument(instrument), m_editBuffers(editBuffers),
      m_transfers(transfers) {
    // Registration ties this object to the shared edit buffer and transfers: a loaded program
    // starts a new history, and a fresh request for the current program ends the wait for an
    // oscillator mode answer.
    editBuffers.addListener(*this);
    transfers.addListener(*this);
}

void ProgramEditing::commitProgramEdit(const ProgramRecord& before,
                                       const std::vector<ParameterChange>& changes) {
    // The caller has already changed the buffer, so the step pairs the caller's copy with the
    // buffer as it now is.
    m_history.record(before, m_model.currentProgram);
    m_instrument.sendParameterChanges(changes);
    m_observer->programEdited();
}

void ProgramEditing::editProgramParameter(int group, int index, int shown) {
    const ProgramRecord before = m_model.currentProgram;
    // The copy must come first, because setProgramParameter changes the buffer in place and
    // returns the changes to send.
    commitProgramEdit(before, setProgramParameter(m_model.currentProgram, group, index, shown));
}

void ProgramEditing::editOscillatorMode(int mode) {
    const ProgramRecord before = m_model.currentProgram;
    commitProgramEdit(before, setProgramParameter(m_model.currentProgram, -1, 0, mode));
    if (m_flags.offline || before == m_model.currentProgram)
        return;
    m_transfers.requestCurrent();
    // The flag is set after the request because the currentRequested hook clears it; the reply
    // then joins this same undo step.
    m_awaitingOscillatorMode = true;
}

void ProgramEditing::editProgramByte(std::size_t offset, Byte value) {
    const ProgramRecord before = m_model.currentProgram;
    commitProgramEdit(before, setProgramByte(m_model.currentProgram, offset, value));
}

void ProgramEditing::editMultisound(int oscillator, int number, bool card) {
    ProgramRecord& p = m_model.currentProgram;
    const ProgramRecord before = p;
    // Oscillator 0 uses bytes 12 and 13 and any other oscillator uses 15 and 16. The second byte
    // gets 16 for a card, else 0, and only that byte's changes are sent.
    const std::size_t at = oscillator == 0 ? 12 : 15;
    setProgramByte(p, at, static_cast<Byte>(number));
    commitProgramEdit(before, setProgramByte(p, at + 1, card ? 16 : 0));
}

void ProgramEditing::replaceProgram(const ProgramRecord& program) {
    ProgramRecord& p = m_model.currentProgram;
    // It is recorded before the overwrite, so the step keeps the old program as its before state.
    m_history.record(p, program);
    p = program;
    m_editBuffers.loadEffectsFromCurrent();
    m_transfers.sendCurrent();
    m_observer->programEdited();
}

void ProgramEditing::restoreProgram(const ProgramRecord& from, const ProgramRecord& to) {
    ProgramRecord& p = m_model.currentProgram;
    const ProgramRecord target = applyChange(p, from, to);
    // The name travels only with the whole program, as a rename does; byte 142 is no parameter.
    for (std::size_t i = kNameSize; i < kProgramEffectsOffset - 1; ++i) {
        if (p[i] == target[i])
            continue;
        m_instrument.sendParameterChanges(setProgramByte(p, i, target[i]));
        // A multisound travels with its source byte: a changed number alone must still be sent.
        if ((i == 12 || i == 15) && p[i + 1] == target[i + 1])
            m_instrument.sendParameterChanges(setProgramByte(p, i + 1, target[i + 1]));
    }
    EffectsBlock now{}, wanted{};
    std::copy_n(p.begin() + kProgramEffectsOffset, kEffectsSize, now.begin());
    std::copy_n(target.begin() + kProgramEffectsOffset, kEffectsSize, wanted.begin());
    // In combination mode the effects are not sent, though the assignment below still takes them
    // over.
    if (now != wanted && m_model.mode != Mode::Combi)
        m_instrument.sendParameterChanges(
            effectChangesBetween(readEffectsBlock(now), readEffectsBlock(wanted)));
    // Assigning the whole target also brings over the name and the other bytes the loop skips,
    // none of them sent.
    p = target;
    m_editBuffers.loadEffectsFromCurrent();
    m_observer->programEdited();
}

bool ProgramEditing::undo() {
    const auto step = m_history.undo();
    if (!step)
        return false;
    // A reply arriving later is then loaded as a new program instead of being merged into the step
    // just undone.
    m_awaitingOscillatorMode = false;
    restoreProgram(step->after, step->before);
    return true;
}

bool ProgramEditing::redo() {
    const auto step = m_history.redo();
    if (!step)
        return false;
    m_awaitingOscillatorMode = false;
    restoreProgram(step->before, step->after);
    return true;
}

std::string ProgramEditing::copyOscillator(int oscillator) {
    const OscillatorCopy copy = quillon::copyOscillator(m_model.currentProgram, oscillator);
    oscillatorClipboard = copy;
    return oscillatorClipboardText(copy);
}

bool ProgramEditing::pasteOscillator(int oscillator, const std::string& clipboardText) {
    // Parsable text wins over the kept copy; otherwise the kept copy is pasted.
    if (const auto text = parseOscillatorClipboard(clipboardText))
        oscillatorClipboard = text;
    if (!oscillatorClipboard)
        return false;
    ProgramRecord p = m_model.currentProgram;
    quillon::pasteOscillator(p, oscillator, *oscillatorClipboard);
    replaceProgram(p);
    return true;
}

void ProgramEditing::enterEditMode() {
    m_instrument.sendModeChange(InstrumentMode::ProgramEdit);
    m_flags.editorStale = false;
}

void ProgramEditing::editorActivated() {
    m_instrument.sendModeChange(InstrumentMode::ProgramEdit);
}

void ProgramEditing::recordEdit(const ProgramRecord& before, EditKind kind) {
    m_history.record(before, m_model.currentProgram, kind);
    m_observer->programEdited();
}

void ProgramEditing::startOver() {
    m_awaitingOscillatorMode = false;
    m_history.clear();
}

bool ProgramEditing::takeOscillatorModeAnswer(const ProgramRecord& program) {
    DataModel& m = m_model;
    ProgramRecord& p = m.currentProgram;
    // A reply counts only while it is awaited, in program mode, and when it has the edit buffer's
    // name.
    if (!m_awaitingOscillatorMode || m.mode != Mode::Program || recordName(program) != recordName(p))
        return false;
    m_awaitingOscillatorMode = false;
    p = program;
    m_editBuffers.loadEffectsFromCurrent();
    // The reply becomes the last step's after state, so one undo reverts the mode edit and the
    // instrument's reset together.
    m_history.extendLast(p);
    m_flags.editorStale = true;
    m_observer->programEdited();
    return true;
}

} // namespace quillon
