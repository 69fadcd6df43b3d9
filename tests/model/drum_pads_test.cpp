// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/drum_pads.h"

namespace quillon {
namespace {

// Tests the drum-pad settings file and the pad helpers. It covers formatting and parsing the
// sixteen pads' names, notes and channels, clamping or rejecting bad text, the channel choices,
// recognizing a MIDI strike, and the computer keys that play pads. Parsing is expected to return a
// full table with every field in range, whatever the input.
TEST(DrumPads, TheFileReadsBackWhatWasWritten) {
    DrumPadTable pads{};
    for (std::size_t i = 0; i < kPadCount; ++i)
        pads[i] = DrumPad{"Pad " + std::to_string(i), static_cast<int>(36 + i), static_cast<int>(i % 16)};
    // An empty name must survive the round trip.
    pads[3].name = "";
    const std::string text = formatDrumPads(pads);
    // rfind at position 0 checks that the text begins with the section header and the first name,
    // using CR LF line ends.
    EXPECT_EQ(text.rfind("[Drum Calibration]\r\nPad 0\r\n", 0), 0u);
    EXPECT_EQ(parseDrumPads(text), pads);
}

// Whatever the file holds, reading it ends with sixteen pads inside their ranges.
TEST(DrumPads, GarbageLinesReadAsTheDefaults) {
    std::string text = "[Drum Calibration]\n";
    for (int i = 0; i < 16; ++i)
        text += "Name" + std::to_string(i) + "\n";
    // Whole numbers from 0 to 127 survive, with surrounding spaces allowed as in " 40 ".
    // Out-of-range, negative, empty, non-numeric, exponent and overlong text all read as 0.
    const char* notes[16] = {"38", "200", "-5",          "abc", "",   " 40 ", "127", "128",
                             "0",  "1e3", "99999999999", "36",  "36", "36",   "36",  "36"};
    for (const char* n : notes)
        text += std::string(n) + "\r\n";
    // Only four channel lines are given, yet pads 4 to 15 must still end up with a channel from 0
    // to 15.
    const char* channels[4] = {"9", "16", "-1", "x"};
    for (const char* c : channels)
        text += std::string(c) + "\n";
    const DrumPadTable pads = parseDrumPads(text);
    const int expectedNotes[16] = {38, 0, 0, 0, 0, 40, 127, 0, 0, 0, 0, 36, 36, 36, 36, 36};
    for (std::size_t i = 0; i < kPadCount; ++i) {
        EXPECT_EQ(pads[i].name, "Name" + std::to_string(i));
        EXPECT_EQ(pads[i].note, expectedNotes[i]) << i;
        EXPECT_GE(pads[i].channel, 0);
        EXPECT_LE(pads[i].channel, 15);
    }
    EXPECT_EQ(pads[0].channel, 9);
    // 16 and -1 fall outside 0 to 15, so they read as 0.
    EXPECT_EQ(pads[1].channel, 0);
    EXPECT_EQ(pads[2].channel, 0);
    // Nothing at all, or binary noise, gives the defaults.
    EXPECT_EQ(parseDrumPads(""), DrumPadTable{});
    const std::string noise("\x00\xff\n\x80\r\n\n", 7);
    const DrumPadTable fromNoise = parseDrumPads(noise);
    EXPECT_EQ(fromNoise[5], DrumPad{});
}

TEST(DrumPads, ATypedNoteStopsAt127) {
    // Unlike the file parser, typed text above 127 is clamped to 127, while negative, empty or
    // partly numeric text gives no note.
    EXPECT_EQ(padNoteFromText("200"), 127);
    EXPECT_EQ(padNoteFromText("38"), 38);
    EXPECT_EQ(padNoteFromText("0"), 0);
    EXPECT_FALSE(padNoteFromText("-5"));
    EXPECT_FALSE(padNoteFromText(""));
    EXPECT_FALSE(padNoteFromText("4a"));
}

TEST(DrumPads, AllTenSetsEveryPadToChannel9) {
    DrumPadTable pads{};
    const auto& choices = padChannelChoices();
    EXPECT_EQ(choices[0], "Ch 1");
    EXPECT_EQ(choices[25], "All=10");
    // Choice 25, All=10, sets every pad to channel index 9, which displays as Ch 10.
    applyPadChannelChoice(pads, 2, 25);
    for (const DrumPad& p : pads)
        EXPECT_EQ(padChannelText(p.channel), "Ch 10");
    applyPadChannelChoice(pads, 2, 4);
    // Choice 4 sets only pad 2 to channel 4 and leaves pad 3 at 9.
    EXPECT_EQ(pads[2].channel, 4);
    EXPECT_EQ(pads[3].channel, 9);
}

// Only a note-on with a velocity is a strike: controllers, note-offs, pitch bend, after-touch are not.
TEST(DrumPads, OnlyANoteOnWithAVelocityIsAStrike) {
    const auto strike = padStrikeFrom(0x99, 38, 100);
    ASSERT_TRUE(strike);
    EXPECT_EQ(strike->note, 38);
    EXPECT_EQ(strike->velocity, 100);
    // The channel comes from the status byte's low nibble: 0x99 is a note-on on channel index 9.
    EXPECT_EQ(strike->channel, 9);
    // These are note-off, control change, pitch bend, polyphonic after-touch, channel after-touch
    // and program change, all on channel index 9.
    for (const Byte status : {Byte{0x89}, Byte{0xB9}, Byte{0xE9}, Byte{0xA9}, Byte{0xD9}, Byte{0xC9}})
        EXPECT_FALSE(padStrikeFrom(status, 38, 100)) << int(status);
    // A note-on with velocity 0 is not a strike.
    EXPECT_FALSE(padStrikeFrom(0x99, 38, 0));
    const NameTables t = buildNameTables(false, {}, {});
    EXPECT_EQ(padStrikeText(*strike), " Note No. 38 - D2. Velocity - 100");
}

TEST(DrumPads, ComputerKeys1To9PlayPads1To9) {
    // Keys '1' to '9' map to pad indexes 0 to 8, while '0' and letters map to no pad.
    EXPECT_EQ(padForComputerKey('1'), 0u);
    EXPECT_EQ(padForComputerKey('9'), 8u);
    EXPECT_FALSE(padForComputerKey('0'));
    EXPECT_FALSE(padForComputerKey('a'));
}

} // namespace
} // namespace quillon
