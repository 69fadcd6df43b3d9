// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/midi_log.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "model/dump_format.h"

namespace quillon {

namespace {

// An estimate of an entry's memory. add() adds it and eviction subtracts the same sum, so m_bytes
// stays the total over m_entries.
std::size_t entryCost(const MidiLogEntry& e) {
    return sizeof(MidiLogEntry) + e.bytes.size() + e.text.size();
}

} // namespace

// SysEx sent in pieces is joined per direction and port into one entry; every other message
// becomes an entry at once.
void MidiLog::passed(MidiDirection direction, const std::string& portName, ByteView message) {
    if (message.empty())
        return;
    // A pieced SysEx keeps the time of its first piece.
    const auto now = std::chrono::system_clock::now();
    const std::uint16_t port = portIndex(portName);
    auto pending = std::find_if(m_pending.begin(), m_pending.end(),
                                [&](const Pending& p) { return p.direction == direction && p.port == port; });
    if (message[0] == kSysexStart) {
        // A new message ends one that never finished: it is kept as the unfinished piece it is.
        if (pending != m_pending.end()) {
            finish(*pending);
            m_pending.erase(pending);
        }
        if (message.back() == kSysexEnd) {
            add(direction, port, now, message, message.size());
            return;
        }
        // A first piece already over the bound keeps only its length, no bytes.
        const bool keep = message.size() <= kMaxMessageBytes;
        m_pending.push_back(
            {direction, port, now, keep ? Bytes(message.begin(), message.end()) : Bytes(), message.size()});
        return;
    }
    // Only data-byte pieces continue a pending SysEx. A status byte on the same port is logged on
    // its own and leaves the pending message open.
    if (pending != m_pending.end() && message[0] < 0x80) {
        pending->length += message.size();
        // Past the bound the bytes go; the length still counts, so the entry says how long it was.
        if (pending->length <= kMaxMessageBytes)
            pending->bytes.insert(pending->bytes.end(), message.begin(), message.end());
        else
            Bytes().swap(pending->bytes);
        if (message.back() == kSysexEnd) {
            finish(*pending);
            m_pending.erase(pending);
        }
        return;
    }
    // Short messages, and data bytes with no SysEx pending on that port.
    add(direction, port, now, message, message.size());
}

// Past the bound it passes no bytes, so add() marks it too long. An unfinished piece within the
// bound is described from the bytes it has.
void MidiLog::finish(Pending& p) {
    add(p.direction, p.port, p.time, p.length <= kMaxMessageBytes ? ByteView(p.bytes) : ByteView(), p.length);
}

void MidiLog::add(MidiDirection direction, std::uint16_t port, std::chrono::system_clock::time_point time,
                  ByteView message, std::size_t length) {
    MidiLogEntry e;
    e.sequence = m_next++;
    e.time = time;
    e.direction = direction;
    e.port = port;
    e.length = length;
    // An entry is described only when its whole message is at hand; bytes dropped past the bound
    // leave message.size() short of length.
    if (length <= kMaxMessageBytes && message.size() == length) {
        e.kind = messageKind(message);
        e.bytes.assign(message.begin(), message.end());
        e.text = m_describer.describe(message);
    } else {
        e.kind = MessageKind::Sysex;
        e.text = "SysEx, " + std::to_string(length) + " bytes, too long to keep";
    }
    m_bytes += entryCost(e);
    m_entries.push_back(std::move(e));
    // The oldest entries go until both bounds hold; a single entry costing more than kMaxBytes
    // removes even itself.
    while (!m_entries.empty() && (m_entries.size() > kMaxEntries || m_bytes > kMaxBytes)) {
        m_bytes -= entryCost(m_entries.front());
        m_entries.pop_front();
    }
}

// Sequences in m_entries are consecutive, since add() numbers each one from m_next and eviction
// takes only from the front. Example: front 500, sequence 503 gives index 3.
const MidiLogEntry* MidiLog::find(std::uint64_t sequence) const {
    if (m_entries.empty() || sequence < m_entries.front().sequence)
        return nullptr;
    const std::uint64_t offset = sequence - m_entries.front().sequence;
    return offset < m_entries.size() ? &m_entries[static_cast<std::size_t>(offset)] : nullptr;
}

const std::string& MidiLog::portName(std::uint16_t port) const {
    static const std::string none;
    return port < m_ports.size() ? m_ports[port] : none;
}

// m_next and the port names stay, so sequence numbers keep rising after a clear.
void MidiLog::clear() {
    m_entries.clear();
    m_pending.clear();
    m_bytes = 0;
}

// Indexes follow the order names were first seen. Once 65535 names are stored, every new name
// shares index 0xFFFE and shows that stored name.
std::uint16_t MidiLog::portIndex(const std::string& name) {
    for (std::size_t i = 0; i < m_ports.size(); ++i)
        if (m_ports[i] == name)
            return static_cast<std::uint16_t>(i);
    // The program has a handful of ports; should names keep coming, the last index is shared.
    if (m_ports.size() >= 0xFFFF)
        return 0xFFFE;
    m_ports.push_back(name);
    return static_cast<std::uint16_t>(m_ports.size() - 1);
}

// Local time as HH:MM:SS.mmm, the milliseconds taken from the epoch count modulo 1000.
std::string timeOfDay(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(ms));
    return text;
}

// Fields are tab-separated: time, direction, port, description.
std::string logLine(const MidiLog& log, const MidiLogEntry& e) {
    return timeOfDay(e.time) + "\t" + (e.direction == MidiDirection::In ? "In" : "Out") + "\t" +
           log.portName(e.port) + "\t" + e.text;
}

bool MonitorFilter::shows(MessageKind kind) const {
    switch (kind) {
    case MessageKind::Sysex:
        return sysex;
    case MessageKind::Note:
        return notes;
    case MessageKind::Controller:
        return controllers;
    default:
        // MessageKind::Other, and any value outside the listed kinds, follows `other`.
        return other;
    }
}

// Joins the kept bytes in the given order. Evicted entries, and entries too long to keep, add
// nothing.
Bytes rawBytesOf(const MidiLog& log, const std::vector<std::uint64_t>& sequences) {
    Bytes bytes;
    for (const std::uint64_t s : sequences)
        if (const MidiLogEntry* e = log.find(s))
            bytes.insert(bytes.end(), e->bytes.begin(), e->bytes.end());
    return bytes;
}

// One line per entry still held, in the given order.
std::string linesOf(const MidiLog& log, const std::vector<std::uint64_t>& sequences) {
    std::string text;
    for (const std::uint64_t s : sequences)
        if (const MidiLogEntry* e = log.find(s))
            text += logLine(log, *e) + "\n";
    return text;
}

} // namespace quillon
