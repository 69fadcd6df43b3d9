// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/rtmidi/alsa_send_splitter.h"

#include "model/dump_format.h"

namespace quillon {

namespace {
bool isStatus(Byte b) {
    return (b & 0x80) != 0;
}
// Clock, start, stop and the like: they may come between the bytes of a SysEx on the wire.
bool isRealtime(Byte b) {
    return b >= 0xF8;
}
} // namespace

std::vector<Bytes> AlsaSendSplitter::split(ByteView bytes) {
    std::vector<Bytes> pieces;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const Byte b = bytes[at];
        if (m_open && (!isStatus(b) || b == kSysexEnd)) {
            at = takeSysex(bytes, at, pieces);
        } else if (isRealtime(b)) {
            pieces.push_back(Bytes{b});
            ++at;
        } else if (!isStatus(b) || b == kSysexEnd) {
            // Data with no message to belong to: the encoder would turn it into running-status notes.
            ++at;
        } else {
            closeOpenSysex(pieces);
            if (b == kSysexStart) {
                m_open = true;
                at = takeSysex(bytes, at, pieces);
            } else {
                std::size_t end = at + 1;
                while (end < bytes.size() && !isStatus(bytes[end]))
                    ++end;
                pieces.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(end));
                at = end;
            }
        }
    }
    return pieces;
}

std::size_t AlsaSendSplitter::takeSysex(ByteView bytes, std::size_t at, std::vector<Bytes>& pieces) {
    for (; at < bytes.size(); ++at) {
        const Byte b = bytes[at];
        if (isStatus(b) && b != kSysexEnd && !(b == kSysexStart && m_held.empty() && !m_begun))
            return at; // another message interrupts this one
        m_held.push_back(b);
        if (b == kSysexEnd || m_held.size() == kEventBytes) {
            pieces.push_back(std::move(m_held));
            m_held.clear();
            m_begun = true;
            if (b == kSysexEnd) {
                m_open = false;
                m_begun = false;
                return at + 1;
            }
        }
    }
    return at;
}

void AlsaSendSplitter::closeOpenSysex(std::vector<Bytes>& pieces) {
    if (!m_open)
        return;
    // A message that was cut off (a cancelled transfer) is ended with F7h, so that neither the encoder nor
    // the instrument keeps waiting for its rest. One that never left at all is simply dropped.
    if (m_begun) {
        m_held.push_back(kSysexEnd);
        pieces.push_back(std::move(m_held));
    }
    m_held.clear();
    m_open = false;
    m_begun = false;
}

} // namespace quillon
