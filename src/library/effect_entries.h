// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <vector>

#include "library/library_records.h"
#include "model/name_tables.h"

namespace quillon {

// The effect library's entries made from programs and combinations. An entry's label tells where the
// effects came from and what they are: "FXP: " (or "FXC: "), the position in its bank as two digits, two
// blanks, the 10-character name, then the placement and the two effects, cut or padded to 80 characters.

// The placement read from the block's byte 8 (bits 4-5); the value 3 has no name and reads as the first.
int effectPlacementOf(const EffectsBlock& block);
// The placement and the two effect names as the label ends: "SERIAL  FX1: 01  Hall FX2:      OFF".
std::string effectDescription(const EffectsBlock& block, const NameTables& tables);
// One name of the three the window shows for an entry: effect 1, effect 2, the placement. A type past the
// table reads as its number, so a damaged file shows what it holds.
std::string effectTypeName(int type, const NameTables& tables);
std::string effectPlacementName(const EffectsBlock& block, const NameTables& tables);

EffectsBlock effectsOfEntry(const EffectEntry& entry);
EffectEntry effectEntry(std::string_view prefix, std::size_t position, std::span<const Byte> name,
                        const EffectsBlock& block, const NameTables& tables);

inline constexpr std::string_view kProgramEffectPrefix = "FXP: ";
inline constexpr std::string_view kCombiEffectPrefix = "FXC: ";

// One entry per program (per combination), numbered by its place in its bank of 100.
std::vector<EffectEntry> programEffectEntries(std::span<const ProgramRecord> programs,
                                              const NameTables& tables);
std::vector<EffectEntry> combiEffectEntries(std::span<const CombiRecord> combis, const NameTables& tables);
// An all-data image: its 200 programs (bank A then B), then its 200 combinations.
std::vector<EffectEntry> allDataEffectEntries(ByteView image, const NameTables& tables);

} // namespace quillon
