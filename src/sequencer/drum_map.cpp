// SPDX-License-Identifier: GPL-3.0-or-later
#include "sequencer/drum_map.h"

#include <algorithm>

namespace quillon {

namespace {

// fromTemplate writes "D101" for a 64-record map and "D102" for a 128-record one. parse accepts
// either tag with either count.
constexpr std::string_view kHeader64 = "D101";
constexpr std::string_view kHeader128 = "D102";
constexpr std::string_view kOrderTag = "D200";
constexpr std::string_view kTrailerTag = "S000";
// The prefix is the four tag bytes, five bytes, then the record count as its last byte, which
// parse compares with the header's count.
constexpr std::size_t kOrderPrefixSize = 10; // "D200", 00 01 00 00 00, the count
// image() fills these ten bytes with "S000" and six zero bytes.
constexpr std::size_t kTrailerSize = 10;

// What a created record holds besides its notes, instrument and name.
constexpr Byte kDefaultLength = 7;                     // "64"
constexpr Byte kDefaultQuantize = 10;                  // "32"
// These are levels 1 to 4 in that order. levelByte puts level 4's 120 at byte 5, ahead of level
// 1's 70 at byte 6.
constexpr Byte kDefaultLevels[4] = {70, 90, 110, 120}; // levels 1-4

// The table is indexed by quantize code: code 7 is "64" and code 10 is "32". Codes 1 and 2 name
// nothing and read as empty.
constexpr std::string_view kQuantizeNames[] = {"Off", "",   "",    "128T", "128", "128.", "64T", "64", "64.",
                                               "32T", "32", "32.", "16T",  "16",  "16.",  "8T",  "8",  "8.",
                                               "4T",  "4",  "4.",  "2T",   "2",   "2.",   "1T",  "1",  "1."};

// Cuts a name to 11 characters or pads it with spaces, so a copy into a record always fills bytes
// 12-22 exactly.
std::string fitName(std::string_view name) {
    std::string fitted(name.substr(0, kDrumMapSoundNameSize));
    fitted.resize(kDrumMapSoundNameSize, ' ');
    return fitted;
}

// Checks the length first, so a short image is never read past its end.
bool startsWith(ByteView bytes, std::size_t at, std::string_view tag) {
    return bytes.size() >= at + tag.size() && std::equal(tag.begin(), tag.end(), bytes.begin() + at);
}

struct TemplateRecord {
    int note;
    int instrument;
    bool named;
};

// The record i of a template: its note (output and input), its instrument number, and whether it carries
// the note's sound name.
TemplateRecord templateRecord(DrumMapTemplate kind, int i) {
    switch (kind) {
    case DrumMapTemplate::Gm64:
        // Record 0 is note 98 on instrument 15, and record 63 is note 35 on instrument 78. Every
        // record is named.
        return {98 - i, i + 15, true};
    case DrumMapTemplate::Gm88:
        // Records 0-63 count down from note 63. Only records 0-42 (notes 63 down to 21) are named,
        // and the notes below 21 get blank names.
        if (i < 64)
            return {63 - i, i + 15, i <= 42};
        // Records 64-127 hold their own number as note and instrument, and those past 108 are
        // blank.
        return {i, i, i <= 108};
    case DrumMapTemplate::Expanded:
        break;
    }
    // Expanded reaches this line only through the break above: it has the Gm88 layout with every
    // record named.
    return i < 64 ? TemplateRecord{63 - i, i + 15, true} : TemplateRecord{i, i, true};
}

// The order Cubase lists the records in. The 88-note map lists the notes the editor shows first (21-63,
// then 64-108) and the notes outside a piano's range after them, so that Cubase shows what the editor shows.
std::vector<Byte> templateOrder(DrumMapTemplate kind) {
    std::vector<Byte> order;
    // Pushes record numbers from `from` to `to` inclusive, counting down when `from` is larger.
    // run(42, 0) pushes the 43 entries 42, 41, ..., 0.
    const auto run = [&order](int from, int to) {
        for (int r = from; from <= to ? r <= to : r >= to; r += from <= to ? 1 : -1)
            order.push_back(static_cast<Byte>(r));
    };
    switch (kind) {
    case DrumMapTemplate::Gm64:
        // Record 63 holds note 35, so listing records 63 down to 0 lists notes 35 up to 98.
        run(63, 0);
        break;
    case DrumMapTemplate::Gm88:
        // The order is notes 21-63, then 64-108, which are the 88 rows fromTemplate keeps, and
        // after them notes 0-20 and 109-127.
        run(42, 0);
        run(64, 108);
        run(63, 43);
        run(109, 127);
        break;
    case DrumMapTemplate::Expanded:
        // This lists notes 0 to 127 in rising order.
        run(63, 0);
        run(64, 127);
        break;
    }
    return order;
}

DrumMapParse refused(std::string reason) {
    return DrumMapParse{std::nullopt, std::move(reason)};
}

} // namespace

// Each name is "Sound : " and the note padded to three digits, 11 characters in all: note 5 gives
// "Sound : 005".
DrumMapSoundNames defaultDrumMapSoundNames() {
    DrumMapSoundNames names;
    for (std::size_t k = 0; k < names.size(); ++k) {
        std::string number = std::to_string(k);
        names[k] = "Sound : " + std::string(3 - number.size(), '0') + number;
    }
    return names;
}

// Starts from the defaults and renames only the notes drumsByNote maps to a drum. Each such name
// is the drum's numbered line, stripped of its number, with control bytes blanked and fitted to 11
// characters.
DrumMapSoundNames drumMapSoundNames(DrumKit kit, const NameTable& drumSounds) {
    DrumMapSoundNames names = defaultDrumMapSoundNames();
    const auto drums = drumsByNote(kit);
    for (std::size_t k = 0; k < names.size(); ++k)
        if (const auto d = drums[k])
            names[k] = fitName(sequencerSafe(
                bareDrumName(numberedDrumLine(*d, kit[static_cast<std::size_t>(*d)], drumSounds))));
    return names;
}

std::string drumMapNoteName(int note) {
    if (note == 127)
        return "off";
    return noteName(note);
}

// Negative codes and codes past the table give an empty string, so a byte from a loaded file never
// indexes outside the table.
std::string quantizeName(int code) {
    if (code < 0 || static_cast<std::size_t>(code) >= std::size(kQuantizeNames))
        return {};
    return std::string(kQuantizeNames[code]);
}

// Gm64 builds 64 records and the other two templates 128. Each record is filled from
// templateRecord, then the order block and the shown rows come from templateOrder.
DrumMap DrumMap::fromTemplate(DrumMapTemplate kind, const DrumMapSoundNames& names) {
    const std::size_t n = kind == DrumMapTemplate::Gm64 ? 64 : 128;
    DrumMap map;
    const std::string_view tag = kind == DrumMapTemplate::Gm64 ? kHeader64 : kHeader128;
    const auto b = [](char c) { return static_cast<Byte>(c); };
    // The header is the tag, a zero, the record count at byte 5, three zeros and the record size
    // at byte 9, the two bytes parse checks.
    map.m_header = {b(tag[0]), b(tag[1]), b(tag[2]), b(tag[3]),         0, static_cast<Byte>(n),
                    0,         0,         0,         kDrumMapRecordSize};
    map.m_records.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const TemplateRecord t = templateRecord(kind, static_cast<int>(i));
        DrumMapRecord& r = map.m_records[i];
        // Zeroing first leaves port and channel byte at 0 (channel 1), along with every byte not
        // set below.
        r.fill(0);
        r[drum_map_byte::kOutputNote] = static_cast<Byte>(t.note);
        r[drum_map_byte::kInputNote] = static_cast<Byte>(t.note);
        r[drum_map_byte::kLength] = kDefaultLength;
        r[drum_map_byte::kQuantize] = kDefaultQuantize;
        for (int level = 1; level <= 4; ++level)
            r[levelByte(level)] = kDefaultLevels[level - 1];
        r[drum_map_byte::kInstrument] = static_cast<Byte>(t.instrument);
        // The name is looked up by the record's note, not by its index: Gm64 record 0 takes the
        // name of note 98.
        const std::string name = t.named ? fitName(names[static_cast<std::size_t>(t.note)])
                                         : std::string(kDrumMapSoundNameSize, ' ');
        std::copy(name.begin(), name.end(), r.begin() + drum_map_byte::kName);
    }
    const std::vector<Byte> order = templateOrder(kind);
    // This builds the prefix parse expects: the tag, five bytes, and the count as the tenth byte.
    map.m_order = {b(kOrderTag[0]),     b(kOrderTag[1]), b(kOrderTag[2]), b(kOrderTag[3]), 0, 1, 0, 0, 0,
                   static_cast<Byte>(n)};
    for (const Byte r : order)
        map.m_order.push_back(r);
    // Only the first 88 order entries (notes 21-108) become rows of a Gm88 map. Its other 40
    // records stay in the file but are neither shown nor edited.
    if (kind == DrumMapTemplate::Gm88)
        map.m_rows.assign(order.begin(), order.begin() + 88);
    else
        map.m_rows.assign(order.begin(), order.end());
    return map;
}

