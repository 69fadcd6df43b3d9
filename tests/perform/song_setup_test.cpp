// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/initial_records.h"
#include "perform/combi_program_selector.h"
#include "perform/song_setup.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

// 64 is the centre. Below it the text is L and 64 minus the value (10 gives L54); above it R and
// the value minus 64 (127 gives R63).
TEST(SongSetup, PanTexts) {
    const std::pair<int, const char*> cases[] = {{70, "R6"}, {64, "CNT"},  {10, "L54"},
                                                 {0, "L64"}, {127, "R63"}, {63, "L1"}};
    for (const auto& [pan, text] : cases)
        EXPECT_EQ(panText(pan), text) << pan;
}

// The middle is the midpoint of the range with the fraction cut: 63 for 0 to 127, 7 for 0 to 14
// and 0 for -99 to 99.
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

// Each of the 16 channels gives bank select (controller 0x20), program change, volume (controller
// 7) and pan (controller 10), so channel index 2 fills entries 8 to 11. Program 150 splits into
// bank 1 and program 50 (0x32). Untouched channels get program 0 and pan 64.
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

// Byte 0 is the status, so only the data bytes from index 1 are checked.
TEST(SongSetup, NoMessageCarriesADataByteOf80hOrMore) {
    // Values from outside their ranges (a foreign setup, a slip in a caller) are clamped, never wrapped.
    const std::vector<Bytes> messages = {channelProgramMessages(3, 250)[0], channelProgramMessages(3, 250)[1],
                                         channelProgramMessages(3, -5)[1],  channelVolumeMessage(0, 300),
                                         channelPanMessage(15, -1),         channelPanMessage(20, 128)};
    for (const Bytes& m : messages)
        for (std::size_t i = 1; i < m.size(); ++i)
            EXPECT_LT(m[i], 0x80);
    // Program 250 is held at 199, giving bank 1 and program 99; volume 300 is held at 127.
    EXPECT_EQ(channelProgramMessages(3, 250), (std::vector<Bytes>{{0xB3, 0x20, 0x01}, {0xC3, 99}}));
    EXPECT_EQ(channelVolumeMessage(0, 300), (Bytes{0xB0, 0x07, 127}));
}

// Program 107 is bank index 1 (B), row 07. Names are padded to ten characters, so "Piano" gets
// five trailing spaces.
TEST(SongSetup, ProgramLabels) {
    ProgramBanks banks{initialProgramBank(), initialProgramBank(), initialProgramBank(),
                       initialProgramBank()};
    setRecordName(banks[1][7], "Strings   ");
    setRecordName(banks[0][0], "Piano");
    EXPECT_EQ(songProgramLabel(107, banks), " B:07 Strings   ");
    EXPECT_EQ(songProgramLabel(0, banks), " A:00 Piano     ");
}

// selectorBanks gives banks 0 and 1 for arguments 0 and 1 and banks 2 and 3 for 3. The tip letters
// the bank and the caption numbers the channel from 1.
TEST(CombiProgramSelector, Rules) {
    EXPECT_EQ(selectorBanks(0), (std::array<int, 2>{0, 1}));
    EXPECT_EQ(selectorBanks(1), (std::array<int, 2>{0, 1}));
    EXPECT_EQ(selectorBanks(3), (std::array<int, 2>{2, 3}));
    EXPECT_EQ(selectorListTip(2), "Program Bank C");
    EXPECT_EQ(selectorCaption(2), "Program Select Chn: 3");

    // List 1 adds 100 to the row. Mode bytes 0x02 and 0x10 allow up to 199, while 0x22 and 0x2F
    // hold the result at 127, so rows 27 and 28 of list 1 both give 127.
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

    // selectorPlace inverts this: 150 is list 1 row 50, and 255 is held at row 99.
    EXPECT_EQ(selectorPlace(7).list, 0);
    EXPECT_EQ(selectorPlace(150).list, 1);
    EXPECT_EQ(selectorPlace(150).row, 50);
    EXPECT_EQ(selectorPlace(255).row, 99);
    // Only 0 toggles to 127; every other volume, 60 included, goes to 0.
    EXPECT_EQ(toggledInstrumentVolume(0), 127);
    EXPECT_EQ(toggledInstrumentVolume(127), 0);
    EXPECT_EQ(toggledInstrumentVolume(60), 0);
}

} // namespace
} // namespace quillon
