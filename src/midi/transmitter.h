// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <vector>

#include "midi/midi_io.h"

namespace quillon {

// A bulk transmission that runs in steps, so that the window that started it stays usable: each step
// hands to the output the chunk that is due and it can be cancelled between chunks.
//
// With a rate, a chunk goes out only once the one before it has had the time to leave a cable of that
// speed, counted from when it was really handed over: a step that comes late (a busy machine) never sends
// a backlog of chunks at once, which would overrun a port's buffer. A port that takes only so many bytes
// at one moment gets each chunk in parts of that size, paced the same way.
class Transmitter {
public:
    using Clock = std::chrono::steady_clock;

    // `bytesPerSecond` 0 sends everything on the first step; `burstLimit` 0 sends whole chunks. Buffers
    // that are no whole SysEx message are left out.
    void start(std::vector<Bytes> buffers, std::size_t chunkSize, std::size_t burstLimit,
               double bytesPerSecond, Clock::time_point now);
    // Sends what is due; false once everything was sent (or cancelled, or the port refused a chunk).
    bool step(MidiIo& midi, Clock::time_point now);
    void cancel() {
        m_parts.clear();
        m_next = 0;
    }

    bool running() const { return m_next < m_parts.size(); }
    bool failed() const { return m_failed; }
    std::size_t sent() const { return m_sent; }
    std::size_t total() const { return m_total; }
    std::size_t chunksSent() const { return m_next; }
    std::size_t chunkCount() const { return m_parts.size(); }
    // The buffer (by its place in the list given to start()) that is going out now, or went out last.
    std::size_t currentBuffer() const;

private:
    struct Part {
        ByteView bytes;
        std::size_t buffer;
    };
    std::vector<Bytes> m_buffers;
    std::vector<Part> m_parts;
    std::size_t m_next = 0;
    std::size_t m_sent = 0;
    std::size_t m_total = 0;
    double m_rate = 0;
    bool m_failed = false;
    Clock::time_point m_due{};
};

} // namespace quillon
