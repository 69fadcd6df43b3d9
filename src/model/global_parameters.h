// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/records.h"

namespace quillon {

// The instrument's global data, one byte per parameter (offsets from 0):
//  0 master tune -50..+50 cents, 1 transpose -12..+12, 2 damper polarity, 3 and 4 the assignable pedals,
//  5 scale type, 6 scale key, 7-18 the user scale C..B in cents, 19 velocity curve, 20 after-touch curve.
namespace global_offset {
inline constexpr std::size_t kMasterTune = 0;
inline constexpr std::size_t kTranspose = 1;
inline constexpr std::size_t kDamperPolarity = 2;
inline constexpr std::size_t kAssignPedal1 = 3;
inline constexpr std::size_t kAssignPedal2 = 4;
inline constexpr std::size_t kScaleType = 5;
inline constexpr std::size_t kScaleKey = 6;
inline constexpr std::size_t kUserScale = 7; // 12 bytes, C first
inline constexpr std::size_t kVelocityCurve = 19;
inline constexpr std::size_t kAfterTouchCurve = 20;
} // namespace global_offset

inline constexpr int kUserScaleType = 4;

struct GlobalParameter {
    std::size_t offset;
    const char* name;
    int minimum;
    int maximum;
    bool isSigned;
};

// One row per byte of the global block.
const std::array<GlobalParameter, kGlobalSize>& globalParameters();

// The shown value of a byte: always inside the parameter's range. The instrument stores a negative value
// as 256 + v (a real 01W sends master tune -50 as CEh); files this editor wrote before it knew that hold
// v + 128 instead. Both read back as v: the two forms cannot be confused, since 128 - limit..127 lies
// outside every signed range. A byte that is neither is shown at the nearer end of the range and left as
// it is until the user changes it.
int globalValue(const GlobalBlock& block, std::size_t offset);
// Stores a shown value, held to the parameter's range, in the instrument's form (256 + v when negative).
void setGlobalValue(GlobalBlock& block, std::size_t offset, int value);
// Rewrites every signed byte held as v + 128 in the instrument's form; other bytes are left as they are.
// Every block is brought into this form as it enters the program, and again as it is written out.
void toInstrumentForm(GlobalBlock& block);
// The signed reading of one byte for a range of +-limit, as above.
int readGlobalSigned(Byte b, int limit);

// What a control shows for a byte: "+12", "UP", "Program Up", "Pure Minor", "F#", "3" (curves 1-8).
std::string globalValueText(const GlobalBlock& block, std::size_t offset);

// 440 x 2^(cents/1200) with two decimals: "439.75" for -1; cents are held to -50..+50.
std::string masterTuneFrequency(int cents);

const std::vector<std::string>& pedalAssignNames();    // 11 entries, "OFF" first
const std::vector<std::string>& scaleTypeNames();      // "Equal Temp 1" ... "User Scale"
const std::vector<std::string>& scaleKeyNames();       // "C" ... "B"
const std::vector<std::string>& damperPolarityNames(); // "DOWN", "UP"

// A global block of 21 blanks: nothing was received or loaded yet.
bool isBlankGlobal(const GlobalBlock& block);

// A global settings file is exactly one global dump as the instrument sends it (F0 42 3n 2B 51 00, 24
// data bytes, F7); its channel is not checked. Anything else is no global settings file.
std::optional<GlobalBlock> globalFromFile(ByteView bytes);

} // namespace quillon
