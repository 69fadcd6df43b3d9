// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "model/name_tables.h"
#include "sequencer/drum_map.h"

namespace quillon {
namespace {

std::string text(ByteView bytes, std::size_t at, std::size_t length) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
}

// A kit whose drums all sit on keys no note has (128 and above), except those a test places.
DrumKitTable silentDrums() {
    DrumKitTable drums{};
    for (DrumKitEntry& e : drums)
        e[1] = 200;
    return drums;
}

const NameTable& drumSounds() {
    static const NameTable table = buildDrumNames(false, {});
    return table;
}

DrumMap gm64(const DrumKitTable& drums = silentDrums()) {
    return DrumMap::fromTemplate(DrumMapTemplate::Gm64, drumMapSoundNames(drumKit(drums, 0), drumSounds()));
}

TEST(DrumMap, FreshSixtyFourNoteMapIsTheCubaseFile) {
    const Bytes image = gm64().image();
    ASSERT_EQ(image.size(), 1630u);
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 10), (Bytes{'D', '1', '0', '1', 0, 0x40, 0, 0, 0, 0x18}));
    EXPECT_EQ(text(image, 1546, 4), "D200");
    EXPECT_EQ(Bytes(image.begin() + 1550, image.begin() + 1556), (Bytes{0, 1, 0, 0, 0, 0x40}));
    EXPECT_EQ(Bytes(image.end() - 10, image.end()), (Bytes{'S', '0', '0', '0', 0, 0, 0, 0, 0, 0}));
    // The first record: port 0, channel 1, note 98 in and out, length "64", quantize "32", levels 120 70 90
    // 110, instrument 15.
    EXPECT_EQ(Bytes(image.begin() + 10, image.begin() + 22),
              (Bytes{0, 0, 98, 7, 10, 120, 70, 90, 110, 98, 15, 0}));
    EXPECT_EQ(text(image, 22, 11), "Sound : 098");
    EXPECT_EQ(image[33], 0);
}

struct TemplateCase {
    DrumMapTemplate kind;
    std::size_t bytes, records;
    int rows;
    const char *firstNote, *lastNote;
};

class DrumMapTemplates : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(DrumMapTemplates, ShowTheirNotesUpwardAndReadBackUnchanged) {
    const TemplateCase& c = GetParam();
    const DrumMap map = DrumMap::fromTemplate(c.kind, defaultDrumMapSoundNames());
    const Bytes image = map.image();
    EXPECT_EQ(image.size(), c.bytes);
    EXPECT_EQ(map.recordCount(), c.records);
    ASSERT_EQ(map.rowCount(), c.rows);
    EXPECT_EQ(map.cellText(0, DrumMapColumn::InputNote), c.firstNote);
    EXPECT_EQ(map.cellText(c.rows - 1, DrumMapColumn::OutputNote), c.lastNote);
    for (int row = 1; row < map.rowCount(); ++row)
        EXPECT_EQ(map.rowRecord(row)[drum_map_byte::kInputNote],
                  map.rowRecord(row - 1)[drum_map_byte::kInputNote] + 1)
            << "row " << row;
    // Cubase lists the rows the editor shows first, in the same order.
    for (int row = 0; row < map.rowCount(); ++row)
        EXPECT_EQ(map.orderBlock()[10 + static_cast<std::size_t>(row)], map.recordOfRow(row));

    const DrumMapParse back = DrumMap::parse(image, c.kind == DrumMapTemplate::Gm88);
    ASSERT_TRUE(back.map) << back.error;
    EXPECT_EQ(back.map->image(), image);
    ASSERT_EQ(back.map->rowCount(), c.rows);
    for (int row = 0; row < c.rows; ++row)
        EXPECT_EQ(back.map->recordOfRow(row), map.recordOfRow(row));
}

INSTANTIATE_TEST_SUITE_P(All, DrumMapTemplates,
                         ::testing::Values(TemplateCase{DrumMapTemplate::Gm64, 1630, 64, 64, "B1", "D7"},
                                           TemplateCase{DrumMapTemplate::Gm88, 3230, 128, 88, "A0", "C8"},
                                           TemplateCase{DrumMapTemplate::Expanded, 3230, 128, 128, "C-1",
                                                        "off"}),
                         [](const ::testing::TestParamInfo<TemplateCase>& info) {
                             return std::to_string(info.param.records) + "Records" +
                                    std::to_string(info.param.rows) + "Rows";
                         });

