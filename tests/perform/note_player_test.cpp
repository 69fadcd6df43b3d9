// SPDX-License-Identifier: GPL-3.0-or-later
#include "perform/note_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon {
namespace {

// One step of a key sequence: "+X" presses X, "-X" releases it, "rX" is the keyboard's auto-repeat of
// a held X, "^C" presses C with Ctrl held; "k+" and the like are the numeric pad's keys.
ComputerKey keyOf(const std::string& step) {
    // The first character sets the flags and the second is the key code. '+' and '-' set no flag,
    // so a press and a release build the same key and only play() tells them apart.
    ComputerKey key;
    if (step[0] == 'k') {
        key.keypad = true;
        key.code = step[1];
        return key;
    }
    key.code = step[1];
    key.autoRepeat = step[0] == 'r';
    key.commandHeld = step[0] == '^';
    return key;
}

// Pads 1 to 9 play notes 36 to 44 on channel index 9 (status 0x99). Pad 3, key "3", is replaced by
// note 38 on channel index 4 (0x94).
PadSounds pads() {
    PadSounds p;
    for (int i = 0; i < 9; ++i)
        p[static_cast<std::size_t>(i)] = {36 + i, 9, "Pad " + std::to_string(i + 1)};
    p[2] = {38, 4, "Snare"};
    return p;
}

// Steps starting with '-' go to keyUp and all others to keyDown with the pad table. The messages
// of all steps are joined in order.
ShortMessages play(NotePlayer& player, const std::vector<std::string>& steps) {
    ShortMessages sent;
    for (const std::string& step : steps) {
        const bool up = step[0] == '-';
        const PlayerOutput out = up ? player.keyUp(keyOf(step)) : player.keyDown(keyOf(step), pads());
        sent.insert(sent.end(), out.messages.begin(), out.messages.end());
    }
    return sent;
}

struct Sequence {
    const char* name;
    std::vector<std::string> steps;
    ShortMessages sent;
};

class NotePlayerSequences : public testing::TestWithParam<Sequence> {};

// Each sequence starts from a fresh player: channel 1, velocity 100, octave base 48.
TEST_P(NotePlayerSequences, SendExactlyTheseMessages) {
    NotePlayer player;
    EXPECT_EQ(play(player, GetParam().steps), GetParam().sent);
}

// At base 48, X plays the base note, D one semitone above, C two, V four and '.' twelve. R moves
// the base to 36, O to 96 and Y to 60. k* raises the channel by one, k+ and k- step the velocity
// by 5, and auto-repeats of a held key send nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, NotePlayerSequences,
    testing::Values(
        Sequence{"HeldKeySendsOneNoteOn", {"+X", "rX", "rX", "-X"}, {{0x90, 48, 100}, {0x80, 48, 0}}},
        // The octave changes while X is held: its note-off still reaches the note that sounds.
        Sequence{"OctaveChangeWhileHeld",
                 {"+X", "+R", "-X", "+X", "-X"},
                 {{0x90, 48, 100}, {0x80, 48, 0}, {0x90, 36, 100}, {0x80, 36, 0}}},
        Sequence{"ChannelChangeWhileHeld",
                 {"+C", "k*", "-C", "+C", "-C"},
                 {{0x90, 50, 100}, {0x80, 50, 0}, {0x91, 50, 100}, {0x81, 50, 0}}},
        Sequence{
            "ChromaticOctave",
            {"+X", "+D", "+.", "-.", "-D", "-X"},
            {{0x90, 48, 100}, {0x90, 49, 100}, {0x90, 60, 100}, {0x80, 60, 0}, {0x80, 49, 0}, {0x80, 48, 0}}},
        Sequence{"TopOctave", {"+O", "+.", "-."}, {{0x90, 108, 100}, {0x80, 108, 0}}},
        Sequence{"PadKeyOnItsChannel", {"+3", "r3", "-3"}, {{0x94, 38, 100}, {0x84, 38, 0}}},
        Sequence{"NumericPadDigitIsAPadToo", {"k1", "-1"}, {{0x99, 36, 100}, {0x89, 36, 0}}},
        Sequence{"ShortcutsPlayNothing", {"^C", "^W", "+X", "-C", "-X"}, {{0x90, 48, 100}, {0x80, 48, 0}}},
        Sequence{"ReleaseOfAKeyNeverPressed", {"-X", "-3"}, {}},
        Sequence{"VelocityKeysApply",
                 {"k+", "+X", "-X", "k-", "k-", "+V", "-V"},
                 {{0x90, 48, 105}, {0x80, 48, 0}, {0x90, 52, 95}, {0x80, 52, 0}}},
        Sequence{
            "YIsAnOctaveKeyZIsNothing", {"+Y", "+X", "-X", "+Z", "-Z"}, {{0x90, 60, 100}, {0x80, 60, 0}}}),
    [](const testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

// Space sends controller 123 with value 0 on each channel 0xB0 to 0xBF, in order. It forgets X, so
// X's later release sends nothing.
TEST(NotePlayer, SpaceSilencesAllSixteenChannelsAndForgetsHeldKeys) {
    NotePlayer player;
    play(player, {"+X"});
    const ShortMessages sent = play(player, {"+ ", "-X"});
    ASSERT_EQ(sent.size(), 16u);
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(sent[static_cast<std::size_t>(c)], (ShortMessage{static_cast<Byte>(0xB0 + c), 123, 0}));
    EXPECT_FALSE(player.holding());
}

// From 121 one step up reaches 126 and the next stays there. Thirty steps down from 100 stop at 5,
// and setVelocity(0) stores 1.
TEST(NotePlayer, VelocityStepsStopAt126AndNeverReachZero) {
    NotePlayer player;
    player.setVelocity(121);
    EXPECT_EQ(player.keyDown(keyOf("k+"), pads()).status, " Note Velocity: 126");
    EXPECT_EQ(player.keyDown(keyOf("k+"), pads()).status, " Note Velocity: 126");
    player.setVelocity(100);
    for (int i = 0; i < 30; ++i)
        player.keyDown(keyOf("k-"), pads());
    EXPECT_EQ(player.velocity(), 5);
    player.setVelocity(0);
    EXPECT_EQ(player.velocity(), 1);
}

// k/ at channel 1 stays at 1. After 21 k* presses the shown channel is 16 (channel() is
// zero-based, 15), and playingChanged is still reported though the channel no longer moved.
TEST(NotePlayer, ChannelStepsStayWithinSixteen) {
    NotePlayer player;
    EXPECT_EQ(player.keyDown(keyOf("k/"), pads()).status, " Play Channel: 1");
    for (int i = 0; i < 20; ++i)
        player.keyDown(keyOf("k*"), pads());
    const PlayerOutput out = player.keyDown(keyOf("k*"), pads());
    EXPECT_EQ(out.status, " Play Channel: 16");
    EXPECT_TRUE(out.playingChanged);
    EXPECT_EQ(player.channel(), 15);
}

// Note 48 is named C3 and note 38 D2. The pad status shows its channel plus one and its name after
// a slash.
TEST(NotePlayer, StatusTexts) {
    NotePlayer player;
    EXPECT_EQ(player.keyDown(keyOf("+X"), pads()).status, " Play Chn. 1 Key: C3 Vel: 100");
    EXPECT_EQ(player.keyDown(keyOf("+3"), pads()).status, " Play Drum Chn. 5 Key: D2 Vel: 100 / Snare");
    const char* const octaves[] = {" Octave -2", " Octave -1", " Octave 0", " Octave 1", " Octave 2",
                                   " Octave 3",  " Octave 4",  " Octave 5", " Octave 6"};
    // Key o of QWERTYUIO sets the base to 12 * o and is shown as octave o - 2.
    for (int o = 0; o < 9; ++o) {
        const PlayerOutput out = player.keyDown(keyOf(std::string("+") + "QWERTYUIO"[o]), pads());
        EXPECT_EQ(out.status, octaves[o]);
        EXPECT_EQ(player.octaveBase(), 12 * o);
        // The mouse keyboards play from the same octave, so they are told.
        EXPECT_TRUE(out.playingChanged);
    }
}

// Layout 1 maps the Z key to the octave base 60; Y then plays nothing and leaves the base alone.
TEST(NotePlayer, QwertzSwapsYAndZ) {
    NotePlayer player;
    player.setLayout(1);
    // The key that reports Z sits where QWERTY has Y.
    EXPECT_EQ(player.keyDown(keyOf("+Z"), pads()).status, " Octave 3");
    EXPECT_EQ(player.octaveBase(), 60);
    EXPECT_TRUE(player.keyDown(keyOf("+Y"), pads()).status.empty());
    EXPECT_EQ(player.octaveBase(), 60);
}

// releaseAll sends note-offs only for keys that sound, here X at 48 and pad 3, not the octave key
// R. It then forgets them, so a second call and the later key-ups send nothing. X next plays 36
// because R's octave change stays.
TEST(NotePlayer, FocusLossReleasesWhatIsHeldOnce) {
    NotePlayer player;
    play(player, {"+X", "+3", "+R"});
    EXPECT_EQ(player.releaseAll(), (ShortMessages{{0x80, 48, 0}, {0x84, 38, 0}}));
    EXPECT_TRUE(player.releaseAll().empty());
    EXPECT_TRUE(play(player, {"-X", "-3"}).empty());
    // The key plays again at once: no flag was left behind.
    EXPECT_EQ(play(player, {"+X"}), (ShortMessages{{0x90, 36, 100}}));
}

// A pad note of 300, a channel of 40 and a base of 500 still give data bytes below 0x80 and a
// status below 0xA0, which admits only note-off and note-on.
TEST(NotePlayer, NoDataByteOfEightyHexFromAnyPadTable) {
    NotePlayer player;
    PadSounds wild;
    wild.fill({300, 40, "x"});
    player.setOctaveBase(500);
    for (const char* key : {"+X", "+.", "+1", "+9"})
        for (const ShortMessage& m : player.keyDown(keyOf(key), wild).messages) {
            EXPECT_LT(m.data1, 0x80);
            EXPECT_LT(m.data2, 0x80);
            EXPECT_LT(m.status, 0xA0);
        }
}

// The player claims note keys, space and the numeric pad's velocity keys. It leaves other letters,
// Ctrl combinations and the main row's plus to other handlers.
TEST(NotePlayer, PlaysKeyTellsWhichKeysAreItsOwn) {
    NotePlayer player;
    EXPECT_TRUE(player.playsKey(keyOf("+X")));
    EXPECT_TRUE(player.playsKey(keyOf("+ ")));
    EXPECT_TRUE(player.playsKey(keyOf("k+")));
    EXPECT_FALSE(player.playsKey(keyOf("+A")));
    EXPECT_FALSE(player.playsKey(keyOf("^X")));
    EXPECT_FALSE(player.playsKey(keyOf("++"))); // the main row's plus is no velocity key
}

} // namespace
} // namespace quillon
