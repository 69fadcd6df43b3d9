// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "midi/send_pacer.h"

namespace quillon {
namespace {

using namespace std::chrono_literals;

// A drag reported much faster than the wire carries 11-byte messages (3.52 ms each).
TEST(SendPacer, ADragSendsNoFasterThanTheWireAndOnlyTheLatestValue) {
    SendPacer pacer;
    EXPECT_EQ(pacer.gap(), 3520us);
    const SendPacer::TimePoint t0{};
    pacer.start(50);
    EXPECT_EQ(pacer.dragged(51, t0), 51); // the wire is free: at once
    EXPECT_EQ(pacer.dragged(52, t0 + 1ms), std::nullopt);
    EXPECT_EQ(pacer.dragged(53, t0 + 2ms), std::nullopt);
    ASSERT_TRUE(pacer.dueAt());
    EXPECT_EQ(*pacer.dueAt(), t0 + 3520us);
    EXPECT_EQ(pacer.due(t0 + 3ms), std::nullopt); // not yet
    EXPECT_EQ(pacer.due(t0 + 3520us), 53);        // 52 was overtaken and never goes out
    EXPECT_FALSE(pacer.dueAt());
    EXPECT_EQ(pacer.due(t0 + 10ms), std::nullopt);
    // Slow moves go out as they come.
    EXPECT_EQ(pacer.dragged(54, t0 + 20ms), 54);
    EXPECT_EQ(pacer.dragged(55, t0 + 30ms), 55);
    // Letting go where the last value went sends nothing more.
    EXPECT_EQ(pacer.settled(55, t0 + 31ms), std::nullopt);
}

TEST(SendPacer, LettingGoSendsOnlyAChangedValue) {
    const SendPacer::TimePoint t0{};
    SendPacer pacer;
    // A press and release without a move: the instrument has the value already.
    pacer.start(40);
    EXPECT_EQ(pacer.settled(40, t0), std::nullopt);
    // A value still waiting for the wire when the slider is let go goes out then, once.
    pacer.start(40);
    EXPECT_EQ(pacer.dragged(41, t0), 41);
    EXPECT_EQ(pacer.dragged(45, t0 + 1ms), std::nullopt);
    EXPECT_EQ(pacer.settled(45, t0 + 2ms), 45);
    EXPECT_FALSE(pacer.dueAt());
    // Dragged away and back to the value the instrument has, before the wire was free: nothing is due.
    pacer.start(40);
    EXPECT_EQ(pacer.dragged(41, t0), 41);
    EXPECT_EQ(pacer.dragged(42, t0 + 1ms), std::nullopt);
    EXPECT_EQ(pacer.dragged(41, t0 + 2ms), std::nullopt);
    EXPECT_FALSE(pacer.dueAt());
    // Moved back to the value it was opened with after another one went: that is sent again.
    EXPECT_EQ(pacer.settled(40, t0 + 10ms), 40);
}

} // namespace
} // namespace quillon
