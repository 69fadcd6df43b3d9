// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <numeric>

#include "midi/rtmidi/alsa_send_splitter.h"

namespace quillon {
namespace {

// RtMidi's ALSA output as it treats SysEx: every send first grows the encoder's buffer to the send's
// length (it never shrinks), then alsa-lib's encoder gives an event at F7h or when the buffer is full; a
// send that ends with no event is refused ("incomplete message!") and its bytes never leave. A status
// byte starts a new message in the encoder.
class AlsaOutputModel {
public:
    bool send(ByteView bytes) {
        if (bytes.size() > m_bufferSize) {
            m_bufferSize = bytes.size();
            m_pending.clear();
        }
        bool event = false;
        for (const Byte b : bytes) {
            if (b >= 0xF8) {
                wire.push_back(b);
                event = true;
                continue;
            }
            if ((b & 0x80) && !(b == 0xF7 && m_inSysex)) {
                m_pending.clear();
                m_inSysex = b == 0xF0;
            }
            m_pending.push_back(b);
            if (!m_inSysex || b == 0xF7 || m_pending.size() >= m_bufferSize) {
                largestEvent = std::max(largestEvent, m_pending.size());
                wire.insert(wire.end(), m_pending.begin(), m_pending.end());
                if (b == 0xF7)
                    m_inSysex = false;
                m_pending.clear();
                event = true;
            }
        }
        return event; // one event at least, as RtMidi demands
    }
    Bytes wire;
    std::size_t largestEvent = 0;

private:
    std::size_t m_bufferSize = 32;
    bool m_inSysex = false;
    Bytes m_pending;
};

Bytes dump(std::size_t length) {
    Bytes m(length);
    std::iota(m.begin(), m.end(), Byte{0});
    for (Byte& b : m)
        b &= 0x7F;
    m.front() = 0xF0;
    m.back() = 0xF7;
    return m;
}

// Sends `message` in chunks of each size in turn, through the splitter or straight as before.
struct Sent {
    bool refused = false;
    Bytes wire;
    std::size_t largestEvent = 0;
};
Sent transmit(const std::vector<std::pair<Bytes, std::size_t>>& transfers, bool split) {
    AlsaOutputModel port;
    AlsaSendSplitter splitter;
    Sent run;
    for (const auto& [message, chunk] : transfers)
        for (std::size_t at = 0; at < message.size(); at += chunk) {
            const ByteView piece = ByteView(message).subspan(at, std::min(chunk, message.size() - at));
            if (!split) {
                run.refused |= !port.send(piece);
                continue;
            }
            for (const Bytes& p : splitter.split(piece))
                run.refused |= !port.send(p);
        }
    run.wire = port.wire;
    run.largestEvent = port.largestEvent;
    return run;
}

TEST(AlsaSendSplitter, EveryChunkSizeArrivesWholeInSmallEvents) {
    const Bytes programs = dump(39322), drums = dump(1927), reply = dump(6);
    const std::vector<std::vector<std::pair<Bytes, std::size_t>>> cases = {
        {{programs, 2000}},
        {{programs, 10000}},
        {{programs, 2000}, {programs, 1000}}, // the chunk size lowered while the port is open
        {{drums, 2000}, {programs, 500}},     // a whole message larger than the chunks that follow
        {{programs, 2500}, {reply, 2000}, {programs, 777}},
    };
    for (const auto& transfers : cases) {
        Bytes expected;
        for (const auto& t : transfers)
            expected.insert(expected.end(), t.first.begin(), t.first.end());
        const Sent run = transmit(transfers, true);
        EXPECT_FALSE(run.refused) << transfers.size() << " " << transfers.back().second;
        EXPECT_EQ(run.wire, expected) << transfers.size() << " " << transfers.back().second;
        EXPECT_LE(run.largestEvent, AlsaSendSplitter::kEventBytes);
    }
    // Handed over straight, a smaller chunk after a larger one is refused and never leaves.
    EXPECT_TRUE(transmit({{programs, 2000}, {programs, 1000}}, false).refused);
}

TEST(AlsaSendSplitter, ACutOffMessageIsEndedBeforeTheNextOne) {
    AlsaSendSplitter splitter;
    const Bytes programs = dump(39322);
    std::vector<Bytes> pieces = splitter.split(ByteView(programs).first(1000));
    EXPECT_TRUE(splitter.sysexOpen());
    const Bytes inquiry{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    const auto next = splitter.split(inquiry);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].size(), 1000u - 768u + 1u); // what waited, and the F7h that ends it
    EXPECT_EQ(next[0].back(), 0xF7);
    EXPECT_EQ(next[1], inquiry);
    EXPECT_FALSE(splitter.sysexOpen());
}

TEST(AlsaSendSplitter, ShortAndRealTimeMessagesPassAndStrayDataIsDropped) {
    AlsaSendSplitter splitter;
    EXPECT_EQ(splitter.split(Bytes{0x90, 0x3C, 0x64}), std::vector<Bytes>{(Bytes{0x90, 0x3C, 0x64})});
    EXPECT_EQ(splitter.split(Bytes{0xB0, 0x20, 0x01, 0xC0, 0x05}),
              (std::vector<Bytes>{Bytes{0xB0, 0x20, 0x01}, Bytes{0xC0, 0x05}}));
    EXPECT_TRUE(splitter.split(Bytes{0x12, 0x34}).empty());
    const Bytes start{0xF0, 0x42, 0x30};
    EXPECT_TRUE(splitter.split(start).empty()); // waits for the rest
    EXPECT_EQ(splitter.split(Bytes{0xF8}), std::vector<Bytes>{Bytes{0xF8}});
    EXPECT_EQ(splitter.split(Bytes{0x2B, 0x23, 0xF7}),
              std::vector<Bytes>{(Bytes{0xF0, 0x42, 0x30, 0x2B, 0x23, 0xF7})});
}

} // namespace
} // namespace quillon
