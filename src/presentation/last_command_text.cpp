// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/last_command_text.h"

#include <cstdio>

namespace quillon {

std::string lastCommandText(ByteView message) {
    std::string text;
    char hex[4];
    for (std::size_t i = 0; i < message.size(); ++i) {
        // %X writes upper-case hex with no leading zero, so 0x05 shows as "5". Commas go only
        // between bytes, and an empty message gives empty text.
        std::snprintf(hex, sizeof hex, "%X", message[i]);
        text += (i ? "," : "") + std::string(hex);
    }
    return text;
}

} // namespace quillon
