// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "model/records.h"

namespace quillon {

// Cuts a raw MIDI byte stream, delivered in chunks of any size, into whole messages: SysEx from F0h to
// F7h, channel messages (with running status) and system common messages. Real-time bytes are skipped
// wherever they fall; a SysEx that grows past 1 MiB is dropped.
class MidiStreamParser {
public:
    std::vector<Bytes> feed(ByteView bytes);

private:
    static constexpr std::size_t kMaxSysex = std::size_t{1} << 20;
    Bytes m_sysex;
    bool m_inSysex = false;
    bool m_sysexOverflow = false;
    Byte m_status = 0;
    std::size_t m_needed = 0;
    Bytes m_current;
};

} // namespace quillon
