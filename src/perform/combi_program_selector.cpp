// SPDX-License-Identifier: GPL-3.0-or-later
#include "perform/combi_program_selector.h"

#include <algorithm>

#include "model/combi_parameters.h"

namespace quillon {

namespace {
// The highest MIDI program number.
constexpr int kExtProgramMax = 127;
constexpr int kFullVolume = 127;
} // namespace

std::array<int, 2> selectorBanks(int combiBank) {
    // Combination bank indices 2 and above use program banks C and D (2, 3); banks A and B use A
    // and B.
    return combiBank >= 2 ? std::array<int, 2>{2, 3} : std::array<int, 2>{0, 1};
}

std::string selectorListTip(int bank) {
    // Bank indices outside 0-3 show as A or D.
    return std::string("Program Bank ") + bankLetter(static_cast<std::size_t>(std::clamp(bank, 0, 3)));
}

std::string selectorCaption(int instrument) {
    return "Program Select Chn: " + std::to_string(instrument + 1);
}

std::string selectorInstrumentEntry(int instrument, const CombiRecord& combi, const ProgramBanks& programs,
                                    int combiBank) {
    instrument = std::clamp(instrument, 0, 7);
    const Byte modeChannel = timbreByte(combi, instrument, TimbreField::ModeChannel);
    const int program = timbreByte(combi, instrument, TimbreField::Program);
    std::string name;
    // External instruments show only the MIDI program number, capped at 127. Others show the
    // program's name from the combination's bank pair. For example, a bank B combination with
    // program 150 shows programs[1][50].
    if (timbreMode(modeChannel) == TimbreMode::Ext) {
        name = "P:" + std::to_string(std::min(program, kExtProgramMax));
    } else {
        const auto banks = selectorBanks(combiBank);
        const SelectorPlace place = selectorPlace(program);
        name = recordName(programs[static_cast<std::size_t>(banks[static_cast<std::size_t>(place.list)])]
                                  [static_cast<std::size_t>(place.row)]);
    }
    return "Chn " + std::to_string(instrument + 1) + " - " + name;
}

SelectorPlace selectorPlace(int storedProgram) {
    // Stored values above 199 exist only in foreign records; they show at the end of the second list.
    storedProgram = std::clamp(storedProgram, 0, 199);
    // For example, 150 gives list 1 row 50, and 250 becomes 199, giving list 1 row 99.
    return {storedProgram / 100, storedProgram % 100};
}

int selectorProgram(int list, int row, Byte modeChannel) {
    list = std::clamp(list, 0, 1);
    row = std::clamp(row, 0, 99);
    const int program = list * 100 + row;
    // For example, list 1 row 40 gives 140, which an external instrument caps at 127.
    return timbreMode(modeChannel) == TimbreMode::Ext ? std::min(program, kExtProgramMax) : program;
}

int toggledInstrumentVolume(int volume) {
    // Any nonzero volume goes to 0.
    return volume == 0 ? kFullVolume : 0;
}

} // namespace quillon
