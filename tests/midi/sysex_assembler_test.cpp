// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "midi/sysex_assembler.h"

namespace quillon {
namespace {

using R = SysexAssembler::Result;

TEST(SysexAssembler, PiecesAreJoinedInOrderAndDeliveredOnce) {
    SysexAssembler a;
    EXPECT_EQ(a.feed(Bytes{0xF0, 0x42, 0x30, 0x2B, 0x4C, 0x00, 0x01}), R::Piece);
    EXPECT_EQ(a.feed(Bytes{0x02, 0x03}), R::Piece);
    EXPECT_EQ(a.feed(Bytes{0x04, 0xF7}), R::Complete);
    EXPECT_EQ(a.message(), (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x4C, 0x00, 0x01, 0x02, 0x03, 0x04, 0xF7}));
    EXPECT_EQ(a.pendingSize(), 0u);
}

TEST(SysexAssembler, FiveByteMessagesAreIgnoredSixAreNot) {
    SysexAssembler a;
    EXPECT_EQ(a.feed(Bytes{0xF0, 0x42, 0x30, 0x2B, 0xF7}), R::Ignored);
    EXPECT_EQ(a.feed(Bytes{0xF0, 0x42, 0x30, 0x2B, 0x23, 0xF7}), R::Complete);
}

TEST(SysexAssembler, AShortFinalPieceStillCompletesTheMessage) {
    SysexAssembler a;
    EXPECT_EQ(a.feed(Bytes{0xF0, 0x42, 0x30, 0x2B, 0x23}), R::Piece);
    EXPECT_EQ(a.feed(Bytes{0xF7}), R::Complete);
    EXPECT_EQ(a.message().size(), 6u);
}

TEST(SysexAssembler, StrayBytesAndShortMessagesNeverReachAMessage) {
    SysexAssembler a;
    EXPECT_EQ(a.feed(Bytes{0x90, 0x3C, 0x64}), R::Ignored);
    EXPECT_EQ(a.feed(Bytes{0x12, 0x34, 0x56, 0x78, 0x1A, 0x2B, 0x3C}), R::Ignored);
    // An unfinished message followed by a new one: the stale start is dropped, the new one is whole.
    EXPECT_EQ(a.feed(Bytes{0xF0, 0x42, 0x30, 0x2B, 0x4C, 0x00, 0x01}), R::Piece);
    EXPECT_EQ(a.feed(Bytes{0xF0, 0x42, 0x30, 0x2B, 0x21, 0xF7}), R::Complete);
    EXPECT_EQ(a.message(), (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x21, 0xF7}));
}

TEST(SysexAssembler, OtherStatusBytesEndAPendingMessageRealTimeBytesDoNot) {
    const Bytes start{0xF0, 0x42, 0x30, 0x2B, 0x4C, 0x00, 0x01};
    const Bytes end{0x02, 0x03, 0xF7};
    struct Case {
        Bytes between;
        R result;           // of the piece in between
        R endResult;        // of the piece that would end the message
        std::size_t length; // of the whole message, when it completes
    };
    const Case cases[] = {
        {{0x90, 0x3C, 0x64}, R::Ignored, R::Ignored, 0}, // a note played in the middle of a dump
        {{0xB0, 0x7B, 0x00}, R::Ignored, R::Ignored, 0},
        {{0xF8}, R::Ignored, R::Complete, 10}, // clock may come in between
        {{0xFE}, R::Ignored, R::Complete, 10},
        {{0x04, 0xF8, 0x05}, R::Piece, R::Complete, 12}, // inside a piece too
        {{0x04, 0x90, 0x05}, R::Ignored, R::Ignored, 0},
        {{0x04, 0xF0, 0x42, 0x30, 0x2B}, R::Piece, R::Complete, 7}, // a new message starts over
    };
    for (const Case& c : cases) {
        SysexAssembler a;
        ASSERT_EQ(a.feed(start), R::Piece);
        EXPECT_EQ(a.feed(c.between), c.result) << int(c.between[0]) << " " << int(c.between.back());
        EXPECT_EQ(a.feed(end), c.endResult) << int(c.between[0]) << " " << int(c.between.back());
        if (c.endResult == R::Complete) {
            EXPECT_EQ(a.message().size(), c.length);
        }
        EXPECT_EQ(a.pendingSize(), 0u);
    }
}

TEST(SysexAssembler, AnEndlessStreamIsDroppedAtTheLimit) {
    SysexAssembler a;
    Bytes first(1000, 0x01);
    first[0] = 0xF0;
    EXPECT_EQ(a.feed(first), R::Piece);
    const Bytes piece(4096, 0x01);
    R last = R::Piece;
    while (last == R::Piece)
        last = a.feed(piece);
    EXPECT_EQ(last, R::Overflow);
    EXPECT_EQ(a.pendingSize(), 0u);
    EXPECT_EQ(a.feed(Bytes{0x01, 0xF7}), R::Ignored);
}

} // namespace
} // namespace quillon
