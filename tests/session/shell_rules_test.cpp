// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "session/shell_rules.h"

namespace quillon {
namespace {

TEST(ProposedFileName, IsOneSafeFileNameInTheChosenFolder) {
    const struct {
        const char* name;
        const char* proposed;
    } cases[] = {
        {"Grand Pno ", "Grand Pno"},
        {"  Strings ", "  Strings"},
        // A separator would make a folder and a file of one name.
        {"Brass/Str ", "Brass_Str"},
        {"Pad\\Choir ", "Pad_Choir"},
        {"A:B*C?D\"E", "A_B_C_D_E"},
        {"<Lead>|   ", "_Lead__"},
        {"Bell\x01\x7F    ", "Bell__"},
        // Hidden files, folder names and device names are never proposed.
        {"..        ", ""},
        {"../etc    ", "___etc"},
        {".Hidden   ", "_Hidden"},
        {"con       ", "_con"},
        {"COM1.pad  ", "_COM1.pad"},
        {"LPT9      ", "_LPT9"},
        {"Console   ", "Console"},
        {"COM10     ", "COM10"},
        // Bytes of the instrument's own character set stay for the caller to show.
        {"Fl\xF6te     ", "Fl\xF6te"},
        {"          ", ""},
        {"Dots...   ", "Dots"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proposedFileName(c.name), c.proposed) << "name \"" << c.name << "\"";
}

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
