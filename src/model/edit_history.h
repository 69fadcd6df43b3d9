#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace quillon {

// What kind of edit a step was. Consecutive renames are one step, so that typing a name is taken back
// at once and not letter by letter.
enum class EditKind { Value, Name, Effects };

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
        m_redo.clear();
        if (kind == EditKind::Name && !m_undo.empty() && m_undo.back().kind == EditKind::Name) {
            m_undo.back().after = after;
            return;
        }
        m_undo.push_back({before, after, kind});
        if (m_undo.size() > kMaxSteps)
            m_undo.erase(m_undo.begin());
    }

    // The last step now ends at `after`: the instrument answered the edit with further changes of its own.
    void extendLast(const Record& after) {
        if (!m_undo.empty())
            m_undo.back().after = after;
    }

    void clear() {
        m_undo.clear();
        m_redo.clear();
    }
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }

    // The step to take back (moved to the redo list), or nothing.
    std::optional<Step> undo() {
        if (m_undo.empty())
            return std::nullopt;
        Step step = m_undo.back();
        m_undo.pop_back();
        m_redo.push_back(step);
        return step;
    }
    std::optional<Step> redo() {
        if (m_redo.empty())
            return std::nullopt;
        Step step = m_redo.back();
        m_redo.pop_back();
        m_undo.push_back(step);
        return step;
    }

private:
    std::vector<Step> m_undo, m_redo;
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
