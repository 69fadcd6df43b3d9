// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/edit_history.h"
#include "model/program_editor_rules.h"
#include "model/program_parameters.h"
#include "model/records.h"
#include "session/edit_buffers.h"
#include "session/transfers.h"

namespace quillon {

class InstrumentLink;
struct DataModel;
struct SharedFlags;

class ProgramEditingObserver {
public:
    virtual ~ProgramEditingObserver() = default;
    // One value of the program edit buffer changed through the editors (not a new program).
    virtual void programEdited() {}
};

// The program editors' changes to the edit buffer: one parameter (group -1 common, 0/1 oscillator) or one
// packed byte is stored and sent at once; while events are suppressed it is only stored. Each change can be
// taken back; loading another program starts a new history.
class ProgramEditing : private EditBufferObserver, private TransfersListener {
public:
    ProgramEditing(DataModel& model, SharedFlags& flags, InstrumentLink& instrument, EditBuffers& editBuffers,
                   Transfers& transfers);
    void setObserver(ProgramEditingObserver* observer) { m_observer = observer ? observer : &m_none; }

    void editProgramParameter(int group, int index, int shown);
    // The oscillator mode: the instrument resets parts of the program with it, so the program is asked
    // for again and what comes back belongs to the same undo step.
    void editOscillatorMode(int mode);
    void editProgramByte(std::size_t offset, Byte value);
    // An oscillator's multisound: an internal number, or a card multisound; sent as one change.
    void editMultisound(int oscillator, int number, bool card);
    // The whole edit buffer replaced by the editor (paste of an oscillator): sent as one program dump.
    void replaceProgram(const ProgramRecord& program);
    // The edits of one gesture on a control (a drag, a typed entry, a run of wheel notches) are one undo
    // step.
    void beginGesture() { m_history.beginGesture(); }
    void endGesture() { m_history.endGesture(); }
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    bool undo();
    bool redo();

    // The program editor's copy of one oscillator, kept for the whole run whatever else is copied.
    std::optional<OscillatorCopy> oscillatorClipboard;
    // Copies an oscillator of the edit buffer; returns it as the text the system clipboard gets.
    std::string copyOscillator(int oscillator);
    // Pastes the copied oscillator, or the one in `clipboardText` when that holds one (copied by another
    // window or another run since, it is the newer copy). False when there is nothing to paste.
    bool pasteOscillator(int oscillator, const std::string& clipboardText);

    // The instrument is asked into program edit mode: the editor now shows the edit buffer.
    void enterEditMode();
    // The editor became the active window.
    void editorActivated();

    // A change made elsewhere (the name box, the effects editor) that is one undo step of the program.
    void recordEdit(const ProgramRecord& before, EditKind kind);
    // Another program became the edit buffer: a new history, no answer awaited.
    void startOver();
    // The current program was asked for anew: what comes back is a new program, not an edit's answer.
    void stopAwaitingAnswer() { m_awaitingOscillatorMode = false; }
    // A received program that answers the request after an oscillator mode change finishes that edit (the
    // same program with what the instrument reset): taken as part of it. False for any other program.
    bool takeOscillatorModeAnswer(const ProgramRecord& program);

private:
    // EditBufferObserver, TransfersListener
    void programLoaded() override { startOver(); }
    void currentRequested() override { stopAwaitingAnswer(); }

    // After an editor changed the edit buffer: remembered for undo, sent and shown (unless suppressed).
    void commitProgramEdit(const ProgramRecord& before, const std::vector<ParameterChange>& changes);
    // Takes the bytes that differ between `from` and `to` into the edit buffer as they are in `to`, and
    // sends each change as the user's own edit would have been sent.
    void restoreProgram(const ProgramRecord& from, const ProgramRecord& to);

    DataModel& m_model;
    SharedFlags& m_flags;
    InstrumentLink& m_instrument;
    EditBuffers& m_editBuffers;
    Transfers& m_transfers;
    EditHistory<ProgramRecord> m_history;
    bool m_awaitingOscillatorMode = false; // the program asked for after an oscillator mode change
    ProgramEditingObserver m_none;
    ProgramEditingObserver* m_observer = &m_none;
};

} // namespace quillon
