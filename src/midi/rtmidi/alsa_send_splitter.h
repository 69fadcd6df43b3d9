// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "model/records.h"

namespace quillon {

// Cuts what the program sends into the pieces RtMidi's ALSA output can take.
//
// RtMidi hands every send to alsa-lib's MIDI-to-event encoder, whose SysEx buffer only ever grows (to the
// largest send since the port was opened) and which gives out an event only at F7h or when that buffer is
// full. A part of a SysEx shorter than the buffer and without F7h therefore gives no event at all: RtMidi
// reports "incomplete message!" and the bytes never leave. So every part that does not end a SysEx goes
// out as exactly kEventBytes bytes, no send is ever longer than that (the buffer stays at that size), and
// the few bytes left over wait for the next part of the same message.
class AlsaSendSplitter {
public:
    static constexpr std::size_t kEventBytes = 256;

    // The pieces to hand to RtMidi for `bytes`, in order (possibly none, while bytes wait).
    std::vector<Bytes> split(ByteView bytes);
    // True while a SysEx has begun and not yet ended.
    bool sysexOpen() const { return m_open; }

private:
    // Takes SysEx bytes from `at` up to the end of the message or of `bytes`; returns where it stopped.
    std::size_t takeSysex(ByteView bytes, std::size_t at, std::vector<Bytes>& pieces);
    void closeOpenSysex(std::vector<Bytes>& pieces);

    Bytes m_held;         // the start of the next piece of the open SysEx
    bool m_open = false;  // a SysEx has begun and its F7h has not been sent
    bool m_begun = false; // some of the open SysEx has already been handed over
};

} // namespace quillon
