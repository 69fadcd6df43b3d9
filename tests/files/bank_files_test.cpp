// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include "files/bank_files.h"
#include "files/dump_file.h"
#include "model/dump_codec.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

TEST(BankFiles, PairsAndSingleBanksByName) {
    auto m = std::make_unique<DataModel>();
    test::fillModel(*m);
    // With bank B shown the pair starts at A: ".1pb" saves bank A, anything else banks A and B.
    const Bytes single = programBanksFile(*m, 0, "mine.1PB");
    // The single-bank file is the bank's records back to back, with no message framing around
    // them.
    EXPECT_EQ(single, concatRecords(m->programs[0]));
    const Bytes pair = programBanksFile(*m, 1, "pair.01b");
    // Two banks of 100 records of 172 bytes are 34400 data bytes, and the pair file is the packed
    // message of them, 39322 bytes in all.
    ASSERT_EQ(pair.size(), 39322u);
    // Decoding the pair file gives model banks 1 and 2 back, in that order.
    const auto banks = decodeProgramBankPair(pair);
    EXPECT_EQ((*banks)[0], m->programs[1]);
    EXPECT_EQ((*banks)[1], m->programs[2]);
    // A raw combi bank is 100 records of 128 bytes, 12800 bytes. The same index with a .syx name
    // gives the packed two-bank message instead, 29265 bytes.
    EXPECT_EQ(combiBanksFile(*m, 0, "c.1cb").size(), 12800u);
    EXPECT_EQ(combiBanksFile(*m, 0, "c.syx").size(), 29265u);
}

TEST(BankFiles, DrumKitFilesHoldOneKit) {
    DrumKitTable drums = test::sampleDrums();
    const Bytes kit = drumKitFile(drums, 2);
    // A kit file is 420 bytes, 60 entries of 7 bytes. Kit 2 starts at table entry 120, so the file
    // begins with that entry.
    ASSERT_EQ(kit.size(), 420u);
    EXPECT_TRUE(std::equal(drums[120].begin(), drums[120].end(), kit.begin()));
    DrumKitTable other{};
    // A file one byte short is refused, and the table stays all zero.
    EXPECT_FALSE(loadDrumKitFile(other, 1, Bytes(419, 1)));
    EXPECT_EQ(other, DrumKitTable{});
    ASSERT_TRUE(loadDrumKitFile(other, 1, kit));
    // Loading into kit 1 fills entries 60 to 119 from the file's entries, and entry 0, outside the
    // kit, is left as it was.
    EXPECT_EQ(other[60], drums[120]);
    EXPECT_EQ(other[119], drums[179]);
    EXPECT_EQ(other[0], DrumKitEntry{});
}

TEST(BankFiles, DrumSoundsOfThe05RW) {
    // Sound numbers before and after conversion. Several inputs share one output (57 and 58 both
    // give 38), and 13 and everything from 165 up give 0.
    const std::pair<int, int> cases[] = {{0, 0},    {12, 12},   {13, 0},   {15, 13},  {16, 14},  {22, 17},
                                         {32, 27},  {41, 30},   {49, 31},  {50, 33},  {57, 38},  {58, 38},
                                         {59, 39},  {102, 101}, {112, 78}, {115, 81}, {122, 83}, {124, 83},
                                         {139, 95}, {164, 119}, {165, 0},  {255, 0}};
    for (const auto& [from, to] : cases)
        EXPECT_EQ(drumSoundFrom05W(from), to) << from;
}

TEST(BankFiles, A05RWEntryIsConverted) {
    const DrumKitEntry converted =
        convert05WDrumEntry({49, 60, static_cast<Byte>(7 * 32 + 31), 5, 200, 9, 77});
    EXPECT_EQ(converted[0], 31);          // drum sound
    EXPECT_EQ(converted[1], 60);          // key kept
    EXPECT_EQ(converted[2], 15 + 16 * 6); // pan step 15, group capped at 6
    EXPECT_EQ(converted[3], 5);           // tune kept
    EXPECT_EQ(converted[4], 228);         // -56 halved is -28
    EXPECT_EQ(converted[5], 4);           // 9 halved towards zero
    EXPECT_EQ(converted[6], 0);           // effect sends cleared
    // Pan steps come from the low five bits of byte 2 and rise unevenly: 2 gives 0, 3 gives 1, 30
    // gives 10, and 31 jumps to 15.
    const std::pair<int, int> pans[] = {{0, 0},  {2, 0},  {3, 1},   {14, 4}, {15, 5},
                                        {16, 6}, {21, 7}, {30, 10}, {31, 15}};
    for (const auto& [low, step] : pans)
        EXPECT_EQ(convert05WDrumEntry({0, 0, static_cast<Byte>(low), 0, 0, 0, 0})[2], step) << low;
}

TEST(BankFiles, ImportingAKitTouchesOnlyThatKit) {
    DrumKitTable drums = test::sampleDrums();
    const DrumKitTable before = drums;
    Bytes kit(420, 0);
    kit[0] = 13; // no 01W sound
    // A 421-byte file is refused before anything changes. A 420-byte one is imported into kit 3,
    // entries 180 to 239.
    EXPECT_FALSE(import05WKit(drums, 3, Bytes(421, 0)));
    ASSERT_TRUE(import05WKit(drums, 3, kit));
    // Sound 13 has no counterpart in the table above, so entry 180 gets sound 0. Entry 179, the
    // last of kit 2, is unchanged.
    EXPECT_EQ(drums[180][0], 0);
    EXPECT_EQ(drums[179], before[179]);
}

} // namespace
} // namespace quillon