DrumMapParse DrumMap::parse(ByteView image, bool eightyEightRows) {
    if (image.size() < kDrumMapHeaderSize)
        return refused("The file is too short for a Cubase drum map.");
    if (!startsWith(image, 0, kHeader64) && !startsWith(image, 0, kHeader128))
        return refused("The file does not begin like a Cubase drum map (D101 or D102).");
    // Byte 5 holds the record count and byte 9 the record size, as fromTemplate writes them.
    const std::size_t n = image[5];
    if (n != 64 && n != 128)
        return refused("A Cubase drum map holds 64 or 128 sounds; this file says " + std::to_string(n) + ".");
    if (image[9] != kDrumMapRecordSize)
        return refused("The sounds of this drum map are not 24 bytes long.");
    // The order block starts right after the records: at 1546 for 64 records, 3082 for 128. The
    // file must then hold its 10-byte prefix and n entries, 1620 or 3220 bytes in all.
    const std::size_t orderAt = kDrumMapHeaderSize + kDrumMapRecordSize * n;
    if (image.size() < orderAt + kOrderPrefixSize + n)
        return refused("The file is shorter than its " + std::to_string(n) + " sounds need.");
    if (!startsWith(image, orderAt, kOrderTag) || image[orderAt + kOrderPrefixSize - 1] != n)
        return refused("The sound order (D200) does not follow the " + std::to_string(n) + " sounds.");
    DrumMap map;
    map.m_header.assign(image.begin(), image.begin() + kDrumMapHeaderSize);
    map.m_records.resize(n);
    for (std::size_t r = 0; r < n; ++r)
        map.m_records[r] = recordAt<DrumMapRecord>(image, kDrumMapHeaderSize + r * kDrumMapRecordSize);
    const auto orderBegin = image.begin() + static_cast<std::ptrdiff_t>(orderAt);
    // Only the prefix and the n entries are kept. Bytes after them are dropped, and image() writes
    // its own trailer.
    map.m_order.assign(orderBegin, orderBegin + static_cast<std::ptrdiff_t>(kOrderPrefixSize + n));
    const auto entries = ByteView(map.m_order).subspan(kOrderPrefixSize);
    // Entries are only checked against n, so a repeated entry is accepted.
    if (std::any_of(entries.begin(), entries.end(), [n](Byte e) { return e >= n; }))
        return refused("The sound order names a sound the drum map does not hold.");
    // The rows are the first 43 order entries, then records 64-108 by number rather than by order
    // entry. A 64-record map ignores the flag and shows its whole order.
    if (eightyEightRows && n == 128) {
        map.m_rows.assign(entries.begin(), entries.begin() + 43);
        for (std::size_t r = 64; r <= 108; ++r)
            map.m_rows.push_back(r);
    } else {
        map.m_rows.assign(entries.begin(), entries.end());
    }
    return DrumMapParse{std::move(map), {}};
}

