// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/combi_editing.h"

#include <algorithm>

#include "midi/catalogue.h"
#include "model/effect_parameters.h"
#include "session/session.h"

namespace quillon {

void CombiEditing::editTimbreField(int timbre, TimbreField field, int stored) {
    CombiRecord& c = m_session.model().currentCombi;
    const CombiRecord before = c;
    const auto changes = setTimbreField(c, timbre, field, stored);
    m_history.record(before, c);
    m_session.instrument().sendParameterChanges(changes);
    m_observer->combiEdited();
}

void CombiEditing::restoreCombi(const CombiRecord& from, const CombiRecord& to) {
    CombiRecord& c = m_session.model().currentCombi;
    const CombiRecord target = applyChange(c, from, to);
    for (int t = 0; t < 8; ++t)
        for (int f = 0; f <= static_cast<int>(TimbreField::ModeChannel); ++f) {
            const auto field = static_cast<TimbreField>(f);
            const Byte wanted = timbreByte(target, t, field);
            if (timbreByte(c, t, field) != wanted)
                m_session.instrument().sendParameterChanges(setTimbreField(c, t, field, wanted));
        }
    EffectsBlock now{}, wanted{};
    std::copy_n(c.begin() + kCombiEffectsOffset, kEffectsSize, now.begin());
    std::copy_n(target.begin() + kCombiEffectsOffset, kEffectsSize, wanted.begin());
    if (now != wanted && m_session.model().mode == Mode::Combi)
        m_session.instrument().sendParameterChanges(
            effectChangesBetween(readEffectsBlock(now), readEffectsBlock(wanted)));
    c = target; // the name travels only with the whole combination, as a rename does
    m_session.editBuffers().loadEffectsFromCurrent();
    m_observer->combiEdited();
}

bool CombiEditing::undo() {
    const auto step = m_history.undo();
    if (!step)
        return false;
    restoreCombi(step->after, step->before);
    return true;
}

bool CombiEditing::redo() {
    const auto step = m_history.redo();
    if (!step)
        return false;
    restoreCombi(step->before, step->after);
    return true;
}

void CombiEditing::enterEditMode() {
    m_session.instrument().sendModeChange(InstrumentMode::CombiEdit);
    m_session.flags().editorStale = false;
}

void CombiEditing::recordEdit(const CombiRecord& before, EditKind kind) {
    m_history.record(before, m_session.model().currentCombi, kind);
    m_observer->combiEdited();
}

} // namespace quillon