TEST(DrumMap, NotesAreNamedByTheDrumThatPlaysThem) {
    DrumKitTable drums = silentDrums();
    drums[0] = {1, 47, 0, 0, 0, 0, 0};   // Fat Kick on note 47
    drums[1] = {2, 47, 0, 0, 0, 0, 0};   // a second drum on 47: the first one names the note
    drums[2] = {13, 38, 0, 0, 0, 0, 0};  // Snare 1, far from where the kit's position would put it
    drums[3] = {250, 60, 0, 0, 0, 0, 0}; // a card sound: its list line is too short for a name
    drums[4] = {3, 200, 0, 0, 0, 0, 0};  // a key beyond the notes names nothing
    drums[5] = {120, 61, 0, 0, 0, 0, 0}; // the first sound of a card whose names are known
    const NameTable withCard = buildDrumNames(false, {"CardTimbal"});
    const DrumMap map =
        DrumMap::fromTemplate(DrumMapTemplate::Gm64, drumMapSoundNames(drumKit(drums, 0), withCard));
    // Row 13 shows note 47, row 4 note 38, rows 26 and 27 notes 60 and 61.
    EXPECT_EQ(map.cellText(12, DrumMapColumn::Sound), "Fat Kick   ");
    EXPECT_EQ(map.cellText(3, DrumMapColumn::Sound), "Snare 1    ");
    EXPECT_EQ(map.cellText(25, DrumMapColumn::Sound), "           ");
    EXPECT_EQ(map.cellText(26, DrumMapColumn::Sound), "CardTimbal ");
    EXPECT_EQ(map.cellText(13, DrumMapColumn::Sound), "Sound : 048");
    EXPECT_EQ(map.cellText(12, DrumMapColumn::InputNote), "B2");
}

TEST(DrumMap, NamesCarryNoControlBytes) {
    NameTable sounds = drumSounds();
    sounds[1] = std::string(" 000  Kick\r\nX\x7F", 14);
    DrumKitTable drums = silentDrums();
    drums[0] = {1, 35, 0, 0, 0, 0, 0};
    const DrumMapSoundNames names = drumMapSoundNames(drumKit(drums, 0), sounds);
    EXPECT_EQ(names[35], "Kick  X    ");
}

TEST(DrumMap, EditsChangeTheRecordOfTheRow) {
    DrumMap map = gm64();
    map.setSoundName(2, "Fourteen chars");
    EXPECT_EQ(map.cellText(2, DrumMapColumn::Sound), "Fourteen ch");
    map.setSoundName(2, "Kick");
    EXPECT_EQ(map.cellText(2, DrumMapColumn::Sound), "Kick       ");

    EXPECT_EQ(map.setLevel(0, 1, 200), 127);
    EXPECT_EQ(map.cellText(0, DrumMapColumn::Level1), "127");
    EXPECT_EQ(map.setLevel(0, 4, -3), 0);
    EXPECT_EQ(map.rowRecord(0)[5], 0);

    // Channel 10 from row 5 on: rows 1-4 keep channel 1.
    map.setChannel(4, 10, true);
    for (int row = 0; row < map.rowCount(); ++row)
        EXPECT_EQ(map.rowRecord(row)[drum_map_byte::kChannel], row < 4 ? 0 : 9) << "row " << row;
    EXPECT_EQ(map.cellText(63, DrumMapColumn::Channel), "10");
    map.setPort(7, 3, false);
    for (int row = 0; row < map.rowCount(); ++row)
        EXPECT_EQ(map.rowRecord(row)[drum_map_byte::kPort], row == 7 ? 2 : 0) << "row " << row;

    // The edits are what the file holds.
    const DrumMapParse back = DrumMap::parse(map.image(), false);
    ASSERT_TRUE(back.map);
    EXPECT_EQ(back.map->cellText(2, DrumMapColumn::Sound), "Kick       ");
    EXPECT_EQ(back.map->cellText(10, DrumMapColumn::Channel), "10");
}

