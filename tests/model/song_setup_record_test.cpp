// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/song_setup_record.h"

namespace quillon {
namespace {

// The text has 48 CRLF-ended lines, each holding one decimal number: programs, then volumes, then
// pans. Reading returns the number of lines taken, all 48 here.
TEST(SongSetupFile, TextHas48LinesInOrder) {
    SongSetup setup;
    setup.programs[0] = 199;
    setup.volumes[15] = 0;
    setup.pans[1] = 5;
    const std::string text = songSetupText(setup);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 48);
    EXPECT_EQ(text.substr(0, 5), "199\r\n");
    SongSetup back;
    EXPECT_EQ(readSongSetupText(text, back), 48);
    EXPECT_EQ(back, setup);
}

// A line is taken only if it holds a whole decimal number, blanks around it allowed, within the
// field's range. Programs stop at 199, volumes and pans at 127. A number too large for an int is
// refused, not wrapped, and a refused line keeps the old value.
TEST(SongSetupFile, OnlyWholeNumbersInRangeAreTaken) {
    SongSetup before;
    before.programs.fill(42);
    before.volumes.fill(77);
    before.pans.fill(33);
    // Line by line: programs 1-16, volumes 17-32, pans 33-48.
    std::vector<std::string> lines(48, "");
    lines[0] = "150";                   // taken
    lines[1] = "200";                   // past bank B
    lines[2] = "-1";                    // negative
    lines[3] = "12abc";                 // garbled
    lines[4] = " 7 \r";                 // blanks around a number are fine
    lines[5] = "1e2";                   // not a whole decimal number
    lines[16] = "127";                  // taken
    lines[17] = "128";                  // past a data byte
    lines[32] = "0";                    // taken
    lines[33] = "99999999999999999999"; // past any int
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    SongSetup s = before;
    // The four lines taken are 0, 4, 16 and 32.
    EXPECT_EQ(readSongSetupText(text, s), 4);
    EXPECT_EQ(s.programs[0], 150);
    for (int i : {1, 2, 3, 5, 6, 15})
        EXPECT_EQ(s.programs[static_cast<std::size_t>(i)], 42) << i;
    EXPECT_EQ(s.programs[4], 7);
    EXPECT_EQ(s.volumes[0], 127);
    EXPECT_EQ(s.volumes[1], 77);
    EXPECT_EQ(s.pans[0], 0);
    EXPECT_EQ(s.pans[1], 33);
}

TEST(SongSetupFile, MissingLinesKeepTheirValues) {
    SongSetup s;
    s.pans.fill(20);
    // Only the two lines present are read, and every later field keeps its value.
    EXPECT_EQ(readSongSetupText("5\r\n6\r\n", s), 2);
    EXPECT_EQ(s.programs[0], 5);
    EXPECT_EQ(s.programs[1], 6);
    EXPECT_EQ(s.programs[2], 0);
    EXPECT_EQ(s.pans[15], 20);
    // Empty text takes nothing and returns 0.
    EXPECT_EQ(readSongSetupText("", s), 0);
}

} // namespace
} // namespace quillon
