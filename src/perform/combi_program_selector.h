// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

#include "model/records.h"

namespace quillon {

// The program selector of one combination instrument: two lists of 100 programs, the pair of banks the
// combination plays from (A and B for a combination of bank A or B, C and D otherwise).
std::array<int, 2> selectorBanks(int combiBank);
// "Program Bank A": the tip of a list.
std::string selectorListTip(int bank);
// "Program Select Chn: 3" for instrument 2 (0-7).
std::string selectorCaption(int instrument);
// "Chn 3 - Grand Pno ": an entry of the instrument list.
std::string selectorInstrumentEntry(int instrument, const CombiRecord& combi, const ProgramBanks& programs,
                                    int combiBank);

// Where a stored program shows: the list (0 first bank, 1 second) and the row in it.
struct SelectorPlace {
    int list = 0;
    int row = 0;
};
SelectorPlace selectorPlace(int storedProgram);

// The stored program for row `row` of list `list`. An instrument that sends to an external channel takes
// MIDI programs 0-127 only, so in the second list it stops at row 27.
int selectorProgram(int list, int row, Byte modeChannel);

// A click on the volume panel: silent to full and back.
int toggledInstrumentVolume(int volume);

} // namespace quillon
