// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillon {

// The all-data file list, one path per line in "all_lib.ini".
inline constexpr const char* kAllDataListFile = "all_lib.ini";
std::vector<std::string> readAllDataFileList(const std::filesystem::path& dataFolder);
// Written only when the list holds entries; an empty list leaves the file as it was.
bool writeAllDataFileList(const std::filesystem::path& dataFolder, const std::vector<std::string>& list);

} // namespace quillon
