// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "model/records.h"

namespace quillon {

enum class MidiDirection { In, Out };

// Sees every message that passes the program's ports, on the program's thread: what an input delivered,
// before it is handled, and what an output took. A piece of a long SysEx passes as the piece it is.
class MidiTap {
public:
    virtual ~MidiTap() = default;
    virtual void passed(MidiDirection direction, const std::string& port, ByteView message) = 0;
};

} // namespace quillon
