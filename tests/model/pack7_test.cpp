// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/pack7.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

// Every 7 internal bytes become a header plus 7, and a final group of r bytes becomes r + 1. For
// example 172 = 24 × 7 + 4 gives 24 × 8 + 5 = 197, 21 gives 24, and 0 gives 0.
TEST(Pack7, PackedLengthsOfEveryDump) {
    struct Case {
        std::size_t internal, packed;
    };
    for (const Case c : {Case{172, 197}, Case{128, 147}, Case{34400, 39315}, Case{25600, 29258}, Case{21, 24},
                         Case{1680, 1920}, Case{61701, 70516}, Case{7, 8}, Case{0, 0}}) {
        EXPECT_EQ(packedLength(c.internal), c.packed) << c.internal;
        // Bytes of 0x80 set every header bit, and the output still has exactly the requested
        // packed length.
        EXPECT_EQ(Pack7(Bytes(c.internal, 0x80), c.packed).size(), c.packed);
    }
}

TEST(Pack7, GroupHeaderCarriesTopBitsInOrder) {
    const Bytes internal{0x81, 0x02, 0x83, 0x04, 0x05, 0x06, 0xFF};
    const Bytes packed = Pack7(internal, 8);
    // The top bit of the group's byte i lands in header bit i. Here 0x81, 0x83 and 0xFF set bits
    // 0, 2 and 6, so 1 + 4 + 64 = 0b1000101, and every data byte keeps only its low 7 bits.
    EXPECT_EQ(packed, (Bytes{0b1000101, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x7F}));
}

TEST(Pack7, ProgramEndsWithAFiveByteGroup) {
    ProgramRecord p = test::sampleProgram(1);
    p[168] = 0x80;
    p[169] = 0x00;
    p[170] = 0xFF;
    // Bytes 168 to 171 form the short final group (172 = 24 × 7 + 4), and their mix of top bits
    // shows which header bits are set.
    p[171] = 0x7F;
    const Bytes packed = Pack7(p, 197);
    ASSERT_EQ(packed.size(), 197u);
    // 24 whole groups, then a header and 4 bytes; header bits of the absent bytes are 0.
    EXPECT_EQ(packed[192], 0b0101);
    EXPECT_EQ(Bytes(packed.begin() + 193, packed.end()), (Bytes{0x00, 0x00, 0x7F, 0x7F}));
}

TEST(Unpack7, RoundTripsRecordsOfEveryLength) {
    // Lengths 0 to 30 cover every remainder modulo 7 more than once.
    for (std::size_t length = 0; length <= 30; ++length) {
        Bytes internal(length);
        for (std::size_t i = 0; i < length; ++i)
            internal[i] = static_cast<Byte>(i * 73 + 200);
        const Bytes packed = Pack7(internal, packedLength(length));
        Bytes back(length);
        // unpack7Into writes exactly the requested number of bytes into the buffer.
        unpack7Into(packed, back.data(), back.size());
        EXPECT_EQ(back, internal) << length;
    }
    const ProgramRecord p = test::sampleProgram(9);
    // The short last group is filled out to seven bytes, so the result can run past the 172-byte
    // record and only its first 172 bytes are compared.
    const Bytes unpacked = Unpack7(Pack7(p, 197), 24);
    ASSERT_GE(unpacked.size(), 172u);
    EXPECT_TRUE(std::equal(p.begin(), p.end(), unpacked.begin()));
}

TEST(Unpack7, HeaderBitsAddOneHundredTwentyEight) {
    const Bytes plain{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
    // The first byte is the group header and is not part of the output; with a header of 0 the
    // data comes back unchanged.
    EXPECT_EQ(Unpack7(plain, 0), (Bytes{1, 2, 3, 4, 5, 6, 7}));
    const Bytes allSet{0x7F, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
    // Header 0x7F adds 128 to each of the seven bytes: 1 becomes 129, and so on up to 7, which
    // becomes 135.
    EXPECT_EQ(Unpack7(allSet, 0), (Bytes{129, 130, 131, 132, 133, 134, 135}));
}

TEST(Unpack7, MissingBytesOfTheLastGroupReadAsSpaces) {
    // A short final group: header and two bytes; the rest of the group counts as spaces.
    const Bytes packed{0x00, 0x41, 0x42, 0x00, 0x43};
    // Four data bytes follow the header here, and the three absent positions of the group come
    // back as 0x20.
    EXPECT_EQ(Unpack7(packed, 0), (Bytes{0x41, 0x42, 0x00, 0x43, 0x20, 0x20, 0x20}));
}

// The two records are packed as one 344-byte stream. The second one starts at byte 4 of group 24
// (172 = 24 × 7 + 4), not at a group boundary.
TEST(Unpack7, RecordsAreCutFromOneContinuousStream) {
    // Two programs back to back: the second starts in the middle of group 24.
    Bytes internal;
    for (int seed : {1, 2}) {
        const ProgramRecord p = test::sampleProgram(seed);
        internal.insert(internal.end(), p.begin(), p.end());
    }
    const Bytes packed = Pack7(internal, packedLength(internal.size()));
    Bytes stream(internal.size());
    unpack7Into(packed, stream.data(), stream.size());
    const ProgramRecord second = test::sampleProgram(2);
    // The second record is found at byte 172 of the unpacked stream.
    EXPECT_TRUE(std::equal(second.begin(), second.end(), stream.begin() + 172));
}

} // namespace
} // namespace quillon
