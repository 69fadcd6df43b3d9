// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/records.h"

namespace quillon {

// The records used wherever a program, combination, effects block, global block or drum entry is created
// from nothing (start-up, empty banks, missing working files).
ProgramRecord initialProgram(); // a name of 10 spaces, then 162 zero bytes
CombiRecord initialCombi();     // spaces, byte 10 = 4, the default effects, eight default timbres
EffectsBlock defaultEffectsBlock();
GlobalBlock defaultGlobalBlock(); // bytes 11 and 18 = 206, byte 19 = 4, the rest 0
inline constexpr DrumKitEntry kFreshDrumEntry{};

ProgramBank initialProgramBank();
CombiBank initialCombiBank();

} // namespace quillon
