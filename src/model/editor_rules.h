// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "model/combi_parameters.h"
#include "model/name_tables.h"
#include "model/records.h"

namespace quillon {

// The second oscillator sounds, and can be edited, only while the program's oscillator mode is DOUBLE.
bool secondOscillatorPlays(const ProgramRecord& program);

// A zone end as the combination editor's labels show it: keys as note names from "C-1" (0) to "G9" (127),
// velocities as numbers. Empty for a field that is not a zone end.
std::string zoneEndText(TimbreField field, int value);
// What a click on a zone end's label sets it to: the widest zone, velocity 1-127, keys 0-127.
int zoneEndReset(TimbreField field);

// The effect switches of an effects block (effect 0 FX 1, 1 FX 2).
bool effectSwitchOn(const EffectsBlock& block, int effect);
void setEffectSwitch(EffectsBlock& block, int effect, bool on);

} // namespace quillon
