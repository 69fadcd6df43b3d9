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
    return std::string(fileKind.substr(0, 5));
}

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
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

FolderSearch::FolderSearch(const fs::path& root, std::string pattern) : m_pattern(std::move(pattern)) {
    open(root);
}

void FolderSearch::open(const fs::path& path) {
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    if (ec || !m_visited.insert(real).second || m_stack.size() >= kMaxDepth) {
        if (ec)
            m_unreadable.push_back(path.string());
        return;
    }
    Folder folder{path, {}, {}, 0};
    fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        m_unreadable.push_back(path.string());
        return;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            m_unreadable.push_back(path.string());
            break;
        }
        std::error_code kind;
        if (it->is_symlink(kind)) {
            // A link to a folder may lead back up the tree; a link to a file is a file like any other.
            if (it->is_regular_file(kind) && matchesPattern(it->path().filename().string(), m_pattern))
                folder.files.push_back(it->path().string());
            continue;
        }
        if (it->is_directory(kind))
            folder.subfolders.push_back(it->path());
        else if (it->is_regular_file(kind) && matchesPattern(it->path().filename().string(), m_pattern))
            folder.files.push_back(it->path().string());
    }
    std::sort(folder.subfolders.rbegin(), folder.subfolders.rend());
    std::sort(folder.files.begin(), folder.files.end());
    m_stack.push_back(std::move(folder));
}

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
    if (full())
        m_stack.clear();
    return false;
}

} // namespace quillon
