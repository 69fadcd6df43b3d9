// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes, cut into arbitrary pieces, to the Virtual 01W as the program's output would reach
// it. Nothing may crash or hang; every reply must be one whole SysEx message the program can take (F0h,
// data bytes below 80h, F7h); and the instrument behind the simulated cable, with its faults switched off,
// must deliver exactly the replies of an instrument given the same input directly.
//
// The first two bytes choose the situation, the rest is the input:
//   byte 0: the size of the pieces the program sends (0: all at once);
//   byte 1, bits 0-2: the fault of the cable (none, no reply, truncated, corrupted length, noise);
//           bits 3-7: the size of the pieces the cable delivers, in 64-byte steps (0: whole replies).
#include <cstdlib>
#include <memory>

#include "midi/midi_io.h"
#include "midi/sysex_assembler.h"
#include "model/dump_format.h"
#include "virtual01w/virtual_01w_device.h"

using namespace quillon;

namespace {

const Virtual01WMemory& pristineMemory() {
    static const auto memory = [] {
        auto m = std::make_unique<Virtual01WMemory>(initialVirtualMemory());
        m->cardDrums = {"Kick 1", "Snare 2"};
        m->cardMultisounds = {"Strings", "Choir", "Sweep"};
        return m;
    }();
    return *memory;
}

void checkReply(const Bytes& reply) {
    if (reply.size() < 6 || reply.front() != kSysexStart || reply.back() != kSysexEnd ||
        !dataBytesAreSevenBit(reply))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::size_t pieceSize = data[0];
    Virtual01WOptions options;
    options.fault = static_cast<Virtual01WOptions::Fault>(std::min<int>(data[1] & 0x07, 4));
    options.pieceSize = static_cast<std::size_t>(data[1] >> 3) * 64;
    const ByteView input(data + 2, size - 2);

    Virtual01W direct(0, pristineMemory());
    Virtual01WDevice device(Virtual01W(0, pristineMemory()), options);
    MidiInputQueue cable;
    device.connect(&cable);

    // Replies are compared piece by piece and then let go; a flood of requests for the whole memory stops
    // the run once a megabyte has come back, which says all there is to say about it.
    constexpr std::size_t kEnoughReplyBytes = std::size_t{1} << 20;
    std::size_t replyBytes = 0;
    SysexAssembler assembler;
    for (std::size_t at = 0; at < input.size() && replyBytes < kEnoughReplyBytes;) {
        const std::size_t end = pieceSize ? std::min(input.size(), at + pieceSize) : input.size();
        const ByteView piece = input.subspan(at, end - at);
        at = end;
        std::vector<Bytes> replies = direct.receive(piece);
        for (const Bytes& reply : replies) {
            checkReply(reply);
            replyBytes += reply.size();
        }
        device.fromProgram(piece);
        // Whatever the fault, the pieces on the cable reassemble without trouble.
        std::vector<Bytes> delivered;
        while (auto delivery = cable.pop())
            if (assembler.feed(*delivery) == SysexAssembler::Result::Complete)
                delivered.push_back(assembler.takeMessage());
        // More than the input queue holds at once is dropped there, by design: nothing to compare then.
        const bool dropped = !cable.takeErrors().empty();
        if (options.fault == Virtual01WOptions::Fault::None && !dropped && delivered != replies)
            std::abort();
    }
    device.disconnect(&cable);
    return 0;
}
