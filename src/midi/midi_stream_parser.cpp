// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/midi_stream_parser.h"

namespace quillon {

namespace {
std::size_t dataBytesFor(Byte status) {
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 1;
    case 0xF0:
        return status == 0xF2 ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0;
    default:
        return 2;
    }
}
} // namespace

std::vector<Bytes> MidiStreamParser::feed(ByteView bytes) {
    std::vector<Bytes> out;
    for (const Byte b : bytes) {
        if (b >= 0xF8)
            continue; // real-time bytes may fall anywhere, even inside a SysEx
        if (b == 0xF0) {
            m_inSysex = true;
            m_sysexOverflow = false;
            m_sysex.assign(1, b);
            m_status = 0;
            continue;
        }
        if (b == 0xF7) {
            if (m_inSysex && !m_sysexOverflow) {
                m_sysex.push_back(b);
                out.push_back(std::move(m_sysex));
            }
            m_sysex.clear();
            m_inSysex = false;
            continue;
        }
        if (b & 0x80) {
            m_inSysex = false; // any other status byte ends an unfinished SysEx
            m_sysex.clear();
            m_status = b;
            m_needed = dataBytesFor(b);
            m_current.assign(1, b);
            if (m_needed == 0) {
                out.push_back(m_current);
                m_status = 0;
            }
            continue;
        }
        if (m_inSysex) {
            if (m_sysex.size() >= kMaxSysex)
                m_sysexOverflow = true;
            else
                m_sysex.push_back(b);
            continue;
        }
        if (m_status == 0)
            continue; // a data byte with no status: noise
        if (m_current.empty())
            m_current.assign(1, m_status); // running status
        m_current.push_back(b);
        if (m_current.size() == m_needed + 1) {
            out.push_back(std::move(m_current));
            m_current.clear();
            if (m_status >= 0xF0)
                m_status = 0; // system common messages have no running status
        }
    }
    return out;
}

} // namespace quillon
