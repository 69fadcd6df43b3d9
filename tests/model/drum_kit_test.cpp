// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/drum_kit.h"

namespace quillon {
namespace {

// Tests the drum-kit table: how each drum field packs into an entry's seven bytes, and which
// fields become parameter-change messages and what those look like. It checks that applying a
// message to a second table reproduces the editor's edit. It also covers initializing kits,
// exchanging and pasting drums, auditioning, texts and ganging. The helper fills every entry with
// bytes derived from its index, so any misplaced write shows as a difference.
DrumKitTable sampleTable() {
    DrumKitTable t{};
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] =
            DrumKitEntry{static_cast<Byte>(i % 120), static_cast<Byte>(30 + i % 70), static_cast<Byte>(i),
                         static_cast<Byte>(i * 3),   static_cast<Byte>(i * 5),       static_cast<Byte>(i * 7),
                         static_cast<Byte>(i * 11)};
    return t;
}

TEST(DrumKit, TuneMinus5OnDrum12OfKitB2IsStoredAndSentAsTheInstrumentReadsIt) {
    DrumKitTable drums{};
    // Kit 3 is named B2 and is the second kit of pair 1, which is why the message below uses
    // kit-in-pair 1.
    DrumKitEntry& e = drums[kitStart(3) + 12];
    setDrumField(e, DrumField::Tune, -5);
    // -5 is stored as a signed byte: 256 - 5 = 251 = 0xFB.
    EXPECT_EQ(e[3], 0xFB);
    const auto m = drumFieldMessage(1, 12, DrumField::Tune, e, 0);
    ASSERT_TRUE(m);
    // The value pair 0x7B, 0x7F is -5 in 14 bits: 16384 - 5 = 16379 = 127 * 128 + 123. 0x0C is
    // drum 12 and 0x03 the tune parameter.
    EXPECT_EQ(*m, (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x53, 0x00, 0x01, 0x0C, 0x03, 0x7B, 0x7F, 0xF7}));
}

TEST(DrumKit, PanAndGroupShareByte2) {
    DrumKitEntry e{};
    setDrumField(e, DrumField::Group, 3);
    setDrumField(e, DrumField::Pan, 8);
    // Group takes the high nibble and pan the low one: group 3 and pan 8 give 0x38.
    EXPECT_EQ(e[2], 0x38);
    EXPECT_EQ(drumField(e, DrumField::Group), 3);
    // Although they share a byte, pan and group go out as separate parameters, 0x06 and 0x07, each
    // carrying only its own value.
    EXPECT_EQ(*drumFieldMessage(0, 0, DrumField::Pan, e, 0),
              (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x53, 0x00, 0x00, 0x00, 0x06, 0x08, 0x00, 0xF7}));
    EXPECT_EQ(*drumFieldMessage(0, 0, DrumField::Group, e, 0),
              (Bytes{0xF0, 0x42, 0x30, 0x2B, 0x53, 0x00, 0x00, 0x00, 0x07, 0x03, 0x00, 0xF7}));
    setDrumField(e, DrumField::Pan, 15);
    // Setting pan again replaces only the low nibble and keeps group 3, giving 0x3F.
    EXPECT_EQ(e[2], 0x3F);
}

TEST(DrumKit, TheKeyAndTheSendsAreNeverSentSingly) {
    DrumKitEntry e{};
    setDrumField(e, DrumField::SendC, 4);
    setDrumField(e, DrumField::SendD, 9);
    // SendD takes the high nibble and SendC the low one: 9 and 4 give 0x94.
    EXPECT_EQ(e[6], 0x94);
    for (const DrumField f : {DrumField::Key, DrumField::SendC, DrumField::SendD})
        EXPECT_FALSE(drumFieldMessage(0, 0, f, e, 0));
    EXPECT_EQ(drumSendText(drumField(e, DrumField::SendC)), "5");
    EXPECT_EQ(drumSendText(drumField(e, DrumField::SendD)), "P");
}

