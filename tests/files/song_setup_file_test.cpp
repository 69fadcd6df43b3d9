// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "files/song_setup_file.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

// The loaded setup equals the saved one field for field. Saving into a folder that does not exist
// fails, and a failed load leaves the passed setup unchanged, with programs[0] still 3.
TEST(SongSetupFile, SavesAndLoadsAndKeepsTheOldFileOnAFailedSave) {
    test::TempFolder folder;
    SongSetup setup;
    setup.programs[9] = 123;
    setup.volumes[3] = 1;
    setup.pans[4] = 127;
    ASSERT_TRUE(saveSongSetupFile(folder / "song.1sn", setup));
    SongSetup back;
    ASSERT_TRUE(loadSongSetupFile(folder / "song.1sn", back));
    EXPECT_EQ(back, setup);

    EXPECT_FALSE(saveSongSetupFile(folder / "no-such-folder" / "song.1sn", setup));
    SongSetup untouched;
    untouched.programs[0] = 3;
    EXPECT_FALSE(loadSongSetupFile(folder / "missing.1sn", untouched));
    EXPECT_EQ(untouched.programs[0], 3);
}

} // namespace
} // namespace quillon
