// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/edit_buffers.h"

#include <algorithm>

#include "model/combi_parameters.h"
#include "model/data_model.h"
#include "model/dump_codec.h"
#include "model/program_parameters.h"
#include "session/shared_flags.h"

namespace quillon {

// Moves records into the edit buffers of the shared model and composes them on the way out. A load
// replaces the current record, copies the effects block of the mode's record into the shared
// effects, and marks the editors stale. It then tells the listeners first and the observer last.
// Composing copies the current record, lays the shared effects over its effects bytes only when
// those effects belong to that kind, and hands it to the codec; dumps and clipboard copies both
// use this path. Only a program load advances the program generation.
void EditBuffers::loadProgram(const ProgramRecord& program) {
    ++m_programGeneration;
    m_model.currentProgram = program;
    loadEffectsFromCurrent();
    m_flags.editorStale = true;
    for (EditBufferObserver* listener : m_listeners)
        listener->programLoaded();
    m_observer->programLoaded();
}

void EditBuffers::loadCombi(const CombiRecord& combi) {
    m_model.currentCombi = combi;
    loadEffectsFromCurrent();
    m_flags.editorStale = true;
    for (EditBufferObserver* listener : m_listeners)
        listener->combiLoaded();
    m_observer->combiLoaded();
}

ProgramRecord EditBuffers::composedProgram() const {
    const DataModel& m = m_model;
    ProgramRecord p = m.currentProgram;
    // In combination mode the shared effects belong to the combination, so the composed program
    // keeps its own effects bytes.
    if (m.mode != Mode::Combi)
        std::copy(m.currentEffects.begin(), m.currentEffects.end(), p.begin() + kProgramEffectsOffset);
    return composeProgram(p, recordName(p));
}

CombiRecord EditBuffers::composedCombi() const {
    const DataModel& m = m_model;
    CombiRecord c = m.currentCombi;
    if (m.mode == Mode::Combi)
        std::copy(m.currentEffects.begin(), m.currentEffects.end(), c.begin() + kCombiEffectsOffset);
    return composeCombi(c, recordName(c));
}

Bytes EditBuffers::currentItemDump() const {
    const DataModel& m = m_model;
    if (m.mode == Mode::Program)
        return buildProgramDump(composedProgram(), m.globalChannel);
    if (m.mode == Mode::Combi)
        return buildCombiDump(composedCombi(), m.globalChannel);
    // Any mode other than program or combination, such as the drum kit mode, has no single-item
    // dump.
    return {};
}

void EditBuffers::copyProgram() {
    m_model.programClipboard = composedProgram();
}

void EditBuffers::copyCombi() {
    m_model.combiClipboard = composedCombi();
}

void EditBuffers::loadEffectsFromCurrent() {
    DataModel& m = m_model;
    // Every mode other than combination takes its kEffectsSize bytes from the program.
    if (m.mode == Mode::Combi)
        std::copy_n(m.currentCombi.begin() + kCombiEffectsOffset, kEffectsSize, m.currentEffects.begin());
    else
        std::copy_n(m.currentProgram.begin() + kProgramEffectsOffset, kEffectsSize, m.currentEffects.begin());
}

} // namespace quillon