// Every value of every field travels as 7-bit data bytes; a sound of 128 or more as low and high part.
TEST(DrumKit, NoDataByteOfADrumMessageHasItsTopBitSet) {
    // Every byte value from 0 to 255 is tried in every field except the key byte.
    for (int v = 0; v < 256; ++v) {
        DrumKitEntry e{static_cast<Byte>(v), 0,
                       static_cast<Byte>(v), static_cast<Byte>(v),
                       static_cast<Byte>(v), static_cast<Byte>(v),
                       static_cast<Byte>(v)};
        for (const Bytes& m : drumEntryMessages(1, 59, e, 15)) {
            ASSERT_EQ(m.size(), 12u);
            // The first and last bytes are the 0xF0 and 0xF7 frame bytes, so they are skipped.
            for (std::size_t i = 1; i + 1 < m.size(); ++i)
                EXPECT_LT(m[i], 0x80) << v << " byte " << i;
        }
    }
    DrumKitEntry e{130};
    const Bytes m = *drumFieldMessage(0, 5, DrumField::Sound, e, 0);
    // Sound 130 goes out as low part 2 and high part 1, since 130 = 128 + 2.
    EXPECT_EQ(m[9], 0x02);
    EXPECT_EQ(m[10], 0x01);
}

// What the instrument takes from a message is what the editor stored, for every field and both pairs.
TEST(DrumKit, AParameterChangeGivesTheInstrumentTheStoredField) {
    struct Case {
        DrumField field;
        int value;
    };
    for (const int pair : {0, 1})
        for (const int kitInPair : {0, 1})
            for (const Case c :
                 {Case{DrumField::Sound, 130}, Case{DrumField::Sound, 0}, Case{DrumField::Tune, -120},
                  Case{DrumField::Tune, 120}, Case{DrumField::Level, -99}, Case{DrumField::Decay, 45},
                  Case{DrumField::Pan, 15}, Case{DrumField::Group, 9}}) {
                DrumKitTable editor = sampleTable();
                DrumKitTable instrument = editor;
                // A kit's table index is 2 * pair + kit-in-pair, and drum 59 is the last drum of a
                // kit.
                const std::size_t at = kitStart(2 * pair + kitInPair) + 59;
                setDrumField(editor[at], c.field, c.value);
                const auto m = drumFieldMessage(kitInPair, 59, c.field, editor[at], 0);
                ASSERT_TRUE(m);
                // The instrument table is a copy of the editor's taken before the edit. Equality
                // after applying therefore proves that the message carries exactly the stored
                // field and touches nothing else.
                EXPECT_TRUE(applyDrumParameterChange(instrument, pair, *m));
                EXPECT_EQ(instrument, editor) << pair << kitInPair << " " << c.value;
            }
    DrumKitTable t = sampleTable();
    const DrumKitTable before = t;
    // These are rejected: an unknown parameter number, a drum index of 60 past the last drum, and
    // a message cut to eleven bytes. None of them may change the table.
    EXPECT_FALSE(applyDrumParameterChange(t, 0, drumParameterMessage(0, 0, 2, 5, 0))); // no parameter 2
    Bytes past = drumParameterMessage(0, 0, 3, 5, 0);
    past[7] = 60;
    EXPECT_FALSE(applyDrumParameterChange(t, 0, past));
    EXPECT_FALSE(applyDrumParameterChange(t, 0, ByteView(past).first(11)));
    EXPECT_EQ(t, before);
}

TEST(DrumKit, InitializeKitZeroesTheKitButItsKeys) {
    DrumKitTable t = sampleTable();
    const DrumKitTable before = t;
    initializeKit(t, 2);
    for (std::size_t i = 0; i < kDrumKitSize; ++i)
        EXPECT_EQ(t[kitStart(2) + i], (DrumKitEntry{0, static_cast<Byte>(35 + i), 0, 0, 0, 0, 0}));
    EXPECT_EQ(t[kitStart(2)][1], 35);
    EXPECT_EQ(t[kitStart(2) + 59][1], 94);
    // The other three kits stay byte for byte as they were.
    for (const int other : {0, 1, 3})
        for (std::size_t i = 0; i < kDrumKitSize; ++i)
            EXPECT_EQ(t[kitStart(other) + i], before[kitStart(other) + i]);
}

