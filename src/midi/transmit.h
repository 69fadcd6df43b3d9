// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "midi/midi_io.h"

namespace quillon {

// The complete SysEx messages of a raw buffer (a .syx file of several dumps), each F0 ... F7, in order;
// nothing when anything else is in it or it holds none.
std::optional<std::vector<Bytes>> sysexMessagesOf(ByteView buffer);

// Cuts a whole SysEx buffer into chunks of at most `chunkSize` bytes: full chunks while more than that
// remains, then the rest. Only the first chunk begins with F0h and only the last ends with F7h. A buffer
// that is no whole SysEx message (shorter than 3 bytes, or not F0 ... F7) gives no chunks.
std::vector<ByteView> cutIntoChunks(ByteView buffer, std::size_t chunkSize);
// Cuts a chunk into parts of at most `limit` bytes for a port that takes no more at one moment; limit 0
// keeps it whole.
std::vector<ByteView> cutIntoParts(ByteView chunk, std::size_t limit);

struct TransmitProgress {
    std::size_t sent = 0;
    std::size_t total = 0;
};

// Hands `buffer` to the output in chunks (in parts of the output's burst limit where it has one). With a
// rate above 0 each part waits until the one before it would have left a cable of that speed, so neither a
// JACK port nor a hardware interface is overrun.
// `progress` runs after each chunk; `cancelled` is asked before each one. True when every chunk was
// handed to the port.
bool sendChunked(MidiIo& midi, ByteView buffer, std::size_t chunkSize, double bytesPerSecond,
                 const std::function<void(const TransmitProgress&)>& progress = {},
                 const std::function<bool()>& cancelled = {});

} // namespace quillon
