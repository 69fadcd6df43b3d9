// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace quillon {

// What kind of edit a step was. Consecutive renames are one step, so that typing a name is taken back
// at once and not letter by letter.
enum class EditKind { Value, Name, Effects };

// The undo and redo lists of any kind of step. A step may be large (a library edit keeps the records it
// removed), so steps are moved, never copied, and the oldest go first once either the number of steps or
// their total weight (roughly their size in bytes) passes its limit.
template <typename Step> class UndoStack {
public:
    explicit UndoStack(std::size_t maxSteps, std::size_t maxWeight = 0)
        : m_maxSteps(maxSteps), m_maxWeight(maxWeight) {}

    // A new step forgets what could be redone.
    void push(Step step, std::size_t weight = 0) {
        m_redo.clear();
        m_undo.push_back({std::move(step), weight});
        m_weight += weight;
        // The step just made always stays, however heavy.
        while (m_undo.size() > 1 &&
               (m_undo.size() > m_maxSteps || (m_maxWeight > 0 && m_weight > m_maxWeight))) {
            m_weight -= m_undo.front().weight;
            m_undo.pop_front();
        }
    }
    void forgetRedo() { m_redo.clear(); }
    // The last step, to be extended in place; nothing when there is none.
    Step* last() { return m_undo.empty() ? nullptr : &m_undo.back().step; }

    void clear() {
        m_undo.clear();
        m_redo.clear();
        m_weight = 0;
    }
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }

    // The step to take back (now first on the redo list), or nothing. The pointer lives until the next
    // change of the stack.
    const Step* undo() { return moveLast(m_undo, m_redo); }
    const Step* redo() { return moveLast(m_redo, m_undo); }

private:
    struct Entry {
        Step step;
        std::size_t weight;
    };
    const Step* moveLast(std::deque<Entry>& from, std::deque<Entry>& to) {
        if (from.empty())
            return nullptr;
        to.push_back(std::move(from.back()));
        from.pop_back();
        return &to.back().step;
    }

    std::size_t m_maxSteps, m_maxWeight;
    std::size_t m_weight = 0; // of the undo list; redo steps were counted when they were made
    std::deque<Entry> m_undo, m_redo;
};

// Undo and redo over one fixed-size record (a program, a combination, ...). A step remembers the record
// before and after one edit; taking it back or redoing it touches only the bytes that edit changed, so
// steps made in between (a rename, the effects) keep their own changes.
template <typename Record> class EditHistory {
public:
    struct Step {
        Record before;
        Record after;
        EditKind kind = EditKind::Value;
    };

    // Enough for a long session; the oldest steps go first.
    static constexpr std::size_t kMaxSteps = 500;

    // An edit that changed nothing is no step. A new step forgets what could be redone.
    void record(const Record& before, const Record& after, EditKind kind = EditKind::Value) {
        if (before == after)
            return;
        m_steps.forgetRedo();
        Step* last = m_steps.last();
        const bool joins = kind == EditKind::Name || (kind == EditKind::Value && m_gestureStep);
        if (joins && last && last->kind == kind) {
            last->after = after;
            return;
        }
        m_steps.push({before, after, kind});
        m_gestureStep = m_inGesture && kind == EditKind::Value;
    }

    // A gesture (a drag from press to release, one typed entry, a run of wheel notches or key steps) is
    // one step: the value edits recorded until it ends join the step its first edit made.
    void beginGesture() {
        m_inGesture = true;
        m_gestureStep = false;
    }
    void endGesture() { m_inGesture = m_gestureStep = false; }

    // The last step now ends at `after`: the instrument answered the edit with further changes of its own.
    void extendLast(const Record& after) {
        if (Step* last = m_steps.last())
            last->after = after;
    }

    void clear() {
        m_steps.clear();
        m_gestureStep = false;
    }
    bool canUndo() const { return m_steps.canUndo(); }
    bool canRedo() const { return m_steps.canRedo(); }

    // The step to take back (moved to the redo list), or nothing. A gesture still going on starts a new
    // step with its next edit.
    std::optional<Step> undo() {
        m_gestureStep = false;
        const Step* step = m_steps.undo();
        return step ? std::optional<Step>(*step) : std::nullopt;
    }
    std::optional<Step> redo() {
        m_gestureStep = false;
        const Step* step = m_steps.redo();
        return step ? std::optional<Step>(*step) : std::nullopt;
    }

private:
    UndoStack<Step> m_steps{kMaxSteps};
    bool m_inGesture = false;
    bool m_gestureStep = false; // the last step was made by the gesture going on
};

// `current` with the bytes that differ between `from` and `to` set as in `to`; every other byte stays.
template <typename Record> Record applyChange(const Record& current, const Record& from, const Record& to) {
    Record r = current;
    for (std::size_t i = 0; i < r.size(); ++i)
        if (from[i] != to[i])
            r[i] = to[i];
    return r;
}

} // namespace quillon
