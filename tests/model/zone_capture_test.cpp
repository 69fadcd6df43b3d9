// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/combi_parameters.h"
#include "model/initial_records.h"
#include "model/zone_capture.h"

namespace quillon {
namespace {

TEST(ZoneCapture, TwoNotesGiveTheKeyZone) {
    CombiRecord c = initialCombi();
    ZoneCapture z(ZoneCapture::Kind::Key, c);
    z.select(2, false);
    EXPECT_EQ(z.note(60, 100), (std::pair{60, 127}));
    EXPECT_EQ(z.note(48, 100), (std::pair{48, 60}));
    EXPECT_FALSE(z.note(60, 90)); // the same notes again change nothing
    EXPECT_FALSE(z.note(48, 90));
    EXPECT_EQ(z.note(72, 90), (std::pair{48, 72})); // the notes take turns: 72 replaces 60
}

TEST(ZoneCapture, AVelocitySetsTheChosenEnd) {
    CombiRecord c = initialCombi(); // velocities 1 to 127
    ZoneCapture z(ZoneCapture::Kind::Velocity, c);
    z.select(0, false);
    EXPECT_EQ(z.note(60, 40), (std::pair{40, 127}));
    z.select(0, true);
    EXPECT_EQ(z.note(60, 20), (std::pair{40, 40})); // a top below the bottom is raised to it
}

} // namespace
} // namespace quillon
