// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "library/duplicates.h"
#include "library/library_file.h"
#include "library/library_search.h"
#include "library/library_settings.h"
#include "library/patch_view.h"
#include "library/record_library.h"

namespace quillon {

// What a library window is told. Every call comes on the program's one thread.
class LibrariesObserver {
public:
    virtual ~LibrariesObserver() = default;
    // The library's entries, path or modified flag changed.
    virtual void libraryChanged() {}
    // The list beside it (a bank, or the entries of a file) changed.
    virtual void bankListChanged() {}
    virtual void libraryStatus(const std::string&) {}
    virtual void showMessage(const std::string&) {}
};

// The two lists of a library window.
enum class LibraryGrid { Library, Bank };

enum class LibrarySaveResult { Saved, NeedsName, Failed };

// What a grid column shows; the window draws each kind its own way.
enum class LibraryColumnKind {
    Number,   // the entry's position, from 0
    Name,     // text that a double click renames
    Text,     // text only
    Send,     // a picture: sends the entry to the instrument
    Write,    // a picture: sends the entry, then the write dialog
    Dump,     // a picture: applies the entry to the instrument's current item
    Audition, // a picture: plays it
};

struct LibraryColumn {
    std::string header;
    int widthTwips = 0;
    LibraryColumnKind kind = LibraryColumnKind::Text;
    bool grey = false; // drawn in the dimmer text colour
};

// One library of the run as its window sees it, whatever the record kind: the library with its file, undo
// and modified flag, the list shown beside it, copy and paste, files, search and duplicates. The texts of
// every cell come from here; the window only shows them and turns each click into one call.
class Librarian {
public:
    virtual ~Librarian() = default;
    void setObserver(LibrariesObserver* observer) { m_observer = observer ? observer : &m_none; }

    // The window's caption, with the library's file once it has one.
    virtual std::string caption() const = 0;
    // The save prompt's caption.
    virtual std::string promptCaption() const { return baseCaption(); }
    virtual std::string baseCaption() const = 0;

    virtual const std::vector<LibraryColumn>& columns(LibraryGrid grid) const = 0;
    virtual std::size_t count(LibraryGrid grid) const = 0;
    // The text of one cell (bytes, one character each); empty for picture columns.
    virtual std::string cellText(LibraryGrid grid, std::size_t position, int column) const = 0;
    // The entry's name as the rename box and the swap status show it.
    virtual std::string nameOf(LibraryGrid grid, std::size_t position) const = 0;

    virtual bool modified() const = 0;
    virtual const std::string& path() const = 0;
    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;

    // The list beside the library: a bank, or the entries of a file (bankShown() == fileBank()).
    int bankShown() const { return m_bankShown; }
    virtual int fileBank() const { return 4; }
    virtual std::string bankLabel() const = 0;
    const std::string& bankFile() const { return m_bankFile; }
    virtual void showBank(int bank) = 0;
    // The entries of a file fill the list beside the library; false (with the message) when the file's
    // length fits no rule, and nothing changes.
    virtual bool insertFile(const std::filesystem::path& path) = 0;

    // Replaces the library by a file's entries; the file becomes the library's path and goes to the top of
    // the recent list. A refused file changes nothing; `quiet` keeps its message back.
    virtual bool loadFile(const std::filesystem::path& path, LibrarySource source, bool quiet = false) = 0;
    virtual void newLibrary() = 0;
    // Writes the library to its path; NeedsName when the path is no file of this kind (a new library, one
    // loaded from another kind of file). A failure keeps the modified flag and says so.
    virtual LibrarySaveResult save() = 0;
    virtual LibrarySaveResult saveAs(const std::string& path) = 0;
    bool autoSave() const { return m_autoSave; }
    void setAutoSave(bool on) { m_autoSave = on; }
    // After Paste Add, Delete, Cut or a drop: saves when Auto Save is on.
    LibrarySaveResult saveIfAutomatic() {
        return m_autoSave && modified() ? save() : LibrarySaveResult::Saved;
    }

