// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/combi_editing.h"

#include <algorithm>

#include "midi/catalogue.h"
#include "model/data_model.h"
#include "model/effect_parameters.h"
#include "session/instrument_link.h"
#include "session/shared_flags.h"

namespace quillon {

void CombiEditing::editTimbreField(int timbre, TimbreField field, int stored) {
    CombiRecord& c = m_model.currentCombi;
    const CombiRecord before = c;
    const auto changes = setTimbreField(c, timbre, field, stored);
    m_history.record(before, c);
    m_instrument.sendParameterChanges(changes);
    m_observer->combiEdited();
}

void CombiEditing::restoreCombi(const CombiRecord& from, const CombiRecord& to) {
    CombiRecord& c = m_model.currentCombi;
    const CombiRecord target = applyChange(c, from, to);
    for (int t = 0; t < 8; ++t)
        for (int f = 0; f <= static_cast<int>(TimbreField::ModeChannel); ++f) {
            const auto field = static_cast<TimbreField>(f);
            const Byte wanted = timbreByte(target, t, field);
            if (timbreByte(c, t, field) != wanted)
                m_instrument.sendParameterChanges(setTimbreField(c, t, field, wanted));
        }
    EffectsBlock now{}, wanted{};
    std::copy_n(c.begin() + kCombiEffectsOffset, kEffectsSize, now.begin());
    std::copy_n(target.begin() + kCombiEffectsOffset, kEffectsSize, wanted.begin());
    if (now != wanted && m_model.mode == Mode::Combi)
        m_instrument.sendParameterChanges(
            effectChangesBetween(readEffectsBlock(now), readEffectsBlock(wanted)));
    c = target; // the name travels only with the whole combination, as a rename does
    m_editBuffers.loadEffectsFromCurrent();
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
    m_instrument.sendModeChange(InstrumentMode::CombiEdit);
    m_flags.editorStale = false;
}

void CombiEditing::recordEdit(const CombiRecord& before, EditKind kind) {
    m_history.record(before, m_model.currentCombi, kind);
    m_observer->combiEdited();
}

} // namespace quillon
