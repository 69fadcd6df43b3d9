// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/name_tables.h"
#include "model/records.h"

namespace quillon {

// The sixteen drum pads: a name, a note and a channel each. The computer keys 1-9 play pads 1-9, and a
// drum controller's notes light the pads that carry them.
struct DrumPad {
    std::string name = "Drum";
    int note = 0;    // 0-127
    int channel = 0; // 0-15, shown "Ch 1" ... "Ch 16"
    bool operator==(const DrumPad&) const = default;
};
inline constexpr std::size_t kPadCount = 16;
using DrumPadTable = std::array<DrumPad, kPadCount>;

inline constexpr const char* kDrumPadFileName = "DrumKit.ini";
inline constexpr const char* kDrumPadHeader = "[Drum Calibration]";

// The pad file: the header line, then the 16 names, the 16 notes and the 16 channels, one a line. A line
// that is missing, not a number or out of range leaves that pad's default; nothing in the text can make
// reading fail.
DrumPadTable parseDrumPads(std::string_view text);
std::string formatDrumPads(const DrumPadTable& pads); // CR LF after every line

// A note typed into a pad's note box: digits only, 128 and more become 127; nothing for anything else.
std::optional<int> padNoteFromText(std::string_view text);

// The channel list's entries: "Ch 1" ... "Ch 16" set one pad, "All=1" ... "All=16" every pad.
std::string padChannelText(int channel);
const std::array<std::string, 32>& padChannelChoices();
// Entry `choice` of that list applied to pad `pad`.
void applyPadChannelChoice(DrumPadTable& pads, std::size_t pad, int choice);

// A drum controller's strike: only a note-on with a velocity counts; note-offs, controllers, pitch bend
// and after-touch light nothing and teach nothing.
struct PadStrike {
    int note;
    int velocity;
    int channel;
};
std::optional<PadStrike> padStrikeFrom(Byte status, Byte data1, Byte data2);
// " Note No. 38 - D2. Velocity - 100"
std::string padStrikeText(const PadStrike& strike);

// The pad a computer key plays: keys '1' to '9' are pads 1-9.
std::optional<std::size_t> padForComputerKey(int key);

} // namespace quillon
