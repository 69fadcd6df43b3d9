// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

// The recently used files of one kind ("PRG", "CMB", "FX", "ALL"), most recent first.
class RecentList {
public:
    // Enough for the file list window; older entries drop off the end.
    static constexpr std::size_t kMaxEntries = 30;

    // `capacity`: how many entries it keeps (the all-data file list keeps every one).
    explicit RecentList(std::size_t capacity = kMaxEntries) : m_capacity(capacity) {}

    const std::vector<std::string>& paths() const { return m_paths; }
    // At the top, unless that exact text is listed already (it then keeps its place).
    void add(const std::string& path);
    void remove(const std::string& path);
    void assign(std::vector<std::string> paths);

private:
    std::size_t m_capacity;
    std::vector<std::string> m_paths;
};

// The settings file of the program and combination libraries ("pr_lib.ini", "cb_lib.ini"): line 1 the
// folder last shown in the file browser, each further line a recent library file. A file of one line (as
// older versions wrote) is the folder alone; the folder line is never taken for a recent file.
struct LibrarySettings {
    std::string folder;
    std::vector<std::string> recent;
};

// Nothing when the file is missing or unreadable.
std::optional<LibrarySettings> readLibrarySettings(const std::filesystem::path& path);
// Lines end in CR LF; the file is replaced atomically.
bool writeLibrarySettings(const std::filesystem::path& path, const LibrarySettings& settings);

// The effect library's "fx_lib.ini" and the drum sound library's "drlib.ini": recent files only.
std::vector<std::string> readRecentFile(const std::filesystem::path& path);
bool writeRecentFile(const std::filesystem::path& path, const std::vector<std::string>& paths);

inline constexpr const char* kProgramLibrarySettingsFile = "pr_lib.ini";
inline constexpr const char* kCombiLibrarySettingsFile = "cb_lib.ini";
inline constexpr const char* kEffectLibraryRecentFile = "fx_lib.ini";
inline constexpr const char* kDrumLibraryRecentFile = "drlib.ini";

} // namespace quillon
