// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "model/records.h"

namespace quillon {

// The categories a sound is sorted into, in the order the filters offer them.
const std::vector<std::string>& soundCategories();

// The category a sound's name suggests ("Fat Bass" is a bass), else for a program the family of oscillator
// 1's multisound (or drums in DRUMS mode); empty when neither says anything.
std::string proposeCategory(const ProgramRecord& program);
std::string proposeCategory(const CombiRecord& combi);

} // namespace quillon