TEST(DrumMap, AuditionPlaysTheRowOnItsChannelAtTheLevelPressed) {
    DrumMap map = gm64();
    map.setChannel(0, 10, false);
    EXPECT_EQ(map.auditionNoteOn(0, DrumMapColumn::Level2), (std::array<Byte, 3>{0x99, 35, 90}));
    EXPECT_EQ(map.auditionNoteOn(0, DrumMapColumn::Level4), (std::array<Byte, 3>{0x99, 35, 120}));
    EXPECT_EQ(map.auditionNoteOn(1, DrumMapColumn::Play), (std::array<Byte, 3>{0x90, 36, 127}));
}

TEST(DrumMap, LoadedBytesAreHeldToValidMidi) {
    Bytes image = gm64().image();
    const std::size_t record = 10 + 24 * 63; // the first row shows the last record
    image[record + 1] = 0x1A;
    image[record + 2] = 0xC0;
    image[record + 6] = 200;
    const DrumMapParse parsed = DrumMap::parse(image, false);
    ASSERT_TRUE(parsed.map);
    EXPECT_EQ(parsed.map->auditionNoteOn(0, DrumMapColumn::Level1), (std::array<Byte, 3>{0x9A, 0x40, 127}));
}

TEST(DrumMap, RefusesAnImageItCannotReadWhole) {
    const Bytes good = gm64().image();
    const auto changed = [&good](std::size_t at, Byte value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    Bytes nameWithTag = changed(1546, 'X'); // the real "D200" is gone, a sound name carries one instead
    std::copy_n("D200", 4, nameWithTag.begin() + 22);
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"header only", Bytes(good.begin(), good.begin() + 9)},
        {"another tag", changed(3, '3')},
        {"100 sounds", changed(5, 100)},
        {"records of 23 bytes", changed(9, 23)},
        {"no order block", Bytes(good.begin(), good.begin() + 1546)},
        {"order list cut short", Bytes(good.begin(), good.begin() + 1619)},
        {"D200 in a name only", nameWithTag},
        {"order count differs", changed(1555, 63)},
        {"order names record 64", changed(1570, 64)},
    };
    for (const auto& [what, bytes] : cases) {
        const DrumMapParse parsed = DrumMap::parse(bytes, true);
        EXPECT_FALSE(parsed.map) << what;
        EXPECT_FALSE(parsed.error.empty()) << what;
    }
    // The trailer is not needed: it is written afresh.
    EXPECT_TRUE(DrumMap::parse(Bytes(good.begin(), good.begin() + 1620), false).map);
}

TEST(DrumMap, EightyEightRowsOnlyForMapsOf128Sounds) {
    const DrumMapParse small = DrumMap::parse(gm64().image(), true);
    ASSERT_TRUE(small.map);
    EXPECT_EQ(small.map->rowCount(), 64);
    const Bytes expanded =
        DrumMap::fromTemplate(DrumMapTemplate::Expanded, defaultDrumMapSoundNames()).image();
    const DrumMapParse piano = DrumMap::parse(expanded, true);
    ASSERT_TRUE(piano.map);
    ASSERT_EQ(piano.map->rowCount(), 88);
    EXPECT_EQ(piano.map->recordOfRow(43), 64u);
    EXPECT_EQ(piano.map->recordOfRow(87), 108u);
}

TEST(DrumMap, NoteAndQuantizeNames) {
    const std::pair<int, const char*> notes[] = {{0, "C-1"}, {35, "B1"},   {60, "C4"},
                                                 {98, "D7"}, {126, "F#9"}, {127, "off"}};
    for (const auto& [note, name] : notes)
        EXPECT_EQ(drumMapNoteName(note), name);
    const std::pair<int, const char*> codes[] = {{0, "Off"}, {1, ""},    {3, "128T"}, {7, "64"},
                                                 {10, "32"}, {26, "1."}, {27, ""},    {-1, ""}};
    for (const auto& [code, name] : codes)
        EXPECT_EQ(quantizeName(code), name);
}

} // namespace
} // namespace quillon
