// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/folder_search.h"

#include <algorithm>
#include <system_error>

#include "library/library_records.h"

namespace quillon {

namespace fs = std::filesystem;

namespace {
// Deeper than any real folder tree; a tree this deep is a loop the visited set could not see.
constexpr std::size_t kMaxDepth = 256;
} // namespace

std::string searchPattern(std::string_view fileKind) {
    // The pattern is at most the first five characters of the kind.
    return std::string(fileKind.substr(0, 5));
}

// A '?' in the pattern matches any one character, and other characters are compared with case
// folded. Here is a trace of "a*c" against "abbc". The 'a' matches. The star is remembered at mark
// 1. 'c' fails against both 'b's, and each failure moves the mark one character on. Then 'c'
// matches the last character, so the name matches.
bool matchesPattern(std::string_view name, std::string_view pattern) {
    // Classic wildcard matching with one remembered star.
    std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || foldCase(static_cast<Byte>(pattern[p])) ==
                                                            foldCase(static_cast<Byte>(name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match nothing, so "a*" matches "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool readFolder(const fs::path& folder, std::vector<FolderEntry>& entries) {
    // No skip_permission_denied: with it a folder that may not be listed looks empty, and the search could
    // not say that it skipped it.
    std::error_code ec;
    // Entries are appended to `entries`. Whatever was read before an error stays there, and the
    // result is false.
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code kind;
        FolderEntry entry{it->path(), FolderEntry::Kind::Other};
        // A link is listed as a file only when its target is a regular file. A link to a folder is
        // never listed as a folder, so it is never followed.
        if (it->is_symlink(kind)) {
            if (it->is_regular_file(kind))
                entry.kind = FolderEntry::Kind::File;
        } else if (it->is_directory(kind)) {
            entry.kind = FolderEntry::Kind::Folder;
        } else if (it->is_regular_file(kind)) {
            entry.kind = FolderEntry::Kind::File;
        }
        entries.push_back(std::move(entry));
    }
    return !ec;
}

FolderSearch::FolderSearch(const fs::path& root, std::string pattern, FolderReader reader)
    : m_pattern(std::move(pattern)), m_read(std::move(reader)) {
    open(root);
}

void FolderSearch::open(const fs::path& path) {
    std::error_code ec;
    // Canonical paths make the same folder, reached by two routes, open only once. A path that
    // cannot be resolved is reported as unreadable. A repeat visit or a stack at the depth limit
    // is skipped silently.
    const fs::path real = fs::canonical(path, ec);
    if (ec || !m_visited.insert(real).second || m_stack.size() >= kMaxDepth) {
        if (ec)
            m_unreadable.push_back(path.string());
        return;
    }
    // What was read before an error is still searched.
    std::vector<FolderEntry> entries;
    if (!m_read(path, entries))
        m_unreadable.push_back(path.string());
    Folder folder{path, {}, {}, 0};
    for (const FolderEntry& entry : entries) {
        if (entry.kind == FolderEntry::Kind::Folder)
            folder.subfolders.push_back(entry.path);
        else if (entry.kind == FolderEntry::Kind::File &&
                 matchesPattern(entry.path.filename().string(), m_pattern))
            folder.files.push_back(entry.path.string());
    }
    // Subfolders are sorted into descending order, and step takes them from index 0. So subfolders
    // are visited from the last name to the first.
    std::sort(folder.subfolders.rbegin(), folder.subfolders.rend());
    std::sort(folder.files.begin(), folder.files.end());
    m_stack.push_back(std::move(folder));
}

// Each call opens at most one subfolder and then returns true. A folder's own files are collected
// only after all its subfolders are finished, so deeper matches come first. The result is false
// when the search is over.
bool FolderSearch::step() {
    while (!m_stack.empty() && !full()) {
        Folder& top = m_stack.back();
        if (top.next < top.subfolders.size()) {
            open(top.subfolders[top.next++]);
            return true;
        }
        for (const std::string& file : top.files) {
            if (full())
                break;
            m_found.push_back(file);
        }
        m_stack.pop_back();
    }
    // Clearing the stack makes later calls return false at once.
    if (full())
        m_stack.clear();
    return false;
}

} // namespace quillon
