// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "model/records.h"

namespace quillon {

struct DataModel;
struct SharedFlags;

class EditBufferObserver {
public:
    virtual ~EditBufferObserver() = default;
    // A new record became the edit buffer of its kind (not an edit of the one there).
    virtual void programLoaded() {}
    virtual void combiLoaded() {}
};

// The one path into and out of the edit buffers. A record becomes the edit buffer of its kind (an item
// received, pulled, pasted, loaded from a file, chosen off-line, shown after a mode switch, New ...) with
// the shared effects block and the edit state together: the editors reload and a new edit history starts.
// The edit buffer leaves (sent, written, copied, saved) composed: with its name, the shared effects block
// and the rules the instrument stores a record by, applied to a copy.
class EditBuffers {
public:
    EditBuffers(DataModel& model, SharedFlags& flags) : m_model(model), m_flags(flags) {}
    void setObserver(EditBufferObserver* observer) { m_observer = observer ? observer : &m_none; }
    // The parts whose state belongs to one edit buffer (the editors' histories) hear of a new record before
    // the windows do, so that a window reloading finds that state already reset.
    void addListener(EditBufferObserver& listener) { m_listeners.push_back(&listener); }

    void loadProgram(const ProgramRecord& program);
    void loadCombi(const CombiRecord& combi);
    ProgramRecord composedProgram() const;
    CombiRecord composedCombi() const;
    // The composed edit buffer of the mode as a single-item dump; empty outside those two modes.
    Bytes currentItemDump() const;
    // Copy: the composed edit buffer into its clipboard.
    void copyProgram();
    void copyCombi();
    // The shared effects block follows the edit buffer of the mode.
    void loadEffectsFromCurrent();
    // Counts the programs that became the edit buffer and the mode switches, so that work spread over time
    // can tell its program is gone.
    unsigned long programGeneration() const { return m_programGeneration; }
    void programGone() { ++m_programGeneration; }

private:
    DataModel& m_model;
    SharedFlags& m_flags;
    std::vector<EditBufferObserver*> m_listeners;
    EditBufferObserver m_none;
    EditBufferObserver* m_observer = &m_none;
    unsigned long m_programGeneration = 0;
};

} // namespace quillon
