#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "library/library_file.h"
#include "library/library_settings.h"
#include "library/record_library.h"

namespace quillon {

class Session;

// What the library windows are told. Every call comes on the program's one thread.
class LibrariesObserver {
public:
    virtual ~LibrariesObserver() = default;
    // The program library's entries, path or modified flag changed.
    virtual void programLibraryChanged() {}
    // The list beside it (a bank, or the programs of a file) changed.
    virtual void programBankListChanged() {}
    virtual void programLibraryStatus(const std::string&) {}
    virtual void showMessage(const std::string&) {}
};

// The two lists of the program library window.
enum class LibraryGrid { Library, Bank };

enum class LibrarySaveResult { Saved, NeedsName, Failed };

// The program library: the library itself with its file, undo and modified flag, the list shown beside it
// (a bank of the model or the programs of a file), the range clipboard, Auto Save, the recent library
// files and the file browser's folder. The window shows this and turns each click into one call.
class ProgramLibrarian {
public:
    ProgramLibrarian(Session& session, LibrariesObserver*& observer);

    const RecordLibrary<ProgramRecord>& library() const { return m_library; }
    // "Program Library", or "Program Library - " and the library's file.
    std::string caption() const;

    // The list beside the library: bank 0-3, or 4 for the programs of a file.
    const std::vector<ProgramRecord>& bankList() const { return m_bankList; }
    int bankShown() const { return m_bankShown; }
    // "Programs Bank A:" or "Programs From File:" (the file is bankFile()).
    std::string bankLabel() const;
    const std::string& bankFile() const { return m_bankFile; }
    void showBank(int bank);
    // The programs of a file fill the list beside the library; false (with the message) when the file's
    // length fits no rule, and nothing changes.
    bool insertFile(const std::filesystem::path& path);

    // Replaces the library by a file's programs; the file becomes the library's path and goes to the top of
    // the recent list. A refused file changes nothing; `quiet` keeps its message back.
    bool loadFile(const std::filesystem::path& path, LibrarySource source, bool quiet = false);
    void newLibrary();
    // A bank's 100 programs become an untitled library, so no later Save overwrites the old file with it.
    void loadFromBank(int bank);
    // Appended at the end (the breeding window's best offspring).
    void append(std::vector<ProgramRecord> programs);
    // Writes the library to its path; NeedsName when the path is no program library file (a new library,
    // one loaded from an all-data file). A failure keeps the modified flag and says so.
    LibrarySaveResult save();
    LibrarySaveResult saveAs(const std::string& path);
    bool autoSave() const { return m_autoSave; }
    void setAutoSave(bool on) { m_autoSave = on; }
    // After Paste Add, Delete, Cut or a drop: saves when Auto Save is on.
    LibrarySaveResult saveIfAutomatic();

    // Paste Add: the clipboard (or, when the last copy was of several rows, those rows) inserted before
    // library entry `before`; the number of entries inserted.
    bool canPaste() const;
    std::size_t pasteAdd(std::size_t before);
    // Programs from elsewhere (the Genetics window's offspring, dragged) inserted before entry `before`.
    std::size_t insert(std::vector<ProgramRecord> programs, std::size_t before);
    // Entries of the list beside the library (`positions` in it) inserted before library entry `before`.
    std::size_t addFromBank(const std::vector<std::size_t>& positions, std::size_t before);
    // Copy: the current entry into the program clipboard; the entries at `positions` (the selected rows,
    // in order) into the range clipboard when there are several.
    void copy(LibraryGrid grid, std::size_t current, const std::vector<std::size_t>& positions);
    void remove(const std::vector<std::size_t>& positions);
    bool swap(std::size_t a, std::size_t b);
    void sort();
    // A name typed in place: library entries always; the list beside it only while it shows bank A or B,
    // whose entry in the model is renamed too.
    bool rename(LibraryGrid grid, std::size_t position, const std::string& name);
    bool canRenameIn(LibraryGrid grid) const { return grid == LibraryGrid::Library || m_bankShown < 2; }
    bool undo();
    bool redo();

    // The entry becomes the current program and is sent to the instrument's edit buffer.
    void send(LibraryGrid grid, std::size_t position);
    const ProgramRecord* entry(LibraryGrid grid, std::size_t position) const;

    // The library entries the search text lets through (by name or multisound name), in order.
    std::vector<std::size_t> filter(const std::string& text) const;
    // Entries whose sound is identical to another library entry or to an entry of the list beside it.
    std::vector<bool> findDuplicates() const;
    // Keeps the first entry of each sound, in one step that can be taken back; the number removed.
    std::size_t removeDuplicates();

    RecentList& recent() { return m_recent; }
    const std::string& browserFolder() const { return m_folder; }
    void setBrowserFolder(std::string folder) { m_folder = std::move(folder); }
    // The settings file in the data folder: read when the window first opens, written at shut-down.
    void readSettings();
    bool writeSettings() const;
    bool settingsRead() const { return m_settingsRead; }

private:
    void changed();
    void status(const std::string& text);

    Session& m_session;
    LibrariesObserver*& m_observer;
    RecordLibrary<ProgramRecord> m_library;
    std::vector<ProgramRecord> m_bankList;
    int m_bankShown = 0;
    std::string m_bankFile;
    // The rows of the last multi-row copy, and the clipboard entry that copy left: the rows count only
    // while no later copy (in any window) has replaced it.
    std::vector<ProgramRecord> m_rangeClipboard;
    ProgramRecord m_rangeCopiedWith{};
    bool m_autoSave = false;
    RecentList m_recent;
    std::string m_folder;
    bool m_settingsRead = false;
};

// Every library of the run, kept while their windows are hidden, with the one observer of their windows.
class Libraries {
public:
    explicit Libraries(Session& session);
    void setObserver(LibrariesObserver* observer) { m_observer = observer ? observer : &m_noObserver; }
    ProgramLibrarian& programs() { return m_programs; }
    // Libraries with changes not yet saved (for the prompt at shut-down).
    bool anyModified() const { return m_programs.library().modified(); }

private:
    LibrariesObserver m_noObserver;
    LibrariesObserver* m_observer = &m_noObserver;
    ProgramLibrarian m_programs;
};

} // namespace quillon
