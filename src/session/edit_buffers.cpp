// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/edit_buffers.h"

#include <algorithm>

#include "model/dump_codec.h"
#include "session/session.h"

namespace quillon {

void EditBuffers::loadProgram(const ProgramRecord& program) {
    ++m_programGeneration;
    m_session.model().currentProgram = program;
    loadEffectsFromCurrent();
    m_session.flags().editorStale = true;
    m_session.programEditing().startOver();
    m_observer->programLoaded();
}

void EditBuffers::loadCombi(const CombiRecord& combi) {
    m_session.model().currentCombi = combi;
    loadEffectsFromCurrent();
    m_session.flags().editorStale = true;
    m_session.combiEditing().startOver();
    m_observer->combiLoaded();
}

ProgramRecord EditBuffers::composedProgram() const {
    const DataModel& m = m_session.model();
    ProgramRecord p = m.currentProgram;
    if (m.mode != Mode::Combi)
        std::copy(m.currentEffects.begin(), m.currentEffects.end(), p.begin() + kProgramEffectsOffset);
    return composeProgram(p, recordName(p));
}

CombiRecord EditBuffers::composedCombi() const {
    const DataModel& m = m_session.model();
    CombiRecord c = m.currentCombi;
    if (m.mode == Mode::Combi)
        std::copy(m.currentEffects.begin(), m.currentEffects.end(), c.begin() + kCombiEffectsOffset);
    return composeCombi(c, recordName(c));
}

Bytes EditBuffers::currentItemDump() const {
    const DataModel& m = m_session.model();
    if (m.mode == Mode::Program)
        return buildProgramDump(composedProgram(), m.globalChannel);
    if (m.mode == Mode::Combi)
        return buildCombiDump(composedCombi(), m.globalChannel);
    return {};
}

void EditBuffers::copyProgram() {
    m_session.model().programClipboard = composedProgram();
}

void EditBuffers::copyCombi() {
    m_session.model().combiClipboard = composedCombi();
}

void EditBuffers::loadEffectsFromCurrent() {
    DataModel& m = m_session.model();
    if (m.mode == Mode::Combi)
        std::copy_n(m.currentCombi.begin() + kCombiEffectsOffset, kEffectsSize, m.currentEffects.begin());
    else
        std::copy_n(m.currentProgram.begin() + kProgramEffectsOffset, kEffectsSize, m.currentEffects.begin());
}

} // namespace quillon
