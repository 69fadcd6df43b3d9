#pragma once

#include <chrono>
#include <vector>

#include "midi/midi_io.h"

namespace quillon {

// A bulk transmission that runs in steps, so that the window that started it stays usable: each step
// hands to the output the chunks that are due, paced so that a cable (or a JACK port) is never overrun,
// and it can be cancelled between chunks.
class Transmitter {
public:
    using Clock = std::chrono::steady_clock;

    // `bytesPerSecond` 0 sends everything on the first step. Buffers that are no whole SysEx message are
    // left out.
    void start(std::vector<Bytes> buffers, std::size_t chunkSize, double bytesPerSecond,
               Clock::time_point now);
    // Sends what is due; false once everything was sent (or cancelled, or the port refused a chunk).
    bool step(MidiIo& midi, Clock::time_point now);
    void cancel() { m_chunks.clear(); }

    bool running() const { return m_next < m_chunks.size(); }
    bool failed() const { return m_failed; }
    std::size_t sent() const { return m_sent; }
    std::size_t total() const { return m_total; }
    std::size_t chunksSent() const { return m_next; }
    std::size_t chunkCount() const { return m_chunks.size(); }

private:
    std::vector<Bytes> m_buffers;
    std::vector<ByteView> m_chunks;
    std::size_t m_next = 0;
    std::size_t m_sent = 0;
    std::size_t m_total = 0;
    double m_rate = 0;
    bool m_failed = false;
    Clock::time_point m_start{};
};

} // namespace quillon
