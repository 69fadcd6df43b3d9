// SPDX-License-Identifier: GPL-3.0-or-later
#include "perform/mouse_keyboard.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// A strike on the note just struck sends nothing, but going back to an earlier key (61 after 62)
// sounds it again. Channel 2 makes the status 0x92.
TEST(MouseKeyboard, AGlissandoSoundsEveryKeyCrossedUntilTheRelease) {
    MouseKeyboard keys;
    ShortMessages sent;
    for (int note : {60, 60, 61, 62, 61}) {
        const ShortMessages s = keys.strike(note, 2, 90);
        sent.insert(sent.end(), s.begin(), s.end());
    }
    EXPECT_EQ(sent, (ShortMessages{{0x92, 60, 90}, {0x92, 61, 90}, {0x92, 62, 90}, {0x92, 61, 90}}));
    // The release reaches the channel the notes were played on, one note-off for each note-on.
    EXPECT_EQ(keys.release(), (ShortMessages{{0x82, 60, 0}, {0x82, 61, 0}, {0x82, 62, 0}, {0x82, 61, 0}}));
    // A second release finds nothing remembered, and the drag is over.
    EXPECT_TRUE(keys.release().empty());
    EXPECT_FALSE(keys.dragging());
}

// Constructed with true, releases are note-ons of velocity 0 instead of 0x80 note-offs.
TEST(MouseKeyboard, TheZeroVelocityFormReleasesWithNoteOns) {
    MouseKeyboard keys(true);
    keys.strike(40, 0, 100);
    EXPECT_EQ(keys.release(), (ShortMessages{{0x90, 40, 0}}));
}

// Note 128 and above send nothing. Velocity 0 is raised to 1 so the note-on isn't read as a
// release.
TEST(MouseKeyboard, NotesBeyond127AreNotPlayed) {
    MouseKeyboard keys;
    EXPECT_TRUE(keys.strike(128, 0, 100).empty());
    EXPECT_TRUE(keys.strike(155, 0, 100).empty());
    EXPECT_EQ(keys.strike(127, 0, 0), (ShortMessages{{0x90, 127, 1}}));
}

// kMemory is 750. Odd indices strike 70, so the last of the 750 strikes is 70. Once the memory is
// full, a new strike first sends the note-off for that newest remembered note, then its own
// note-on, and the count stays 750 with the new note last in the release list.
TEST(MouseKeyboard, The751stNoteReplacesThe750thWhichIsReleasedFirst) {
    MouseKeyboard keys;
    for (std::size_t i = 0; i < MouseKeyboard::kMemory; ++i)
        keys.strike(static_cast<int>(i % 2 ? 70 : 71), 0, 100);
    ASSERT_EQ(keys.remembered(), 750u);
    // The 750th note was 70.
    EXPECT_EQ(keys.strike(72, 0, 100), (ShortMessages{{0x80, 70, 0}, {0x90, 72, 100}}));
    EXPECT_EQ(keys.remembered(), 750u);
    const ShortMessages released = keys.release();
    EXPECT_EQ(released.size(), 750u);
    EXPECT_EQ(released.back(), (ShortMessage{0x80, 72, 0}));
}

// Depth is held between 0 and 1 and the play velocity between 1 and 127. At depth 0 the strike is
// about a quarter of the play velocity (32 at 127, 10 at 40), at depth 1 all of it, and never less
// than 1.
TEST(MouseKeyboard, StrikeVelocityGrowsTowardsTheFrontEdgeUpToThePlayVelocity) {
    const struct {
        double depth;
        int velocity;
        int struck;
    } cases[] = {
        {0, 127, 32}, {1, 127, 127}, {7, 127, 127}, {-1, 127, 32}, // beyond the key: its edge
        {1, 40, 40},  {0, 40, 10},   {1, 100, 100}, {0, 1, 1},     // never below 1
        {1, 0, 1},    {1, 300, 127},                               // play velocities out of range
    };
    for (const auto& c : cases)
        EXPECT_EQ(strikeVelocity(c.depth, c.velocity), c.struck) << c.depth << " at " << c.velocity;
    EXPECT_LT(strikeVelocity(0.3, 100), strikeVelocity(0.6, 100));
}

} // namespace
} // namespace quillon
