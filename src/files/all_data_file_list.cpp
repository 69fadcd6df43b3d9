// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/all_data_file_list.h"

#include <fstream>

#include "files/file_io.h"

namespace quillon {

// Reads the list one path per line; a missing or unreadable file leaves the stream failed, so the
// loop never runs and an empty list comes back.
std::vector<std::string> readAllDataFileList(const std::filesystem::path& dataFolder) {
    std::vector<std::string> list;
    std::ifstream in(dataFolder / kAllDataListFile, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        // Dropping a trailing carriage return reads CRLF and LF files alike, and blank lines are
        // skipped.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            list.push_back(line);
    }
    return list;
}

bool writeAllDataFileList(const std::filesystem::path& dataFolder, const std::vector<std::string>& list) {
    if (list.empty())
        return true;
    std::string text;
    for (const std::string& path : list)
        text += path + "\r\n";
    return writeFileAtomically(dataFolder / kAllDataListFile, Bytes(text.begin(), text.end()));
}

} // namespace quillon
