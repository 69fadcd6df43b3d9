// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/item_summary.h"

#include <algorithm>

#include "model/combi_parameters.h"
#include "model/program_parameters.h"
#include "model/text_format.h"

namespace quillon {

std::array<std::string, 3> effectSummary(const EffectsBlock& fx, const NameTables& tables) {
    // Bits 4-5 of fx[8] index the placement table, and value 3 falls back to 0. Example: fx[8] =
    // 0x35 gives 3, so placement 0.
    int placement = (fx[8] >> 4) & 0x03;
    if (placement > 2)
        placement = 0;
    return {lookup(tables.effectNames, fx[0]), lookup(tables.effectNames, fx[1]),
            lookup(tables.effectPlacement, placement)};
}

std::array<bool, 2> effectSwitches(const EffectsBlock& fx) {
    // Bits 0 and 2 of the same byte. For 0x35 both are set.
    return {(fx[8] & 0x01) != 0, (fx[8] & 0x04) != 0};
}

ProgramSummary programSummary(const ProgramRecord& p, const NameTables& tables) {
    ProgramSummary s;
    s.oscillatorMode = lookup(tables.oscillatorMode, p[10]);
    s.osc1 = shownText(p, 0, 100, tables);
    s.osc2 = shownText(p, 1, 100, tables);
    s.osc2Used = p[10] == 1;
    // In DRUMS mode both oscillators show the drum kit, oscillator 2's capped at the second kit.
    if (p[10] == 2) {
        s.osc1 = p[12] == 0 ? "Drum Kit 1" : "Drum Kit 2";
        s.osc2 = p[15] == 0 ? "Drum Kit 1" : "Drum Kit 2";
    }
    s.level1 = shownText(p, 0, 26, tables);
    s.level2 = shownText(p, 1, 26, tables);
    s.pan1 = shownText(p, 0, 59, tables);
    s.pan2 = shownText(p, 1, 59, tables);
    EffectsBlock fx;
    // The effects block sits inside the program record at kProgramEffectsOffset. It is copied out
    // so effectSummary reads it the same way as a combination's block.
    std::copy_n(p.begin() + kProgramEffectsOffset, kEffectsSize, fx.begin());
    const auto e = effectSummary(fx, tables);
    s.fx1 = e[0];
    s.fx2 = e[1];
    s.placement = e[2];
    return s;
}

TimbreSummary timbreSummary(const CombiRecord& c, int timbre, const ProgramBanks& programs, int combiBank,
                            const NameTables& tables) {
    // The timbre number is clamped to 0-7 before it picks that timbre's kTimbreSize bytes in the
    // record.
    const std::size_t at = kTimbreOffset + kTimbreSize * static_cast<std::size_t>(std::clamp(timbre, 0, 7));
    TimbreSummary s;
    const int program = c[at];
    // The mode is the upper nibble. Any value other than 1 or 2 falls through to the ON branch.
    const int mode = c[at + 10] >> 4; // 0 ON, 1 OFF, 2 EXT
    s.volume = c[at + 1];
    // Pan bytes above 15 are capped before the table lookup.
    s.pan = lookup(tables.pan, std::min<int>(c[at + 4], 15));
    if (mode == 1) {
        s.program = " OFF";
    } else if (mode == 2) {
        // External programs show the number itself, with values above 127 capped at 127.
        const int number = program >= 100 ? std::min(127, program) : program;
        s.program = " P:" + twoDigits(number);
    } else {
        // The pair is A and B for combinations of banks A and B, C and D for those of C and D.
        const int first = combiBank >= 2 ? 2 : 0;
        const int bank = first + (program >= 100 ? 1 : 0);
        // Programs are capped at 199 first. Example: combination bank 3 and program 145 give bank
        // index 3, number 45. Program 250 gives bank index first + 1, number 99.
        const int number = std::min(program, 199) % 100;
        s.program = std::string(" ") + bankLetter(static_cast<std::size_t>(bank)) + ":" + twoDigits(number) +
                    "  " +
                    recordName(programs[static_cast<std::size_t>(bank)][static_cast<std::size_t>(number)]);
    }
    return s;
}

} // namespace quillon