// The result is the header, the records in record order, the order block, then "S000" and six zero
// bytes. A 64-record map comes to 1630 bytes.
Bytes DrumMap::image() const {
    Bytes bytes = m_header;
    for (const DrumMapRecord& r : m_records)
        bytes.insert(bytes.end(), r.begin(), r.end());
    bytes.insert(bytes.end(), m_order.begin(), m_order.end());
    bytes.insert(bytes.end(), kTrailerTag.begin(), kTrailerTag.end());
    bytes.resize(bytes.size() + kTrailerSize - kTrailerTag.size(), 0);
    return bytes;
}

// Level 1 maps to byte 6, level 2 to byte 7, level 3 to byte 8, and level 4 to byte 5.
std::size_t DrumMap::levelByte(int level) {
    // Level 4 comes first in the record, levels 1-3 after it.
    return level == 4 ? drum_map_byte::kLevel4 : drum_map_byte::kLevel1 + static_cast<std::size_t>(level - 1);
}

// Row counts from 1, and Channel shows the stored byte plus 1. Output shows the port byte as
// stored, and column Level2 reads level 2's byte 7. Play and Spare show nothing. A row outside the
// rows throws, because recordOfRow uses at().
std::string DrumMap::cellText(int row, DrumMapColumn column) const {
    const DrumMapRecord& r = rowRecord(row);
    switch (column) {
    case DrumMapColumn::Row:
        return std::to_string(row + 1);
    case DrumMapColumn::Sound:
        return std::string(r.begin() + drum_map_byte::kName,
                           r.begin() + drum_map_byte::kName + kDrumMapSoundNameSize);
    case DrumMapColumn::Quantize:
        return quantizeName(r[drum_map_byte::kQuantize]);
    case DrumMapColumn::InputNote:
        return drumMapNoteName(r[drum_map_byte::kInputNote]);
    case DrumMapColumn::Length:
        return quantizeName(r[drum_map_byte::kLength]);
    case DrumMapColumn::OutputNote:
        return drumMapNoteName(r[drum_map_byte::kOutputNote]);
    case DrumMapColumn::Instrument:
        return std::to_string(r[drum_map_byte::kInstrument]);
    case DrumMapColumn::Channel:
        return std::to_string(r[drum_map_byte::kChannel] + 1);
    case DrumMapColumn::Output:
        return std::to_string(r[drum_map_byte::kPort]);
    case DrumMapColumn::Level1:
    case DrumMapColumn::Level2:
    case DrumMapColumn::Level3:
    case DrumMapColumn::Level4:
        return std::to_string(
            r[levelByte(static_cast<int>(column) - static_cast<int>(DrumMapColumn::Level1) + 1)]);
    case DrumMapColumn::Record:
        return std::to_string(recordOfRow(row));
    case DrumMapColumn::Play:
    case DrumMapColumn::Spare:
        break;
    }
    return {};
}

