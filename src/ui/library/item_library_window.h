// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <array>
#include <cstring>
#include <functional>

#include "ui/library/library_file_browser.h"
#include "ui/library/library_window.h"

namespace quillon {

class FileListWindow;

// What the program and combination library windows add to every library window: the bank buttons A-D and
// the "File" button beside the list, "W" (send, then the write dialog), the file list, and Load From Bank
// with the breeding window's best offspring.
class ItemLibraryWindow : public LibraryWindow {
    Q_OBJECT
public:
    struct Kind {
        const char* fileTip;        // the "File" button's tooltip
        const char* fileListAction; // the object name of "01W File List"
        QStringList searchKinds;    // the file search's choices
        // A bank's entries become an untitled library; the best offspring appended (their number).
        std::function<void(int bank)> loadFromBank;
        std::function<void()> appendTopOffspring;
        std::function<bool()> hasTopOffspring;
        // Whole records dragged from the Genetics window: their drag type, and their bytes inserted before a
        // library entry.
        const char* recordMimeType;
        std::function<void(const QByteArray& records, std::size_t before)> insertRecords;
        int compareKind; // the compare window's kind: 0 programs, 1 combinations
    };

    ItemLibraryWindow(SessionEvents& events, Librarian& librarian, const LibraryWindowSetup& setup, Kind kind,
                      QWidget* parent = nullptr);

    QPushButton* bankButton(int bank) { return m_bankButtons[static_cast<std::size_t>(bank)]; }
    // The recent libraries, made on first use.
    FileListWindow* fileList();
    // The write dialog, after "W"; tests put their own here.
    std::function<void()> openWriteDialog;
    // The file browser beside the library ("&Show Files").
    LibraryFileBrowser* fileBrowser() { return m_browser; }
    void showFolder(const QString& folder);
    // A click on a file of the browser: the save prompt, then that file becomes the library.
    void loadBrowserFile(const QString& path);
    // The library's current entry against the current entry of the bank beside it (or the edit buffer).
    void compare();

signals:
    // "Compare...": the kind, two sources of the compare window ("Library", "Bank A", "Edit Buffer") and an
    // entry of each.
    void compareRequested(int kind, const QString& first, int firstEntry, const QString& second,
                          int secondEntry);

protected:
    void cellClicked(LibraryGrid grid, std::size_t position, LibraryColumnKind kind) override;
    void addLoadCommands(QMenu* file) override;
    void browserFolderChanged(const QString& folder) override;

private:
    Kind m_kind;
    std::array<QPushButton*, 4> m_bankButtons{};
    FileListWindow* m_fileList = nullptr;
    LibraryFileBrowser* m_browser = nullptr;
};

// Inserts the whole records of a drag (any run of them, a broken tail ignored) into `librarian`'s library.
template <typename Record>
std::function<void(const QByteArray&, std::size_t)> recordInserter(RecordLibrarian<Record>& librarian) {
    return [&librarian](const QByteArray& bytes, std::size_t before) {
        std::vector<Record> records(static_cast<std::size_t>(bytes.size()) / sizeof(Record));
        for (std::size_t i = 0; i < records.size(); ++i)
            std::memcpy(records[i].data(), bytes.constData() + i * sizeof(Record), sizeof(Record));
        if (!records.empty())
            librarian.insert(std::move(records), before);
    };
}

} // namespace quillon
