// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/library_settings.h"

#include <algorithm>

#include "files/file_io.h"

namespace quillon {

namespace {

// No settings file comes near this; a larger one is not ours.
constexpr std::uintmax_t kMaxSettingsSize = 1 << 20;

// Lines are split at LF, and a CR is dropped wherever it stands. A last line without LF is kept
// only when it is not empty. So "a\r\nb" gives ["a", "b"], "a\n" gives ["a"], and an empty file
// gives no lines.
std::optional<std::vector<std::string>> readLines(const std::filesystem::path& path) {
    const auto bytes = readWholeFile(path, kMaxSettingsSize);
    if (!bytes)
        return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    for (const Byte b : *bytes) {
        if (b == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (b != '\r') {
            line.push_back(static_cast<char>(b));
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Every line, the last one included, ends in CR LF, so readLines reads the same lines back.
bool writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    Bytes bytes;
    for (const std::string& line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    return writeFileAtomically(path, bytes);
}

// Empty lines are removed before trimming, so the kMaxEntries kept are the first non-empty ones,
// which are the most recent.
std::vector<std::string> nonEmpty(std::vector<std::string> lines) {
    lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
    if (lines.size() > RecentList::kMaxEntries)
        lines.resize(RecentList::kMaxEntries);
    return lines;
}

} // namespace

// When the list is over capacity, the oldest entry drops off the end.
void RecentList::add(const std::string& path) {
    if (path.empty() || std::find(m_paths.begin(), m_paths.end(), path) != m_paths.end())
        return;
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > m_capacity)
        m_paths.resize(m_capacity);
}

void RecentList::remove(const std::string& path) {
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
}

// The paths are added from last to first, so the first one ends at the top. A duplicate keeps its
// later place: [a, b, a] gives [b, a]. Past capacity, the first distinct paths are kept.
void RecentList::assign(std::vector<std::string> paths) {
    m_paths.clear();
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        add(*it);
}

std::optional<LibrarySettings> readLibrarySettings(const std::filesystem::path& path) {
    auto lines = readLines(path);
    if (!lines)
        return std::nullopt;
    LibrarySettings s;
    // An empty file still gives settings, with an empty folder and no recent files. The first line
    // is always the folder, even when it is empty.
    if (!lines->empty()) {
        s.folder = lines->front();
        s.recent = nonEmpty({lines->begin() + 1, lines->end()});
    }
    return s;
}

bool writeLibrarySettings(const std::filesystem::path& path, const LibrarySettings& settings) {
    // The folder line is written even when it is empty, so the first recent file never moves up
    // into the folder's place.
    std::vector<std::string> lines{settings.folder};
    const auto recent = nonEmpty(settings.recent);
    lines.insert(lines.end(), recent.begin(), recent.end());
    return writeLines(path, lines);
}

std::vector<std::string> readRecentFile(const std::filesystem::path& path) {
    return nonEmpty(readLines(path).value_or(std::vector<std::string>{}));
}

bool writeRecentFile(const std::filesystem::path& path, const std::vector<std::string>& paths) {
    return writeLines(path, nonEmpty(paths));
}

} // namespace quillon
