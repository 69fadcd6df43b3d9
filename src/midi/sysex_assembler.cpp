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
    if (m_pending.size() + piece.size() > kMaxPending) {
        m_pending.clear();
        return Result::Overflow;
    }
    m_pending.insert(m_pending.end(), piece.begin(), piece.end());
    if (piece.back() != kSysexEnd)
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
