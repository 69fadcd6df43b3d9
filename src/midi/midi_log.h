// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "midi/message_description.h"
#include "midi/midi_tap.h"

namespace quillon {

struct MidiLogEntry {
    std::uint64_t sequence = 0;
    std::chrono::system_clock::time_point time;
    MidiDirection direction = MidiDirection::In;
    std::uint16_t port = 0; // see MidiLog::portName()
    MessageKind kind = MessageKind::Other;
    std::size_t length = 0; // bytes that passed; `bytes` is empty when they were too many to keep
    Bytes bytes;
    std::string text;
};

// The last messages that passed the ports, each described in words. A SysEx sent or received in pieces
// is joined again and kept as one message, so a bank dump is one entry however it travelled.
//
// Bounded twice: by the number of entries and by the memory they take, so that a stream of long dumps
// cannot grow it past kMaxBytes, plus at most kMaxMessageBytes for each port's SysEx still coming in. The
// oldest entries go first. Used on the program's thread only.
class MidiLog : public MidiTap {
public:
    static constexpr std::size_t kMaxEntries = 10000;
    static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;
    // A message longer than this keeps its length but neither its bytes nor its contents; every dump of the
    // instrument is far shorter.
    static constexpr std::size_t kMaxMessageBytes = std::size_t{1} << 20;

    void passed(MidiDirection direction, const std::string& port, ByteView message) override;

    // Oldest first; sequence numbers grow by one from entry to entry and are never reused, also after
    // clear(), so a view can tell which entries it has shown.
    const std::deque<MidiLogEntry>& entries() const { return m_entries; }
    const MidiLogEntry* find(std::uint64_t sequence) const;
    std::uint64_t nextSequence() const { return m_next; }
    const std::string& portName(std::uint16_t port) const;
    // What the entries take, as counted against kMaxBytes.
    std::size_t memoryBytes() const { return m_bytes; }
    // Forgets the entries and any SysEx under way; what the describer learned of the instrument stays.
    void clear();

private:
    struct Pending {
        MidiDirection direction;
        std::uint16_t port;
        std::chrono::system_clock::time_point time;
        Bytes bytes;
        std::size_t length = 0;
    };
    void add(MidiDirection direction, std::uint16_t port, std::chrono::system_clock::time_point time,
             ByteView message, std::size_t length);
    void finish(Pending& pending);
    std::uint16_t portIndex(const std::string& name);

    MessageDescriber m_describer;
    std::deque<MidiLogEntry> m_entries;
    std::vector<std::string> m_ports;
    std::vector<Pending> m_pending;
    std::size_t m_bytes = 0;
    std::uint64_t m_next = 0;
};

// Which kinds of message a monitor shows.
struct MonitorFilter {
    bool sysex = true;
    bool notes = true;
    bool controllers = true;
    bool other = true;
    bool shows(MessageKind kind) const;
};

// What a monitor keeps of the entries it shows (by sequence number; those the log no longer holds are
// left out): their bytes one after another as they passed, for a .syx file, or their lines, each ended by
// a line feed. A message too long to keep adds no bytes.
Bytes rawBytesOf(const MidiLog& log, const std::vector<std::uint64_t>& sequences);
std::string linesOf(const MidiLog& log, const std::vector<std::uint64_t>& sequences);

// "12:34:56.789" in local time.
std::string timeOfDay(std::chrono::system_clock::time_point time);
// "12:34:56.789<TAB>In<TAB>JACK: Virtual 01W<TAB>Program dump A07 'Choir A07', 203 bytes": the line the
// monitor window shows, copies and saves, and quillon-cli monitor prints.
std::string logLine(const MidiLog& log, const MidiLogEntry& entry);

} // namespace quillon
