// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/name_tables.h"
#include "model/records.h"
#include "sequencer/kit_names.h"

namespace quillon {

// A Cubase drum map (".drm"): a 10-byte header, n records of 24 bytes, the order block ("D200", five bytes,
// n, then the n record numbers in the order Cubase lists them) and the "S000" trailer.
inline constexpr std::size_t kDrumMapRecordSize = 24;
inline constexpr std::size_t kDrumMapHeaderSize = 10;
inline constexpr std::size_t kDrumMapSoundNameSize = 11;
inline constexpr std::size_t kDrumMapNoteCount = 128;
using DrumMapRecord = std::array<Byte, kDrumMapRecordSize>;

// Where each value sits in a record.
namespace drum_map_byte {
inline constexpr std::size_t kPort = 0;    // output port 0-11
inline constexpr std::size_t kChannel = 1; // MIDI channel - 1
inline constexpr std::size_t kOutputNote = 2;
inline constexpr std::size_t kLength = 3;   // a quantize code
inline constexpr std::size_t kQuantize = 4; // a quantize code
inline constexpr std::size_t kLevel4 = 5;
inline constexpr std::size_t kLevel1 = 6;
inline constexpr std::size_t kInputNote = 9;
inline constexpr std::size_t kInstrument = 10;
inline constexpr std::size_t kName = 12;
} // namespace drum_map_byte

// The three maps the editor builds.
enum class DrumMapTemplate { Gm64, Gm88, Expanded };

// The editor's grid columns, in order.
enum class DrumMapColumn {
    Row,
    Play,
    Sound,
    Quantize,
    InputNote,
    Length,
    OutputNote,
    Instrument,
    Channel,
    Output,
    Level1,
    Level2,
    Level3,
    Level4,
    Record,
    Spare,
};
inline constexpr int kDrumMapColumnCount = 16;

// One sound name per note, 11 characters each.
using DrumMapSoundNames = std::array<std::string, kDrumMapNoteCount>;

// "Sound : 060" for every note.
DrumMapSoundNames defaultDrumMapSoundNames();
// The default names, with each note a drum of the kit plays named after that drum's sound (the first drum
// in kit order wins a note that several play; a card sound without a name gives 11 spaces).
DrumMapSoundNames drumMapSoundNames(DrumKit kit, const NameTable& drumSounds);

// The note as every window names it ("C4" for note 60), "off" for 127.
std::string drumMapNoteName(int note);
// "64" for code 7, "32" for 10, "Off" for 0; empty for a code that names no value.
std::string quantizeName(int code);

struct DrumMapParse;

// The drum map image with the rows the editor shows. Every edit changes a record in place; the image saved
// is the records in record order with the order block as it was made or read.
class DrumMap {
public:
    static DrumMap fromTemplate(DrumMapTemplate kind, const DrumMapSoundNames& names);
    // Checks the image from its header before reading a byte of it: "D101"/"D102", 64 or 128 records of
    // 24 bytes, "D200" right after the records with the same count, every order entry naming a record.
    // `eightyEightRows` (the 88-note map is the one chosen) shows order entries 0-42 and records 64-108 of
    // a 128-record map, the notes 21-108 on a piano's keys.
    static DrumMapParse parse(ByteView image, bool eightyEightRows);

    // The file's bytes: header, records, order block, trailer.
    Bytes image() const;

    std::size_t recordCount() const { return m_records.size(); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    std::size_t recordOfRow(int row) const { return m_rows.at(static_cast<std::size_t>(row)); }
    const DrumMapRecord& rowRecord(int row) const { return m_records[recordOfRow(row)]; }
    const std::vector<Byte>& orderBlock() const { return m_order; }

    // What a grid cell shows (the sound name as its bytes).
    std::string cellText(int row, DrumMapColumn column) const;

    // The sound name, cut or padded to 11 characters.
    void setSoundName(int row, std::string_view name);
    // Level 1-4 set to `value` held to 0-127; returns the value stored.
    int setLevel(int row, int level, int value);
    // Channel 1-16 or port 1-12 for this row, or (`toLast`) for this row and every row after it.
    void setChannel(int row, int channel, bool toLast);
    void setPort(int row, int port, bool toLast);

    // The note-on a press on the row plays: on its channel, its output note, at `velocity`; bytes of a
    // loaded map are held to valid MIDI (channel 0-15, note and velocity 0-127).
    std::array<Byte, 3> noteOn(int row, int velocity) const;
    // The note-on for the row at full velocity, or at the level of column Level1-Level4.
    std::array<Byte, 3> auditionNoteOn(int row, DrumMapColumn column) const;
    // The level a level column shows.
    static std::size_t levelByte(int level);

private:
    Bytes m_header;
    std::vector<DrumMapRecord> m_records;
    Bytes m_order;
    std::vector<std::size_t> m_rows;
};

// A drum map read from a file, or the reason it was refused.
struct DrumMapParse {
    std::optional<DrumMap> map;
    std::string error;
};

} // namespace quillon
