// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "library/library_records.h"
#include "model/edit_history.h"

namespace quillon {

// One edit of a library, kept for undo and redo. It holds what the edit changed, never the whole library
// (except when a whole library is replaced), so a library of 100,000 entries undoes in small steps.
template <typename Record> struct LibraryEdit {
    enum class Kind {
        Insert,  // `records` at positions[0]
        Remove,  // the entries at `positions` (ascending), whose records were `records`
        Swap,    // the entries at positions[0] and positions[1]
        Rename,  // the entry at positions[0]: records[0] before, records[1] after
        Reorder, // entry i after the edit was entry positions[i] before it
        Replace, // every entry: `records` before, `replacement` after
    };
    Kind kind = Kind::Insert;
    std::vector<std::size_t> positions;
    std::vector<Record> records;
    std::vector<Record> replacement;

    std::size_t weight() const {
        return positions.size() * sizeof(std::size_t) +
               (records.size() + replacement.size()) * sizeof(Record);
    }
};

// An ordered list of fixed-length records of one kind with no upper bound on its length: the program,
// combination, effect and drum sound libraries. Every edit can be taken back; the modified flag and the
// file the library belongs to are kept with it.
template <typename Record> class RecordLibrary {
public:
    using Edit = LibraryEdit<Record>;
    using Kind = typename Edit::Kind;

    // Plenty of steps; an edit that holds half the memory of a large library counts for what it holds.
    static constexpr std::size_t kMaxSteps = 200;
    static constexpr std::size_t kMaxUndoBytes = std::size_t{256} << 20;

    const std::vector<Record>& records() const { return m_records; }
    std::size_t size() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    const Record& operator[](std::size_t i) const { return m_records[i]; }

    // The file the library was last loaded from or saved to; empty for a new library.
    const std::string& path() const { return m_path; }
    void setPath(std::string path) { m_path = std::move(path); }
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // A library loaded (or a new one): no edits to take back, not modified.
    void reset(std::vector<Record> records, std::string path) {
        m_records = std::move(records);
        m_path = std::move(path);
        m_modified = false;
        m_history.clear();
    }

    // Records inserted before entry `position` (appended when it lies at or past the end).
    void insert(std::size_t position, std::vector<Record> records) {
        if (records.empty())
            return;
        position = std::min(position, m_records.size());
        commit({Kind::Insert, {position}, std::move(records), {}});
    }

    // The entries from `first` to `last` (inclusive, either order), as far as they exist.
    std::vector<Record> copyRange(std::size_t first, std::size_t last) const {
        if (first > last)
            std::swap(first, last);
        if (first >= m_records.size())
            return {};
        last = std::min(last, m_records.size() - 1);
        return {m_records.begin() + static_cast<std::ptrdiff_t>(first),
                m_records.begin() + static_cast<std::ptrdiff_t>(last) + 1};
    }

    // Removes the entries from `first` to `last` (inclusive, either order).
    void removeRange(std::size_t first, std::size_t last) {
        if (first > last)
            std::swap(first, last);
        if (first >= m_records.size())
            return;
        last = std::min(last, m_records.size() - 1);
        std::vector<std::size_t> positions(last - first + 1);
        std::iota(positions.begin(), positions.end(), first);
        remove(std::move(positions));
    }

    // Removes the entries at `positions` (any order; duplicates and positions past the end are ignored).
    void remove(std::vector<std::size_t> positions) {
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        while (!positions.empty() && positions.back() >= m_records.size())
            positions.pop_back();
        if (positions.empty())
            return;
        Edit e{Kind::Remove, std::move(positions), {}, {}};
        e.records.reserve(e.positions.size());
        for (std::size_t p : e.positions)
            e.records.push_back(m_records[p]);
        commit(std::move(e));
    }

    // False (and nothing changes) when either entry does not exist or both are the same.
    bool swap(std::size_t a, std::size_t b) {
        if (a == b || a >= m_records.size() || b >= m_records.size())
            return false;
        commit({Kind::Swap, {a, b}, {}, {}});
        return true;
    }

    // The name cut or padded to the kind's name length; the entry keeps its place. False when the entry
    // does not exist or its name was already that.
    bool rename(std::size_t i, std::string_view name) {
        if (i >= m_records.size())
            return false;
        Record after = m_records[i];
        renameRecord(after, name);
        if (after == m_records[i])
            return false;
        commit({Kind::Rename, {i}, {m_records[i], after}, {}});
        return true;
    }

    // Orders the entries by name, letters without regard to case; entries of equal names keep their
    // order. The records themselves are sorted, so a name holding any byte (a 00 byte too) keeps its entry.
    void sortByName() {
        constexpr std::size_t n = LibraryRecord<Record>::kSortSize;
        if constexpr (n > 0) {
            std::vector<std::array<Byte, n>> keys(m_records.size());
            for (std::size_t i = 0; i < m_records.size(); ++i)
                for (std::size_t k = 0; k < n; ++k)
                    keys[i][k] = foldCase(m_records[i][k]);
            std::vector<std::size_t> order(m_records.size());
            std::iota(order.begin(), order.end(), std::size_t{0});
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
            if (!std::is_sorted(order.begin(), order.end()))
                commit({Kind::Reorder, std::move(order), {}, {}});
        }
    }

    // Every entry replaced in one step that can be taken back (a bank loaded into the library).
    void replaceAll(std::vector<Record> records) {
        commit({Kind::Replace, {}, m_records, std::move(records)});
    }

    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // The last edit taken back; false when there was none.
    bool undo() {
        const Edit* e = m_history.undo();
        if (!e)
            return false;
        apply(*e, false);
        m_modified = true;
        return true;
    }
    bool redo() {
        const Edit* e = m_history.redo();
        if (!e)
            return false;
        apply(*e, true);
        m_modified = true;
        return true;
    }

private:
    void commit(Edit e) {
        apply(e, true);
        m_modified = true;
        const std::size_t weight = e.weight();
        m_history.push(std::move(e), weight);
    }

    void apply(const Edit& e, bool forward) {
        switch (e.kind) {
        case Kind::Insert: {
            const auto at = m_records.begin() + static_cast<std::ptrdiff_t>(e.positions[0]);
            if (forward)
                m_records.insert(at, e.records.begin(), e.records.end());
            else
                m_records.erase(at, at + static_cast<std::ptrdiff_t>(e.records.size()));
            break;
        }
        case Kind::Remove:
            forward ? removeAt(e.positions) : restoreAt(e.positions, e.records);
            break;
        case Kind::Swap:
            std::swap(m_records[e.positions[0]], m_records[e.positions[1]]);
            break;
        case Kind::Rename:
            m_records[e.positions[0]] = e.records[forward ? 1 : 0];
            break;
        case Kind::Reorder: {
            std::vector<Record> next(m_records.size());
            for (std::size_t i = 0; i < e.positions.size(); ++i) {
                if (forward)
                    next[i] = m_records[e.positions[i]];
                else
                    next[e.positions[i]] = m_records[i];
            }
            m_records = std::move(next);
            break;
        }
        case Kind::Replace:
            m_records = forward ? e.replacement : e.records;
            break;
        }
    }

    void removeAt(const std::vector<std::size_t>& positions) {
        std::size_t out = positions.front(), next = 0;
        for (std::size_t i = positions.front(); i < m_records.size(); ++i) {
            if (next < positions.size() && positions[next] == i) {
                ++next;
                continue;
            }
            m_records[out++] = m_records[i];
        }
        m_records.resize(out);
    }

    void restoreAt(const std::vector<std::size_t>& positions, const std::vector<Record>& records) {
        std::vector<Record> merged;
        merged.reserve(m_records.size() + records.size());
        std::size_t from = 0, next = 0;
        while (merged.size() < m_records.size() + records.size()) {
            if (next < positions.size() && positions[next] == merged.size())
                merged.push_back(records[next++]);
            else
                merged.push_back(m_records[from++]);
        }
        m_records = std::move(merged);
    }

    std::vector<Record> m_records;
    std::string m_path;
    bool m_modified = false;
    UndoStack<Edit> m_history{kMaxSteps, kMaxUndoBytes};
};

} // namespace quillon