    virtual bool canPaste() const = 0;
    // Paste Add before library entry `before`; the number of entries inserted.
    virtual std::size_t pasteAdd(std::size_t before) = 0;
    // Entries of the list beside the library (`positions` in it) inserted before library entry `before`.
    virtual std::size_t addFromBank(const std::vector<std::size_t>& positions, std::size_t before) = 0;
    // Copy: the current entry into the clipboard; the entries at `positions` (the selected rows, in order)
    // into the range clipboard when there are several.
    virtual void copy(LibraryGrid grid, std::size_t current, const std::vector<std::size_t>& positions) = 0;
    virtual void remove(const std::vector<std::size_t>& positions) = 0;
    virtual bool swap(std::size_t a, std::size_t b) = 0;
    virtual void sort() = 0;
    virtual bool rename(LibraryGrid grid, std::size_t position, const std::string& name) = 0;
    virtual bool canRenameIn(LibraryGrid grid) const = 0;
    virtual bool undo() = 0;
    virtual bool redo() = 0;

    // The entry goes to the instrument (its edit buffer, or the current item's part it stands for).
    virtual void send(LibraryGrid grid, std::size_t position) = 0;

    // The library entries the search text lets through, in order.
    virtual std::vector<std::size_t> filter(const std::string& text) const = 0;
    // Entries whose sound is identical to another library entry or to an entry of the list beside it.
    virtual std::vector<bool> findDuplicates() const = 0;
    // Keeps the first entry of each sound, in one step that can be taken back; the number removed.
    virtual std::size_t removeDuplicates() = 0;
    // The library as the patch view lists it.
    virtual std::string patchViewText() const = 0;

    RecentList& recent() { return m_recent; }
    const std::string& browserFolder() const { return m_folder; }
    void setBrowserFolder(std::string folder) { m_folder = std::move(folder); }
    // The settings file in the data folder: read when the window first opens, written at shut-down.
    virtual void readSettings() = 0;
    virtual bool writeSettings() const = 0;
    bool settingsRead() const { return m_settingsRead; }

protected:
    LibrariesObserver& observer() const { return *m_observer; }

