#include "model/dump_format.h"

namespace quillon {

bool is01WMessage(ByteView message, Byte function, std::size_t size) {
    return message.size() == size && message[0] == kSysexStart && message[1] == kKorgId &&
           (message[2] & 0xF0) == 0x30 && message[3] == k01WModel && message[kFunctionIndex] == function &&
           message.back() == kSysexEnd;
}

} // namespace quillon
