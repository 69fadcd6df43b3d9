// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "model/effect_parameters.h"
#include "model/program_parameters.h"
#include "model/records.h"

namespace quillon {

class CombiEditing;
class InstrumentLink;
class ProgramEditing;
class Transfers;
struct DataModel;
struct NameTables;

// The effects editor's changes. The effects block is part of the edit buffer of the mode, so a change is an
// edit of that program or combination: it is one of its undo steps and is reported as its edit.
class EffectsEditing {
public:
    EffectsEditing(DataModel& model, const NameTables& tables, InstrumentLink& instrument,
                   ProgramEditing& programEditing, CombiEditing& combiEditing, Transfers& transfers)
        : m_model(model), m_tables(tables), m_instrument(instrument), m_programEditing(programEditing),
          m_combiEditing(combiEditing), m_transfers(transfers) {}

    // One edit sent (08 group parameter value); nothing while events are suppressed.
    void sendEffectChange(int group, int parameter, int value);
    void sendEffectChanges(const std::vector<ParameterChange>& changes);
    // The editor's values written back into the current effects block and the edit buffer of the mode
    // (one undo step; an effect of a type this program does not know keeps its bytes unless a known type
    // was chosen for it).
    void commitEffects(const EffectsBlock& block);
    // A pasted block stored and sent with its item.
    void pasteEffects(const EffectsBlock& block);
    std::string effectClipboard; // 109 characters once something was copied
    // Copies the editor's values; returns them as the text the system clipboard gets.
    std::string copy(const EffectsEdit& values);
    // Text of the system clipboard of the length an effects copy has: taken as the newer copy when it
    // holds one. True for such a text (the system clipboard is emptied then, as the instrument editor did).
    bool takeClipboardText(const std::string& text);
    // The copied block stored and sent with its item. False when there is nothing to paste.
    bool paste();
    // The instrument is asked into the edit mode of the current mode.
    void enterEditMode();

    // The block stored in the current effects and the edit buffer of the mode (one undo step), not sent.
    void storeEffects(const EffectsBlock& block);

private:
    DataModel& m_model;
    const NameTables& m_tables;
    InstrumentLink& m_instrument;
    ProgramEditing& m_programEditing;
    CombiEditing& m_combiEditing;
    Transfers& m_transfers;
};

} // namespace quillon
