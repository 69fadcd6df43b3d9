// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "presentation/main_window_state.h"

namespace quillon {
namespace {

TEST(ModeSwitch, PutsAwayTheWindowsOfTheOtherModesOnly) {
    const auto closes = [](Mode mode, ShellWindow w) {
        const auto closed = windowsClosedBySwitchTo(mode);
        return std::find(closed.begin(), closed.end(), w) != closed.end();
    };
    using W = ShellWindow;
    // The effects editor shows the item it was opened on: it goes on every switch.
    for (const Mode mode : {Mode::Program, Mode::Combi, Mode::DrumKit, Mode::Sequencer})
        EXPECT_TRUE(closes(mode, W::EffectsEditor)) << static_cast<int>(mode);
    // Sequencer mode: the instrument plays a song, no longer the combination an open selector would edit.
    EXPECT_TRUE(closes(Mode::Sequencer, W::ProgramSelector));
    EXPECT_FALSE(closes(Mode::Sequencer, W::CombiEditor));
    EXPECT_TRUE(closes(Mode::Program, W::CombiEditor));
    EXPECT_FALSE(closes(Mode::Program, W::ProgramEditor));
    EXPECT_FALSE(closes(Mode::Program, W::ProgramSubEditors));
    EXPECT_TRUE(closes(Mode::Combi, W::ProgramEditor));
    EXPECT_TRUE(closes(Mode::Combi, W::ProgramSubEditors));
    EXPECT_FALSE(closes(Mode::Combi, W::CombiEditor));
    for (W w : {W::ProgramEditor, W::ProgramSubEditors, W::CombiEditor, W::ProgramLibrary, W::CombiLibrary})
        EXPECT_TRUE(closes(Mode::DrumKit, w));
    EXPECT_FALSE(closes(Mode::DrumKit, W::DrumKitEditor));
}

} // namespace
} // namespace quillon
