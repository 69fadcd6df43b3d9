// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/audition_throttle.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using namespace std::chrono_literals;

Bytes dump(int entry) {
    Bytes message(203, 0);
    message[0] = 0xF0;
    message[1] = static_cast<Byte>(entry);
    return message;
}

// A user arrowing through 20 entries, 2 ms apart: the first goes out, the last one selected follows once
// the wire is free, and nothing in between.
TEST(AuditionThrottle, ABurstSendsAtMostTwoDumpsEndingOnTheLastSelected) {
    AuditionThrottle throttle;
    const auto start = AuditionThrottle::TimePoint{} + 10s;
    std::vector<Bytes> sent;
    for (int i = 0; i < 20; ++i) {
        const auto now = start + i * 2ms;
        if (auto due = throttle.due(now))
            sent.push_back(*due);
        if (auto m = throttle.select(dump(i), now))
            sent.push_back(*m);
    }
    // The window's timer fires at the time the throttle names.
    while (const auto at = throttle.dueAt())
        if (auto m = throttle.due(*at))
            sent.push_back(*m);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.front()[1], 0);
    EXPECT_EQ(sent.back()[1], 19);
}

TEST(AuditionThrottle, SelectionsSlowerThanTheWireAllGoOut) {
    AuditionThrottle throttle;
    const auto start = AuditionThrottle::TimePoint{} + 10s;
    EXPECT_EQ(AuditionThrottle::wireTime(203), 64960us);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(throttle.select(dump(i), start + i * 70ms).has_value());
    EXPECT_FALSE(throttle.waiting());
    EXPECT_FALSE(throttle.due(start + 1s).has_value());
}

} // namespace
} // namespace quillon
