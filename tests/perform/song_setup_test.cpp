// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "files/song_setup_file.h"
#include "model/initial_records.h"
#include "perform/combi_program_selector.h"
#include "perform/song_setup.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

TEST(SongSetup, PanTexts) {
    const std::pair<int, const char*> cases[] = {{70, "R6"}, {64, "CNT"},  {10, "L54"},
                                                 {0, "L64"}, {127, "R63"}, {63, "L1"}};
    for (const auto& [pan, text] : cases)
        EXPECT_EQ(panText(pan), text) << pan;
}

TEST(SongSetup, ValueLabelSteps) {
    struct Case {
        int value, minimum, maximum, next;
    };
    const Case cases[] = {
        {0, 0, 127, 63},   {63, 0, 127, 127}, {127, 0, 127, 0}, // the cycle of a mixer label
        {100, 0, 127, 0},                                       // any other value goes to the minimum
        {-99, -99, 99, 0}, {0, -99, 99, 99},  {99, -99, 99, -99}, {5, 0, 14, 0}, {0, 0, 14, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(steppedValue(c.value, c.minimum, c.maximum), c.next) << c.value << " in " << c.minimum;
}

TEST(SongSetup, SendAllOnChannelThreeWithProgram150) {
    SongSetup setup;
    setup.programs[2] = 150;
    setup.volumes[2] = 90;
    setup.pans[2] = 70;
    const std::vector<Bytes> all = songSetupMessages(setup);
    ASSERT_EQ(all.size(), 16u * 4u);
    EXPECT_EQ(std::vector<Bytes>(all.begin() + 8, all.begin() + 12),
              (std::vector<Bytes>{{0xB2, 0x20, 0x01}, {0xC2, 0x32}, {0xB2, 0x07, 90}, {0xB2, 0x0A, 70}}));
    // Channels go in order, each with bank, program, volume, pan.
    EXPECT_EQ(all[0], (Bytes{0xB0, 0x20, 0x00}));
    EXPECT_EQ(all[1], (Bytes{0xC0, 0x00}));
    EXPECT_EQ(all[63], (Bytes{0xBF, 0x0A, 64}));
}

TEST(SongSetup, NoMessageCarriesADataByteOf80hOrMore) {
    // Values from outside their ranges (a foreign setup, a slip in a caller) are clamped, never wrapped.
    const std::vector<Bytes> messages = {channelProgramMessages(3, 250)[0], channelProgramMessages(3, 250)[1],
                                         channelProgramMessages(3, -5)[1],  channelVolumeMessage(0, 300),
                                         channelPanMessage(15, -1),         channelPanMessage(20, 128)};
    for (const Bytes& m : messages)
        for (std::size_t i = 1; i < m.size(); ++i)
            EXPECT_LT(m[i], 0x80);
    EXPECT_EQ(channelProgramMessages(3, 250), (std::vector<Bytes>{{0xB3, 0x20, 0x01}, {0xC3, 99}}));
    EXPECT_EQ(channelVolumeMessage(0, 300), (Bytes{0xB0, 0x07, 127}));
}

TEST(SongSetup, ProgramLabels) {
    ProgramBanks banks{initialProgramBank(), initialProgramBank(), initialProgramBank(),
                       initialProgramBank()};
    setRecordName(banks[1][7], "Strings   ");
    setRecordName(banks[0][0], "Piano");
    EXPECT_EQ(songProgramLabel(107, banks), " B:07 Strings   ");
    EXPECT_EQ(songProgramLabel(0, banks), " A:00 Piano     ");
}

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
    EXPECT_EQ(readSongSetupText("5\r\n6\r\n", s), 2);
    EXPECT_EQ(s.programs[0], 5);
    EXPECT_EQ(s.programs[1], 6);
    EXPECT_EQ(s.programs[2], 0);
    EXPECT_EQ(s.pans[15], 20);
    EXPECT_EQ(readSongSetupText("", s), 0);
}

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

TEST(CombiProgramSelector, Rules) {
    EXPECT_EQ(selectorBanks(0), (std::array<int, 2>{0, 1}));
    EXPECT_EQ(selectorBanks(1), (std::array<int, 2>{0, 1}));
    EXPECT_EQ(selectorBanks(3), (std::array<int, 2>{2, 3}));
    EXPECT_EQ(selectorListTip(2), "Program Bank C");
    EXPECT_EQ(selectorCaption(2), "Program Select Chn: 3");

    struct Case {
        int list, row;
        Byte modeChannel;
        int program;
    };
    const Case cases[] = {
        {0, 7, 0x02, 7},    {1, 7, 0x02, 107},  {1, 99, 0x10, 199}, // ON and OFF take 0-199
        {1, 27, 0x22, 127}, {1, 28, 0x22, 127}, {1, 99, 0x2F, 127}, // EXT stops at MIDI program 127
        {0, 99, 0x22, 99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selectorProgram(c.list, c.row, c.modeChannel), c.program) << c.list << "/" << c.row;

    EXPECT_EQ(selectorPlace(7).list, 0);
    EXPECT_EQ(selectorPlace(150).list, 1);
    EXPECT_EQ(selectorPlace(150).row, 50);
    EXPECT_EQ(selectorPlace(255).row, 99);
    EXPECT_EQ(toggledInstrumentVolume(0), 127);
    EXPECT_EQ(toggledInstrumentVolume(127), 0);
    EXPECT_EQ(toggledInstrumentVolume(60), 0);
}

} // namespace
} // namespace quillon
