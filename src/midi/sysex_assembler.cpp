// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/sysex_assembler.h"

#include "model/dump_format.h"

namespace quillon {

SysexAssembler::Result SysexAssembler::feed(ByteView piece) {
    if (piece.empty())
        return Result::Ignored;
    if (piece.front() == kSysexStart)
        m_pending.clear(); // a new message begins; what was pending can never be completed
    else if (m_pending.empty())
        return Result::Ignored; // no SysEx under way: a short message or noise
    std::size_t taken = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const Byte b = piece[i];
        if (b >= 0xF8)
            continue; // real-time messages may come between the bytes of a SysEx; they are not part of it
        if ((b & 0x80) != 0 && b != kSysexEnd && !(b == kSysexStart && i == 0)) {
            // Any other status byte ends the message unfinished (a note played in the middle of a dump):
            // it is dropped, and a new F0h starts the next one.
            m_pending.clear();
            if (b != kSysexStart)
                return Result::Ignored;
            return feed(piece.subspan(i));
        }
        if (m_pending.size() >= kMaxPending) {
            m_pending.clear();
            return Result::Overflow;
        }
        m_pending.push_back(b);
        ++taken;
        if (b == kSysexEnd)
            break; // anything after the end belongs to no message
    }
    if (taken == 0)
        return Result::Ignored;
    if (m_pending.back() != kSysexEnd)
        return Result::Piece;
    m_message = std::move(m_pending);
    m_pending.clear();
    if (m_message.size() <= 5) {
        m_message.clear();
        return Result::Ignored;
    }
    return Result::Complete;
}

} // namespace quillon