    int m_bankShown = 0;
    std::string m_bankFile;
    bool m_autoSave = false;
    RecentList m_recent;
    std::string m_folder;
    bool m_settingsRead = false;

private:
    LibrariesObserver m_none;
    LibrariesObserver* m_observer = &m_none;
};

// What every librarian reports after a save, before the path.
inline constexpr const char* kLibrarySaved = " Saved: ";
inline constexpr const char* kLibrarySaveFailed = "Could not save ";

// The texts a librarian reports, per record kind.
struct LibrarianTexts {
    const char* caption;    // "Program Library"
    const char* noneLoaded; // the message for a file that fits no rule
    const char* saveFailed; // followed by the path
    const char* saved;      // followed by the path
};

// What Remove Duplicates reports: how many entries went, or that none did, with how many of the entries the
// list beside the library also holds (Find Duplicates marks those too, but they are no copies to remove).
std::string duplicatesRemovedText(std::size_t removed, std::size_t alsoBeside);

// Everything a librarian does that is the same for every record kind. A kind says where its banks come
// from, which clipboard it shares, how an entry is sent and how its cells read.
template <typename Record> class RecordLibrarian : public Librarian {
public:
    explicit RecordLibrarian(LibrarianTexts texts) : m_texts(texts) {}

    const RecordLibrary<Record>& library() const { return m_library; }
    const std::vector<Record>& bankList() const { return m_bankList; }
    const std::vector<Record>& list(LibraryGrid grid) const {
        return grid == LibraryGrid::Library ? m_library.records() : m_bankList;
    }
    const Record* entry(LibraryGrid grid, std::size_t position) const {
        const auto& l = list(grid);
        return position < l.size() ? &l[position] : nullptr;
    }

    std::string baseCaption() const override { return m_texts.caption; }
    std::string caption() const override {
        return m_library.path().empty() ? baseCaption() : baseCaption() + " - " + m_library.path();
    }
    std::size_t count(LibraryGrid grid) const override { return list(grid).size(); }
    std::string nameOf(LibraryGrid grid, std::size_t position) const override {
        const Record* r = entry(grid, position);
        constexpr std::size_t n = LibraryRecord<Record>::kNameSize;
        return r ? std::string(r->begin(), r->begin() + n) : std::string();
    }
    bool modified() const override { return m_library.modified(); }
    const std::string& path() const override { return m_library.path(); }
    bool canUndo() const override { return m_library.canUndo(); }
    bool canRedo() const override { return m_library.canRedo(); }

    bool insertFile(const std::filesystem::path& path) override {
        auto read = readForInsert(path);
        if (!read) {
            observer().showMessage(m_texts.noneLoaded);
            return false;
        }
        m_bankList = std::move(*read);
        m_bankShown = fileBank();
        m_bankFile = path.string();
        observer().bankListChanged();
        return true;
    }

    bool loadFile(const std::filesystem::path& path, LibrarySource source, bool quiet = false) override {
        auto read = readLibraryFile<Record>(path, source);
        if (!read) {
            if (!quiet)
                observer().showMessage(m_texts.noneLoaded);
            return false;
        }
        m_library.reset(std::move(read.records), path.string());
        m_recent.add(path.string());
        changed();
        return true;
    }
    // Replaces the library by entries read elsewhere, from the file at `path` (a drop, the command line).
    void loadRecords(std::vector<Record> records, const std::string& path) {
        m_library.reset(std::move(records), path);
        m_recent.add(path);
        changed();
    }

    void newLibrary() override {
        m_library.reset({}, {});
        changed();
    }

    // Appended at the end (the breeding window's best offspring).
    void append(std::vector<Record> records) {
        m_library.insert(m_library.size(), std::move(records));
        changed();
    }

    // Records from elsewhere (the Genetics window's offspring, dragged) inserted before entry `before`.
    std::size_t insert(std::vector<Record> records, std::size_t before) {
        const std::size_t n = records.size();
        m_library.insert(before, std::move(records));
        changed();
        return n;
    }

    LibrarySaveResult save() override {
        if (!hasLibraryExtension(m_library.path(), LibraryRecord<Record>::kExtension))
            return LibrarySaveResult::NeedsName;
        return saveAs(m_library.path());
    }

    LibrarySaveResult saveAs(const std::string& path) override {
        if (!writeLibraryFile(path, m_library.records())) {
            observer().showMessage(m_texts.saveFailed + path);
            return LibrarySaveResult::Failed;
        }
        m_library.setPath(path);
        m_library.setModified(false);
        m_recent.add(path);
        changed();
        status(m_texts.saved + path);
        return LibrarySaveResult::Saved;
    }

    bool canPaste() const override { return clipboard().has_value(); }

    std::size_t pasteAdd(std::size_t before) override {
        const auto clip = clipboard();
        if (!clip)
            return 0;
        std::vector<Record> records{*clip};
        if (m_rangeClipboard.size() >= 2 && *clip == m_rangeCopiedWith)
            records = m_rangeClipboard;
        const std::size_t n = records.size();
        m_library.insert(before, std::move(records));
        changed();
        return n;
    }

    std::size_t addFromBank(const std::vector<std::size_t>& positions, std::size_t before) override {
        std::vector<Record> records;
        for (std::size_t p : positions)
            if (p < m_bankList.size())
                records.push_back(m_bankList[p]);
        const std::size_t n = records.size();
        m_library.insert(before, std::move(records));
        changed();
        return n;
    }

    void copy(LibraryGrid grid, std::size_t current, const std::vector<std::size_t>& positions) override {
        const Record* r = entry(grid, current);
        if (!r)
            return;
        setClipboard(*r);
        m_rangeClipboard.clear();
        if (positions.size() < 2)
            return;
        for (std::size_t p : positions)
            if (const Record* e = entry(grid, p))
                m_rangeClipboard.push_back(*e);
        m_rangeCopiedWith = *r;
    }

    void remove(const std::vector<std::size_t>& positions) override {
        m_library.remove(positions);
        changed();
    }

    bool swap(std::size_t a, std::size_t b) override {
        if (!m_library.swap(a, b))
            return false;
        changed();
        return true;
    }

    void sort() override {
        m_library.sortByName();
        changed();
    }

    bool rename(LibraryGrid grid, std::size_t position, const std::string& name) override {
        if (grid == LibraryGrid::Library) {
            if (!m_library.rename(position, name))
                return false;
            changed();
            return true;
        }
        if (!canRenameIn(grid) || position >= m_bankList.size())
            return false;
        renameRecord(m_bankList[position], name);
        renamedInBank(position, m_bankList[position]);
        observer().bankListChanged();
        return true;
    }
    bool canRenameIn(LibraryGrid grid) const override {
        return grid == LibraryGrid::Library || (LibraryRecord<Record>::kNameSize > 0 && m_bankShown < 2);
    }

    bool undo() override {
        if (!m_library.undo())
            return false;
        changed();
        return true;
    }
    bool redo() override {
        if (!m_library.redo())
            return false;
        changed();
        return true;
    }

    void send(LibraryGrid grid, std::size_t position) override {
        if (const Record* r = entry(grid, position))
            sendRecord(Record(*r));
    }

    std::vector<std::size_t> filter(const std::string& text) const override {
        return filterByName<Record>(m_library.records(), text);
    }

    std::vector<bool> findDuplicates() const override {
        const auto& records = m_library.records();
        std::vector<bool> marks = soundsAlsoIn<Record>(records, m_bankList);
        for (const auto& group : duplicateGroups<Record>(records))
            for (std::size_t p : group)
                marks[p] = true;
        return marks;
    }

    std::size_t removeDuplicates() override {
        const auto later = laterDuplicates(duplicateGroups<Record>(m_library.records()));
        if (later.empty()) {
            const auto beside = soundsAlsoIn<Record>(m_library.records(), m_bankList);
            status(duplicatesRemovedText(
                0, static_cast<std::size_t>(std::count(beside.begin(), beside.end(), true))));
            return 0;
        }
        m_library.remove(later);
        changed();
        status(duplicatesRemovedText(later.size(), 0));
        return later.size();
    }

    std::string patchViewText() const override {
        return quillon::patchViewText(caption(), patchViewEntries(m_library.records()));
    }

protected:
    // The clipboard this kind shares with the other windows.
    virtual std::optional<Record> clipboard() const = 0;
    virtual void setClipboard(const Record& record) = 0;
    virtual void sendRecord(const Record& record) = 0;
    // An entry of the list beside the library got a new name: the bank it shows follows.
    virtual void renamedInBank(std::size_t, const Record&) {}
    // The entries of a file for the list beside the library; nothing when the file fits no rule.
    virtual std::optional<std::vector<Record>> readForInsert(const std::filesystem::path& path) const {
        auto read = readLibraryFile<Record>(path, LibrarySource::Insert);
        if (!read)
            return std::nullopt;
        return std::move(read.records);
    }

    void changed() { observer().libraryChanged(); }
    void status(const std::string& text) { observer().libraryStatus(text); }
    void setBankList(std::vector<Record> records, int bank) {
        m_bankList = std::move(records);
        m_bankShown = bank;
        m_bankFile.clear();
        observer().bankListChanged();
    }

    LibrarianTexts m_texts;
    RecordLibrary<Record> m_library;
    std::vector<Record> m_bankList;
    // The rows of the last multi-row copy, and the clipboard entry that copy left: the rows count only
    // while no later copy (in any window) has replaced it.
    std::vector<Record> m_rangeClipboard;
    Record m_rangeCopiedWith{};
};

} // namespace quillon
