// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <limits>

#include "model/records.h"

namespace quillon {

// What "find similar" compares: every parameter of a program or combination (effects included, the name
// left out) reduced to one byte, either a value above its minimum or a category's number (multisounds,
// modes, effect types, the programs a combination plays). Kept with each sound so that a search over a
// whole collection reads no parameter tables.
Bytes programFeatures(const ProgramRecord& program);
Bytes combiFeatures(const CombiRecord& combi);

// The distance between two sounds of one kind: the sum over their parameters of the difference divided
// by the parameter's range, each differing category counting 1 (an effect's parameters are compared only
// where both use the same effect type). Adding stops once the sum passes `limit`, as a search for the
// nearest needs no more than that.
double programDistance(ByteView a, ByteView b, double limit = std::numeric_limits<double>::infinity());
double combiDistance(ByteView a, ByteView b, double limit = std::numeric_limits<double>::infinity());

} // namespace quillon
