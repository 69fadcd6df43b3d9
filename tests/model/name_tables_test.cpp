// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/name_tables.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

// The table holds 217 texts indexed directly by the stored rate byte. The sampled entries change
// case, decimal places and padding at several boundaries (31/32, 99/100, 100/101, 168/169,
// 199/200), so each text is compared exactly, spaces included.
TEST(NameTables, EffectModulationRates) {
    const NameTable rates = buildEffectModRates();
    // Asserting the size first keeps the loop from indexing past a table that came out shorter.
    ASSERT_EQ(rates.size(), 217u);
    const std::pair<int, const char*> cases[] = {
        {0, "0.03hz"},   {31, "0.96hz"},  {32, "0.99Hz"},  {99, "3.00Hz"},  {100, "3.1 Hz"}, {101, "3.2 hz"},
        {168, "9.9 hz"}, {169, "10.0hz"}, {199, "13.0hz"}, {200, "14.0hz"}, {216, "30.0hz"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(rates[static_cast<std::size_t>(value)], text) << value;
}

TEST(NameTables, FixedTablesHaveTheirTextsAndIndexing) {
    // No Pro option and empty card lists, so only the fixed internal tables are built.
    const NameTables t = buildNameTables(false, {}, {});
    EXPECT_EQ(t.effectNames.size(), 48u);
    // Entry 0 is the OFF text, so effect n sits at index n and the table has 47 effects plus OFF.
    EXPECT_EQ(t.effectNames[0], "     OFF");
    EXPECT_EQ(t.effectNames[1], " 01  Hall");
    EXPECT_EQ(t.effectNames[47], " 47  Delay/RotSpk");
    EXPECT_EQ(t.waveShapes.size(), 60u);
    EXPECT_EQ(t.waveShapes[0], "00 Sine ");
    EXPECT_EQ(t.waveShapes[59], "59 Wurly");
    EXPECT_EQ(t.effectModWaveforms.size(), 42u);
    // The waveform name takes a signed value: -21..-1 run TRI+10 down to TRI-10 and 0..20 run
    // SIN-10 up to SIN+10, 21 texts each, which gives the 42 entries checked above.
    EXPECT_EQ(effectModWaveformName(t, -21), "TRI+10");
    EXPECT_EQ(effectModWaveformName(t, -11), "TRI 0");
    EXPECT_EQ(effectModWaveformName(t, -1), "TRI-10");
    EXPECT_EQ(effectModWaveformName(t, 0), "SIN-10");
    EXPECT_EQ(effectModWaveformName(t, 20), "SIN+10");
    EXPECT_EQ(lookup(t.octave, 0), "32'");
    EXPECT_EQ(lookup(t.octave, 2), "8'");
    EXPECT_EQ(lookup(t.pan, 15), "PRG");
    // An index past either end gives an empty text rather than failing.
    EXPECT_EQ(lookup(t.pan, 16), "");
    EXPECT_EQ(lookup(t.pan, -1), "");
    // Without the Pro option there are 255 multisounds, numbered 000 to 254 at their own indexes.
    EXPECT_EQ(t.multisounds.size(), 255u);
    EXPECT_EQ(t.multisounds[0], " 000  A.Piano");
    EXPECT_EQ(t.multisounds[254], " 254  Sine");
    EXPECT_EQ(t.drumSounds.size(), 120u);
    // Drum entry 0 is No Assign, so drum sound n is found at index n + 1 (Fat Kick 000 at 1, 118
    // at 119).
    EXPECT_EQ(t.drumSounds[0], " ---  No Assign");
    EXPECT_EQ(t.drumSounds[1], " 000  Fat Kick");
    EXPECT_EQ(t.drumSounds[119], " 118  Metronome 2");
}

TEST(NameTables, ProOptionAndCardNames) {
    // One name ends in CRLF and one in LF. Both endings are stripped and the trailing spaces of
    // each name are kept.
    const std::string multi = "CardPiano \r\nCardBass  \n";
    const std::string drums = "CardKick  \n";
    const NameTable cardMultisounds = cardNamesFromText(Bytes(multi.begin(), multi.end()));
    const NameTable cardDrums = cardNamesFromText(Bytes(drums.begin(), drums.end()));
    NameTable cardMulti;
    // Eleven names make the card numbers reach two digits (C00 to C10).
    for (int i = 0; i < 11; ++i)
        cardMulti.push_back("N" + std::to_string(i));

    // With the Pro option the internal list grows to 256 (255 is A.Piano2), and the card names
    // follow from index 256 as C plus a two-digit number.
    const NameTable multisounds = buildMultisoundNames(true, cardMulti);
    ASSERT_EQ(multisounds.size(), 256u + 11u);
    EXPECT_EQ(multisounds[255], " 255  A.Piano2");
    EXPECT_EQ(multisounds[256], " C00  N0");
    EXPECT_EQ(multisounds[266], " C10  N10");

    // Card drum names are labelled with their table index: C128 with the Pro option and C120
    // without it, right after the last internal drum.
    const NameTables pro = buildNameTables(true, cardMultisounds, cardDrums);
    EXPECT_EQ(pro.multisounds[256], " C00  CardPiano ");
    EXPECT_EQ(pro.multisounds[257], " C01  CardBass  ");
    EXPECT_EQ(pro.drumSounds[127], " 126  Quica");
    EXPECT_EQ(pro.drumSounds[128], " C128  CardKick  ");
    const NameTables plain = buildNameTables(false, cardMultisounds, cardDrums);
    EXPECT_EQ(plain.drumSounds[120], " C120  CardKick  ");
}

// Texts of nine bytes or fewer give no names at all. A longer text gives one name per line, LF or
// CRLF removed, including an empty line and a last line with no ending.
TEST(NameTables, CardNameTextOfNineBytesOrLessGivesNoEntries) {
    const std::pair<std::string, NameTable> cases[] = {
        {"", {}},
        {"Card1234\n", {}},
        {"Card123\r\n", {}},
        {"Card12345\n", {"Card12345"}},
        {"Card One  \r\nCard Two", {"Card One  ", "Card Two"}},
        {"Card One  \n\nCard Two  \n", {"Card One  ", "", "Card Two  "}},
    };
    for (const auto& [text, names] : cases)
        EXPECT_EQ(cardNamesFromText(Bytes(text.begin(), text.end())), names) << text;
}

} // namespace
} // namespace quillon
