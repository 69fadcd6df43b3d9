// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/transmit.h"

#include <chrono>
#include <thread>

#include "model/dump_format.h"

namespace quillon {

// Walks the buffer one message at a time. Each message must begin with F0h exactly where the last
// one ended and run to an F7h with no F0h before it. A stray byte between messages, a second F0h
// inside one, or a missing end gives nothing. For example, F0 01 F7 F0 02 F7 gives two messages of
// three bytes each.
std::optional<std::vector<Bytes>> sysexMessagesOf(ByteView bytes) {
    std::vector<Bytes> messages;
    std::size_t start = 0;
    while (start < bytes.size()) {
        if (bytes[start] != kSysexStart)
            return std::nullopt;
        std::size_t end = start + 1;
        while (end < bytes.size() && bytes[end] != kSysexEnd && bytes[end] != kSysexStart)
            ++end;
        if (end == bytes.size() || bytes[end] != kSysexEnd)
            return std::nullopt;
        messages.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                              bytes.begin() + static_cast<std::ptrdiff_t>(end) + 1);
        start = end + 1;
    }
    // An empty buffer never enters the loop and ends here as nothing.
    if (messages.empty())
        return std::nullopt;
    return messages;
}

std::vector<ByteView> cutIntoChunks(ByteView buffer, std::size_t chunkSize) {
    std::vector<ByteView> chunks;
    // Only the first and last bytes are checked, not those between. chunkSize 0 would never
    // advance the loop below, so it gives no chunks.
    if (buffer.size() < 3 || buffer.front() != kSysexStart || buffer.back() != kSysexEnd || chunkSize == 0)
        return chunks;
    // For example, 10 bytes with chunkSize 4 give chunks of 4, 4 and 2 bytes.
    for (std::size_t at = 0; at < buffer.size(); at += chunkSize)
        chunks.push_back(buffer.subspan(at, std::min(chunkSize, buffer.size() - at)));
    return chunks;
}

std::vector<ByteView> cutIntoParts(ByteView chunk, std::size_t limit) {
    if (limit == 0 || chunk.size() <= limit)
        return {chunk};
    std::vector<ByteView> parts;
    for (std::size_t at = 0; at < chunk.size(); at += limit)
        parts.push_back(chunk.subspan(at, std::min(limit, chunk.size() - at)));
    return parts;
}

bool sendChunked(MidiIo& midi, ByteView buffer, std::size_t chunkSize, double bytesPerSecond,
                 const std::function<void(const TransmitProgress&)>& progress,
                 const std::function<bool()>& cancelled) {
    using Clock = std::chrono::steady_clock;
    const auto chunks = cutIntoChunks(buffer, chunkSize);
    if (chunks.empty())
        return false;
    // due starts at now, so the first part goes out without waiting.
    auto due = Clock::now();
    TransmitProgress p{0, buffer.size()};
    for (const ByteView chunk : chunks) {
        // Cancellation is asked only between chunks, so every part of a chunk already begun still
        // goes out.
        if (cancelled && cancelled())
            return false;
        for (const ByteView part : cutIntoParts(chunk, midi.outputBurstLimit())) {
            if (bytesPerSecond > 0) {
                std::this_thread::sleep_until(due);
                // The next due time is counted from after the sleep, when this part is handed
                // over, so a late wake-up never shortens later gaps. For example, 256 bytes at
                // 3125 bytes per second wait 81920 microseconds.
                due = Clock::now() + std::chrono::microseconds(static_cast<long long>(
                                         static_cast<double>(part.size()) * 1e6 / bytesPerSecond));
            }
            if (!midi.sendSysex(part))
                return false;
            p.sent += part.size();
        }
        // Progress counts the bytes handed over so far and is reported once per chunk, not once
        // per part.
        if (progress)
            progress(p);
    }
    return true;
}

} // namespace quillon
