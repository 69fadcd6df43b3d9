// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/records.h"

namespace quillon {

// The sounds a fresh Virtual 01W holds, made by rules from a few tables so that its memory is as varied
// as a real instrument's: each slot of each bank a sound of its own (a family of instruments, its
// multisounds, envelopes, filter and effects), every value inside its parameter's range, and the same
// memory on every start. Banks 0 and 1 are A and B; 2 and 3 give the card's banks.
ProgramRecord sampleProgram(int bank, int number);
// Layers, splits, velocity switches, stacks and eight-part multis of the programs of banks A and B.
CombiRecord sampleCombi(int bank, int number);

} // namespace quillon
