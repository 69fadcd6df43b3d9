// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

#include "model/data_model.h"
#include "model/name_tables.h"

namespace quillon {

// What the main window shows of the current program: oscillator mode, the two multisounds and the effects.
struct ProgramSummary {
    std::string oscillatorMode;
    std::string osc1, osc2;
    bool osc2Used = false;
    std::string level1, level2, pan1, pan2;
    std::string fx1, fx2, placement;
};
ProgramSummary programSummary(const ProgramRecord& program, const NameTables& tables);

// The two effect names and the placement of an effects block (placements above 2 read as "SERIAL").
std::array<std::string, 3> effectSummary(const EffectsBlock& fx, const NameTables& tables);

// Whether effect 1 and effect 2 are switched on (the on/off indicators beside their names).
std::array<bool, 2> effectSwitches(const EffectsBlock& fx);

// What the main window shows of one timbre of a combination.
struct TimbreSummary {
    std::string program; // " A:07  Grand Pno ", " P:12" or " OFF"
    int volume = 0;
    std::string pan;
};
TimbreSummary timbreSummary(const CombiRecord& combi, int timbre, const ProgramBanks& programs, int combiBank,
                            const NameTables& tables);

} // namespace quillon
