// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "model/name_tables.h"
#include "model/records.h"

namespace quillon {

// One parameter that differs between two sounds, with both values as the editors show them.
struct ParameterDifference {
    std::string parameter;
    std::string first;
    std::string second;
    bool operator==(const ParameterDifference&) const = default;
};

// The parameters of two programs (or two combinations) that differ, effects included, in editor order.
// A stored byte that differs without changing any shown value (an unused bit, the byte the instrument
// ignores) is listed by its position, so that two different records never compare equal.
std::vector<ParameterDifference> comparePrograms(const ProgramRecord& a, const ProgramRecord& b,
                                                 const NameTables& tables);
std::vector<ParameterDifference> compareCombis(const CombiRecord& a, const CombiRecord& b,
                                               const NameTables& tables);

// "OSC1 VDF Cutoff  63 → 87".
std::string differenceLine(const ParameterDifference& d);

} // namespace quillon
