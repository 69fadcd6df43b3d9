// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/records.h"

namespace quillon {

// Joins the pieces of incoming SysEx into whole messages. A piece that begins with F0h starts a message;
// pieces that follow are appended until one ends in F7h. Real-time bytes (F8h-FFh) may come in between
// and are left out; any other status byte ends the pending message unfinished, and it is dropped. Whole
// messages of 5 bytes or fewer carry nothing for the program and are ignored, as are bytes that belong to
// no SysEx (short messages, noise).
class SysexAssembler {
public:
    // A stream that grows past this without an F7h is dropped rather than kept without bound.
    static constexpr std::size_t kMaxPending = std::size_t{1} << 20;

    enum class Result {
        Ignored,  // not SysEx, or too short to matter
        Piece,    // kept pending, message not yet complete
        Complete, // message() holds the whole message
        Overflow, // the pending message grew too long and was dropped
    };

    Result feed(ByteView piece);
    const Bytes& message() const { return m_message; }
    Bytes takeMessage() { return std::move(m_message); }
    std::size_t pendingSize() const { return m_pending.size(); }
    void clearPending() { m_pending.clear(); }

private:
    Bytes m_pending;
    Bytes m_message;
};

} // namespace quillon
