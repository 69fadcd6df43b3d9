// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "presentation/main_window_state.h"

namespace quillon {
namespace {

TEST(ModeSwitch, PutsAwayTheWindowsOfTheOtherModesOnly) {
    const auto closes = [](int mode, ShellWindow w) {
        const auto closed = windowsClosedBySwitchTo(mode);
        return std::find(closed.begin(), closed.end(), w) != closed.end();
    };
    using W = ShellWindow;
    // The effects editor shows the item it was opened on: it goes on every switch.
    for (int mode : {0, 1, 2, 3})
        EXPECT_TRUE(closes(mode, W::EffectsEditor)) << mode;
    // Sequencer mode: the instrument plays a song, no longer the combination an open selector would edit.
    EXPECT_TRUE(closes(3, W::ProgramSelector));
    EXPECT_FALSE(closes(3, W::CombiEditor));
    EXPECT_TRUE(closes(0, W::CombiEditor));
    EXPECT_FALSE(closes(0, W::ProgramEditor));
    EXPECT_FALSE(closes(0, W::ProgramSubEditors));
    EXPECT_TRUE(closes(1, W::ProgramEditor));
    EXPECT_TRUE(closes(1, W::ProgramSubEditors));
    EXPECT_FALSE(closes(1, W::CombiEditor));
    for (W w : {W::ProgramEditor, W::ProgramSubEditors, W::CombiEditor, W::ProgramLibrary, W::CombiLibrary})
        EXPECT_TRUE(closes(2, w));
    EXPECT_FALSE(closes(2, W::DrumKitEditor));
}

} // namespace
} // namespace quillon
