// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/combi_parameters.h"
#include "model/edit_history.h"
#include "model/records.h"
#include "session/edit_buffers.h"

namespace quillon {

class InstrumentLink;
struct DataModel;
struct SharedFlags;

class CombiEditingObserver {
public:
    virtual ~CombiEditingObserver() = default;
    // One value of the combination edit buffer changed through the editors (not a new combination).
    virtual void combiEdited() {}
    // A note of the instrument's own keyboard, on its global channel, for picking zones.
    virtual void zoneNotePlayed(int /*key*/, int /*velocity*/) {}
};

// The combination editors' changes to the edit buffer: one timbre field stored and sent, with undo and redo.
class CombiEditing : private EditBufferObserver {
public:
    CombiEditing(DataModel& model, SharedFlags& flags, InstrumentLink& instrument, EditBuffers& editBuffers)
        : m_model(model), m_flags(flags), m_instrument(instrument), m_editBuffers(editBuffers) {
        editBuffers.addListener(*this);
    }
    void setObserver(CombiEditingObserver* observer) { m_observer = observer ? observer : &m_none; }

    void editTimbreField(int timbre, TimbreField field, int stored);
    // The instrument is asked into combination edit mode: the editor now shows the edit buffer.
    void enterEditMode();
    bool undo();
    bool redo();
    // The edits of one gesture on a control (a drag, a typed entry, a run of wheel notches) are one undo
    // step.
    void beginGesture() { m_history.beginGesture(); }
    void endGesture() { m_history.endGesture(); }
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }

    // A change made elsewhere (the name box, the effects editor) that is one undo step of the combination.
    void recordEdit(const CombiRecord& before, EditKind kind);
    // Another combination became the edit buffer: a new history.
    void startOver() { m_history.clear(); }
    void zoneNote(int key, int velocity) { m_observer->zoneNotePlayed(key, velocity); }

private:
    // EditBufferObserver
    void combiLoaded() override { startOver(); }

    // Takes the bytes that differ between `from` and `to` into the edit buffer as they are in `to`, and
    // sends each change as the user's own edit would have been sent.
    void restoreCombi(const CombiRecord& from, const CombiRecord& to);

    DataModel& m_model;
    SharedFlags& m_flags;
    InstrumentLink& m_instrument;
    EditBuffers& m_editBuffers;
    EditHistory<CombiRecord> m_history;
    CombiEditingObserver m_none;
    CombiEditingObserver* m_observer = &m_none;
};

} // namespace quillon
