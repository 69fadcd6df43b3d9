// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/file_name_proposal.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

namespace quillon {

std::string proposedFileName(const std::string& name) {
    std::string file = name;
    // Trailing blanks and dots vanish from a name on Windows, and trailing blanks are only padding.
    while (!file.empty() && (file.back() == ' ' || file.back() == '.'))
        file.pop_back();
    if (file.find_first_not_of(' ') == std::string::npos)
        return {};
    for (char& c : file) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            c = '_';
    }
    // ".hidden" would hide the file and ".." would name a folder.
    for (std::size_t i = 0; i < file.size() && file[i] == '.'; ++i)
        file[i] = '_';
    std::string upper;
    for (char c : file.substr(0, file.find('.')))
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    while (!upper.empty() && upper.back() == ' ')
        upper.pop_back();
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
    bool device =
        std::any_of(std::begin(kDevices), std::end(kDevices), [&](const char* d) { return upper == d; });
    if (upper.size() == 4 && (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) && upper[3] >= '1' &&
        upper[3] <= '9')
        device = true;
    if (device)
        file.insert(0, "_");
    return file;
}

} // namespace quillon
