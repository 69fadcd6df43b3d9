// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/transmitter.h"

#include "midi/transmit.h"

namespace quillon {

// Everything from an earlier run is reset here. The parts are views into m_buffers, which owns the
// moved-in bytes, so they stay valid until the next start replaces them.
void Transmitter::start(std::vector<Bytes> buffers, std::size_t chunkSize, std::size_t burstLimit,
                        double bytesPerSecond, Clock::time_point now) {
    m_buffers = std::move(buffers);
    m_parts.clear();
    m_next = m_sent = m_total = 0;
    m_failed = false;
    m_rate = bytesPerSecond;
    m_due = now;
    for (std::size_t i = 0; i < m_buffers.size(); ++i) {
        const Bytes& b = m_buffers[i];
        const auto chunks = cutIntoChunks(b, chunkSize);
        if (chunks.empty())
            continue;
        for (const ByteView chunk : chunks)
            for (const ByteView part : cutIntoParts(chunk, burstLimit))
                m_parts.push_back({part, i});
        // Only buffers that were cut into chunks count toward the total, so sent can reach total.
        m_total += b.size();
    }
}

bool Transmitter::step(MidiIo& midi, Clock::time_point now) {
    while (m_next < m_parts.size()) {
        // With a rate, a step that comes before the due time sends nothing and reports that it is
        // still running.
        if (m_rate > 0 && now < m_due)
            return true;
        const ByteView part = m_parts[m_next].bytes;
        if (!midi.sendSysex(part)) {
            m_failed = true;
            // cancel() empties the parts so running() turns false; failed() tells this end apart
            // from a finished run.
            cancel();
            return false;
        }
        m_sent += part.size();
        ++m_next;
        // The next due time counts from this step's now, so a late step sends one part and then
        // waits again rather than catching up. With no rate the loop sends every part in one step.
        if (m_rate > 0)
            m_due = now + std::chrono::microseconds(
                              static_cast<long long>(static_cast<double>(part.size()) * 1e6 / m_rate));
    }
    return false;
}

std::size_t Transmitter::currentBuffer() const {
    if (m_parts.empty())
        return 0;
    // After the last part m_next equals the part count, so it is clamped to the last part's
    // buffer.
    return m_parts[std::min(m_next, m_parts.size() - 1)].buffer;
}

} // namespace quillon
