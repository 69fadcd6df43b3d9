// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/effects_editing.h"

#include <algorithm>

#include "midi/catalogue.h"
#include "model/data_model.h"
#include "model/name_tables.h"
#include "session/combi_editing.h"
#include "session/instrument_link.h"
#include "session/program_editing.h"
#include "session/transfers.h"

namespace quillon {

// Turns the effects editor's actions into edits of the mode's edit buffer and into messages to the
// instrument. Committed and pasted blocks both go through storeEffects. It sets the shared effects
// block, writes it into the combination or program at its effects offset, and records one undo
// step against the record as it was before. A paste then also sends the whole item. The clipboard
// is held as text: copy fills it, and takeClipboardText and paste read it back.
void EffectsEditing::sendEffectChange(int group, int parameter, int value) {
    m_instrument.sendParameterChanges({effectParameterChange(group, parameter, value)});
}

void EffectsEditing::sendEffectChanges(const std::vector<ParameterChange>& changes) {
    m_instrument.sendParameterChanges(changes);
}

std::string EffectsEditing::copy(const EffectsEdit& values) {
    effectClipboard = quillon::effectClipboard(values, m_tables);
    return effectClipboardText(effectClipboard);
}

bool EffectsEditing::takeClipboardText(const std::string& text) {
    // Any other length is refused. At this length the result is true even when parsing finds no
    // copy, and the clipboard then stays as it was.
    if (text.size() != 330)
        return false;
    if (const auto clip = parseEffectClipboardText(text))
        effectClipboard = *clip;
    return true;
}

bool EffectsEditing::paste() {
    const auto block = effectClipboardBlock(effectClipboard);
    if (!block)
        return false;
    pasteEffects(*block);
    return true;
}

void EffectsEditing::enterEditMode() {
    m_instrument.sendModeChange(m_model.mode == Mode::Combi ? InstrumentMode::CombiEdit
                                                            : InstrumentMode::ProgramEdit);
}

void EffectsEditing::commitEffects(const EffectsBlock& block) {
    storeEffects(keepUnknownEffects(m_model.currentEffects, block));
}

void EffectsEditing::storeEffects(const EffectsBlock& block) {
    DataModel& m = m_model;
    m.currentEffects = block;
    if (m.mode == Mode::Combi) {
        // This copy, taken before the write, is what the recorded undo step goes back to.
        const CombiRecord before = m.currentCombi;
        std::copy(block.begin(), block.end(), m.currentCombi.begin() + kCombiEffectsOffset);
        m_combiEditing.recordEdit(before, EditKind::Effects);
    } else {
        const ProgramRecord before = m.currentProgram;
        std::copy(block.begin(), block.end(), m.currentProgram.begin() + kProgramEffectsOffset);
        m_programEditing.recordEdit(before, EditKind::Effects);
    }
}

void EffectsEditing::pasteEffects(const EffectsBlock& block) {
    storeEffects(block);
    // Unlike a commit, a paste sends the whole item, so the instrument gets the pasted effects at
    // once.
    m_transfers.sendCurrent();
}

} // namespace quillon
