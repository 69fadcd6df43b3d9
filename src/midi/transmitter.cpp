#include "midi/transmitter.h"

#include "midi/transmit.h"

namespace quillon {

void Transmitter::start(std::vector<Bytes> buffers, std::size_t chunkSize, double bytesPerSecond,
                        Clock::time_point now) {
    m_buffers = std::move(buffers);
    m_chunks.clear();
    m_next = m_sent = m_total = 0;
    m_failed = false;
    m_rate = bytesPerSecond;
    m_start = now;
    for (const Bytes& b : m_buffers) {
        const auto chunks = cutIntoChunks(b, chunkSize);
        if (chunks.empty())
            continue;
        m_chunks.insert(m_chunks.end(), chunks.begin(), chunks.end());
        m_total += b.size();
    }
}

bool Transmitter::step(MidiIo& midi, Clock::time_point now) {
    while (m_next < m_chunks.size()) {
        if (m_rate > 0) {
            const auto due =
                m_start +
                std::chrono::microseconds(static_cast<long long>(static_cast<double>(m_sent) * 1e6 / m_rate));
            if (now < due)
                return true;
        }
        const ByteView chunk = m_chunks[m_next];
        if (!midi.SendSysex(chunk)) {
            m_failed = true;
            m_chunks.clear();
            m_next = 0;
            return false;
        }
        m_sent += chunk.size();
        ++m_next;
    }
    return false;
}

} // namespace quillon
