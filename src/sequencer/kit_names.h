// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/name_tables.h"
#include "model/records.h"

namespace quillon {

using DrumKit = std::span<const DrumKitEntry, kDrumKitSize>;

// Kit 0-3 (A1, A2, B1, B2) of the drum kit table.
DrumKit drumKit(const DrumKitTable& drums, int kit);
// "A1", "A2", "B1", "B2".
std::string drumKitLabel(int kit);

// A name as the sequencer files carry it: every control byte (below 20h, and 7Fh) becomes a space, so a
// CR or LF typed into a name can never split a line or start a section of its own.
std::string sequencerSafe(std::string_view name);

// A drum's line as the sequencer files carry it: its position in two digits, two blanks and the sound's
// whole entry of the drum sound table, number included (" 012  Snare 1"), or "C" and the card number for
// a sound beyond the table. The drum kit editor's own list (drumListLine) shows the name without the number.
std::string numberedDrumLine(int position, const DrumKitEntry& entry, const NameTable& drumSounds);

// The bare sound name of a numbered drum line: the line from its 11th character on (the table's entries carry
// the sound number in front of the name), without leading blanks; empty for the short line of a card sound.
std::string bareDrumName(const std::string& numberedLine);

// The drum that plays each note: for note k, the first drum of the kit (in kit order) whose key is k.
// Keys of 128 and above play nothing and name no note.
std::array<std::optional<int>, 128> drumsByNote(DrumKit kit);

} // namespace quillon