// Writes into the row's record, so image() saves the new name.
void DrumMap::setSoundName(int row, std::string_view name) {
    const std::string fitted = fitName(name);
    std::copy(fitted.begin(), fitted.end(), m_records[recordOfRow(row)].begin() + drum_map_byte::kName);
}

// Both level and value are held to range: setLevel(row, 5, 200) writes 127 into level 4's byte and
// returns 127.
int DrumMap::setLevel(int row, int level, int value) {
    const int stored = std::clamp(value, 0, 127);
    m_records[recordOfRow(row)][levelByte(std::clamp(level, 1, 4))] = static_cast<Byte>(stored);
    return stored;
}

// The channel is held to 1-16 and stored less 1, so channel 10 is stored as 9. With `toLast`, the
// rows from `row` to the last shown row change, through their records. A record no row shows is
// left alone.
void DrumMap::setChannel(int row, int channel, bool toLast) {
    const int last = toLast ? rowCount() - 1 : row;
    for (int r = row; r <= last; ++r)
        m_records[recordOfRow(r)][drum_map_byte::kChannel] =
            static_cast<Byte>(std::clamp(channel, 1, 16) - 1);
}

// The port is held to 1-12 and stored as 0-11, on the same rows setChannel would change.
void DrumMap::setPort(int row, int port, bool toLast) {
    const int last = toLast ? rowCount() - 1 : row;
    for (int r = row; r <= last; ++r)
        m_records[recordOfRow(r)][drum_map_byte::kPort] = static_cast<Byte>(std::clamp(port, 1, 12) - 1);
}

// The bytes are masked rather than checked: a channel byte of 9 gives status 0x99, and a note byte
// above 127 loses its top bit.
std::array<Byte, 3> DrumMap::noteOn(int row, int velocity) const {
    const DrumMapRecord& r = rowRecord(row);
    return {static_cast<Byte>(0x90 | (r[drum_map_byte::kChannel] & 0x0F)),
            static_cast<Byte>(r[drum_map_byte::kOutputNote] & 0x7F),
            static_cast<Byte>(std::clamp(velocity, 0, 127))};
}

// A level column plays the row at that level's stored value, so the level is heard as it is set.
// Every other column plays at 127.
std::array<Byte, 3> DrumMap::auditionNoteOn(int row, DrumMapColumn column) const {
    const int c = static_cast<int>(column);
    if (c >= static_cast<int>(DrumMapColumn::Level1) && c <= static_cast<int>(DrumMapColumn::Level4))
        return noteOn(row, rowRecord(row)[levelByte(c - static_cast<int>(DrumMapColumn::Level1) + 1)]);
    return noteOn(row, 127);
}

} // namespace quillon
