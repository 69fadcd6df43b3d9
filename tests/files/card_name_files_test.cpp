// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "files/card_name_files.h"
#include "model/pack7.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

// "Card1234\n" is exactly 9 bytes, so it yields nothing, and a file that is not there also gives
// an empty list.
TEST(CardNameFiles, CardFileOfNineBytesOrLessGivesNoEntries) {
    test::TempFolder folder;
    const std::string shortFile = "Card1234\n";
    test::writeBytes(folder / kMultisoundCardFile, Bytes(shortFile.begin(), shortFile.end()));
    EXPECT_TRUE(readCardNameFile(folder / kMultisoundCardFile).empty());
    EXPECT_TRUE(readCardNameFile(folder / "missing.nam").empty());
}

TEST(CardNameFiles, TablesTakeTheCardFilesOfTheDataFolder) {
    test::TempFolder folder;
    // Both CR LF and bare LF end a name, and trailing spaces stay part of the 10-character name.
    const std::string multi = "CardPiano \r\nCardBass  \n";
    const std::string drums = "CardKick  \n";
    test::writeBytes(folder / kMultisoundCardFile, Bytes(multi.begin(), multi.end()));
    test::writeBytes(folder / kDrumCardFile, Bytes(drums.begin(), drums.end()));
    // With true, card multisounds begin at index 256 and card drum sounds at 128; with false, drum
    // cards begin at 120. Multisound cards are labelled from C00, while drum cards carry their
    // table index.
    const NameTables pro = loadNameTables(true, folder.path());
    EXPECT_EQ(pro.multisounds[256], " C00  CardPiano ");
    EXPECT_EQ(pro.multisounds[257], " C01  CardBass  ");
    EXPECT_EQ(pro.drumSounds[128], " C128  CardKick  ");
    const NameTables plain = loadNameTables(false, folder.path());
    EXPECT_EQ(plain.drumSounds[120], " C120  CardKick  ");
    test::TempFolder empty;
    // Without card files, the table loaded with false has 255 multisounds.
    EXPECT_EQ(loadNameTables(false, empty.path()).multisounds.size(), 255u);
}

TEST(CardNameFiles, ReceivedCardNamesReplaceTheFileAndTheTable) {
    test::TempFolder folder;
    NameTables tables = loadNameTables(false, folder.path());
    // Two names of 10 characters each, packed after a 7-byte header and closed with 0xF7.
    const std::string names = "Card One  Card Two  ";
    Bytes m{0xF0, 0x42, 0x30, 0x2B, 0x45, 0x00, 0x02};
    const Bytes packed = Pack7(Bytes(names.begin(), names.end()), packedLength(names.size()));
    m.insert(m.end(), packed.begin(), packed.end());
    m.push_back(0xF7);
    // Storing writes one name per CR LF line and puts the cards after the 255 multisound entries,
    // C00 at 255 and C01 at 256, for 257 in all. The drum table keeps its 120 entries.
    ASSERT_TRUE(storeCardNames(m, folder.path(), tables, false));
    const Bytes file = test::readBytes(folder / kMultisoundCardFile);
    EXPECT_EQ(std::string(file.begin(), file.end()), "Card One  \r\nCard Two  \r\n");
    ASSERT_EQ(tables.multisounds.size(), 257u);
    EXPECT_EQ(tables.multisounds[256], " C01  Card Two  ");
    EXPECT_EQ(tables.drumSounds.size(), 120u);
}

} // namespace
} // namespace quillon