TEST(DrumKit, ExchangeAndPasteKeepEachDrumsKey) {
    DrumKitTable t = sampleTable();
    const DrumKitEntry five = t[5], twelve = t[12];
    // Exchange swaps every byte except byte 1, so each drum keeps its own key while taking the
    // other's settings.
    exchangeDrums(t, 5, 12);
    DrumKitEntry expected5 = twelve, expected12 = five;
    expected5[1] = five[1];
    expected12[1] = twelve[1];
    EXPECT_EQ(t[5], expected5);
    EXPECT_EQ(t[12], expected12);

    DrumKitEntry target = t[40];
    // Paste copies the source entry into the target but leaves the target's byte 1.
    pasteDrumSound(target, five);
    DrumKitEntry expected = five;
    expected[1] = t[40][1];
    EXPECT_EQ(target, expected);
}

TEST(DrumKit, AnAuditionNeverPlaysANoteAbove127) {
    struct Case {
        int key, octaves;
        std::optional<int> note;
    };
    // Keys of 128 or more give no note. Otherwise the expected notes rise twelve per octave
    // without passing 127: 36 with two octaves gives 60, 110 with two gives 122, 120 with two
    // stays at 120, and 60 with five gives 84.
    for (const Case c :
         {Case{36, 0, 36}, Case{36, 2, 60}, Case{110, 2, 122}, Case{120, 2, 120}, Case{127, 1, 127},
          Case{115, 1, 127}, Case{128, 0, std::nullopt}, Case{200, 2, std::nullopt}, Case{60, 5, 84}})
        EXPECT_EQ(auditionNote(c.key, c.octaves), c.note) << c.key << " " << c.octaves;
}

TEST(DrumKit, TextsOfAnyStoredByte) {
    const NameTables t = buildNameTables(false, {}, {});
    // Sound indexes past the list read as C plus the index minus 120, so 200 reads as C80, and
    // index 0 lists as No Assign.
    EXPECT_EQ(drumSoundText(t.drumSounds, static_cast<int>(t.drumSounds.size())), "C0");
    EXPECT_EQ(drumSoundText(t.drumSounds, 1), " 000  Fat Kick");
    EXPECT_EQ(drumListLine(t.drumSounds, 7, DrumKitEntry{1}), "07  Fat Kick");
    EXPECT_EQ(drumListLine(t.drumSounds, 7, DrumKitEntry{0}), "07  No Assign");
    EXPECT_EQ(drumListLine(t.drumSounds, 59, DrumKitEntry{200}), "59  C" + std::to_string(200 - 120));
    EXPECT_EQ(drumKeyText(36), "C2");
    // Values with no name read as a question mark followed by the number, for keys and groups
    // alike.
    EXPECT_EQ(drumKeyText(200), "?200");
    EXPECT_EQ(drumGroupText(0), "---");
    EXPECT_EQ(drumGroupText(3), "EX 3 ");
    EXPECT_EQ(drumGroupText(12), "?12");
    EXPECT_EQ(drumPanText(t, 5), "CNT");
    EXPECT_EQ(kitName(3), "B2");
}

// The gang's sixteen drums stay inside the kit and hold the drum clicked.
TEST(DrumKit, TheGangStartsWhereSixteenDrumsFitInTheKit) {
    // For every clicked drum, the gang of kGangSize drums must contain it and end inside the kit.
    for (int clicked = 0; clicked < kDrumsPerKit; ++clicked) {
        const int first = gangFirstDrum(clicked);
        EXPECT_LE(first, clicked);
        EXPECT_GT(first + kGangSize, clicked);
        EXPECT_LE(first + kGangSize, kDrumsPerKit);
    }
    // Near the kit's end the gang shifts back: 50 gives 44, and 44 + 16 = 60 ends exactly at the
    // kit's end. Earlier drums start the gang themselves.
    EXPECT_EQ(gangFirstDrum(50), 44);
    EXPECT_EQ(gangFirstDrum(10), 10);
    // Each gang parameter works on its own byte.
    DrumKitEntry e{1, 2, 0x20, 3, 4, 5, 6};
    EXPECT_EQ(drumField(e, gangField(GangParameter::Tune)), 3);
    EXPECT_EQ(drumField(e, gangField(GangParameter::Level)), 4);
    EXPECT_EQ(drumField(e, gangField(GangParameter::Decay)), 5);
    // Gang pan writes only the low nibble of byte 2: 0x20 with pan 5 gives 0x25.
    setDrumField(e, gangField(GangParameter::Pan), 5);
    EXPECT_EQ(e, (DrumKitEntry{1, 2, 0x25, 3, 4, 5, 6}));
}

} // namespace
} // namespace quillon
