// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/dump_format.h"

namespace quillon {

// The exact size is required, with the 01W header, the function code at index 4 and F7 as the last
// byte.
bool is01WMessage(ByteView message, Byte function, std::size_t size) {
    return message.size() == size && has01WHeader(message) && message[kFunctionIndex] == function &&
           message.back() == kSysexEnd;
}

} // namespace quillon
