// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>

#include "model/edit_history.h"

namespace quillon {
namespace {

using Record = std::array<int, 2>;

// Tests how EditHistory groups recorded edits into undo steps. Records between beginGesture and
// endGesture merge into one step running from the first before to the last after, while a name
// edit or an undo inside a gesture breaks the run.
TEST(EditHistory, AGestureIsOneStepAndEndsWithItsRelease) {
    EditHistory<Record> h;
    h.beginGesture();
    for (int v = 1; v <= 8; ++v) // eight positions of one drag
        h.record({v - 1, 0}, {v, 0});
    h.endGesture();
    h.record({8, 0}, {9, 0}); // a click after the release
    // Undo returns the latest step first: the click after the release is its own step, then the
    // eight drag positions come back as one step from {0,0} to {8,0}.
    EXPECT_EQ(h.undo()->before, (Record{8, 0}));
    const auto drag = h.undo();
    EXPECT_EQ(drag->before, (Record{0, 0}));
    EXPECT_EQ(drag->after, (Record{8, 0}));
    EXPECT_FALSE(h.canUndo());
}

TEST(EditHistory, AGestureDoesNotSwallowTheStepBeforeItNorARename) {
    EditHistory<Record> h;
    h.record({0, 0}, {1, 0});
    h.beginGesture();
    h.record({1, 0}, {2, 0});
    h.record({2, 0}, {2, 5}, EditKind::Name);
    h.record({2, 5}, {3, 5}); // after the rename: a step of its own
    h.record({3, 5}, {4, 5});
    h.endGesture();
    // The rename splits the gesture into four steps. The two later records form one step, the
    // rename another, the record inside the gesture before it a third, and the record before the
    // gesture a fourth.
    EXPECT_EQ(h.undo()->before, (Record{2, 5}));
    EXPECT_EQ(h.undo()->kind, EditKind::Name);
    EXPECT_EQ(h.undo()->before, (Record{1, 0}));
    EXPECT_EQ(h.undo()->before, (Record{0, 0}));
}

TEST(EditHistory, AnUndoInTheMiddleOfAGestureStartsANewStep) {
    EditHistory<Record> h;
    h.beginGesture();
    h.record({0, 0}, {1, 0});
    ASSERT_TRUE(h.undo());
    // After the undo, the following records in the same gesture merge into a new step from {0,0},
    // and the undone step is gone.
    h.record({0, 0}, {2, 0});
    h.record({2, 0}, {3, 0});
    h.endGesture();
    const auto step = h.undo();
    EXPECT_EQ(step->before, (Record{0, 0}));
    EXPECT_EQ(step->after, (Record{3, 0}));
    EXPECT_FALSE(h.canUndo());
}

} // namespace
} // namespace quillon
