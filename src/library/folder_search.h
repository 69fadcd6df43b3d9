// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// The file pattern of a file kind of the search window: its first five characters ("*.1pl Program Library "
// gives
// "*.1pl").
std::string searchPattern(std::string_view fileKind);
// True when a file name matches a pattern of "*" (any run) and "?" (any one character), letters in any case.
bool matchesPattern(std::string_view name, std::string_view pattern);

// One entry of a folder as the search sees it. A link to a file is a file; a link to a folder is neither,
// as it may lead back up the tree.
struct FolderEntry {
    enum class Kind { File, Folder, Other };
    std::filesystem::path path;
    Kind kind = Kind::Other;
};

// Reads the entries of one folder into `entries`; false when the folder cannot be read (no permission to
// list it, gone, not a folder), with whatever was read before the error left in `entries`.
using FolderReader =
    std::function<bool(const std::filesystem::path& folder, std::vector<FolderEntry>& entries)>;
// The reader of the file system.
bool readFolder(const std::filesystem::path& folder, std::vector<FolderEntry>& entries);

// The search of a folder tree for files of one pattern, one folder per step, so that the window showing it
// stays responsive and can stop it between two steps. Folders are searched depth first, the subfolders of
// each folder from the last to the first, and each folder's own files are listed after those of its
// subfolders. Symbolic links to folders are not followed and no folder is searched twice, so a loop of
// links ends; a folder that cannot be read is skipped and remembered.
class FolderSearch {
public:
    // A list that long is more than anyone reads; the search stops there.
    static constexpr std::size_t kMaxFound = 100000;

    FolderSearch(const std::filesystem::path& root, std::string pattern, FolderReader reader = readFolder);

    // Searches the next folder; false once the search is over (done, cancelled or the list full).
    bool step();
    void cancel() { m_stack.clear(); }
    bool running() const { return !m_stack.empty(); }
    bool full() const { return m_found.size() >= kMaxFound; }

    const std::vector<std::string>& found() const { return m_found; }
    const std::vector<std::string>& unreadable() const { return m_unreadable; }

private:
    struct Folder {
        std::filesystem::path path;
        std::vector<std::filesystem::path> subfolders; // in the order they are searched
        std::vector<std::string> files;
        std::size_t next = 0;
    };
    void open(const std::filesystem::path& path);

    std::string m_pattern;
    FolderReader m_read;
    std::vector<Folder> m_stack;
    std::set<std::filesystem::path> m_visited;
    std::vector<std::string> m_found;
    std::vector<std::string> m_unreadable;
};

} // namespace quillon
