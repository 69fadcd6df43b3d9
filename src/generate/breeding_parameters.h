// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "model/name_tables.h"
#include "model/records.h"

namespace quillon {

// Breeding treats bytes 0-141 of a program one by one; the rest (byte 142 and the effects) are not
// parameters of breeding.
inline constexpr std::size_t kBredParameterCount = 142;
// The assign/hold byte never takes part: a bred Hold would leave notes sounding.
inline constexpr std::size_t kAlwaysExcludedParameter = 11;

struct BreedingLimit {
    int minimum = 0;
    int maximum = 0;
};
using BreedingLimits = std::array<BreedingLimit, kBredParameterCount>;

// The limits of every bred byte; the 01W Pro has one more multisound, so bytes 12 and 15 reach 255.
BreedingLimits breedingLimits(bool proModel);

// The parameter's name as the exclude list and the chooser hold it: one leading space, then the name.
const std::string& breedingParameterName(std::size_t k);
// "19  DETUNE": the byte number, one space and the stored name.
std::string breedingParameterLine(std::size_t k);

// A stored byte as breeding works on it: the byte of a parameter that can be negative read as a signed
// value (a stored -10 is 246 and must breed as -10, not be held to the maximum); others as they are.
int breedingValue(const BreedingLimits& limits, std::size_t k, Byte stored);
// A bred value as the record stores it: negative values in two's complement.
Byte storedByte(int value);

// The keyboard-track mode byte holds the filter's mode in bits 0-1 and the amplifier's in bits 4-5; any
// other bit is noise the instrument must not see.
int keyTrackModes(int value);

// The scroll bar range of Change Kids Parameter: the limits, and -1 (OFF) to 59 for a wave-shape table.
BreedingLimit kidsParameterRange(const BreedingLimits& limits, std::size_t k);
// The value Change Kids Parameter writes for `value` on byte k, after the byte's own corrections.
Byte kidsParameterByte(std::size_t k, int value);
// What the value label shows for `value` on byte k, in the program editor's terms.
std::string kidsParameterText(std::size_t k, int value, const NameTables& tables);

} // namespace quillon
