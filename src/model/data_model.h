// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "model/initial_records.h"
#include "model/records.h"

namespace quillon {

// The main window's mode: what the bank lists show and which edit buffer the current-item commands use.
// Sequencer: the instrument plays sixteen channels from a song; the bank lists are not its items.
enum class Mode { None = -1, Program = 0, Combi = 1, DrumKit = 2, Sequencer = 3 };

// The editor's image of the instrument. Banks A and B mirror the instrument's memory; banks C and D exist
// only in the editor and live in their own working files.
struct DataModel {
    ProgramBanks programs{initialProgramBank(), initialProgramBank(), initialProgramBank(),
                          initialProgramBank()};
    CombiBanks combis{initialCombiBank(), initialCombiBank(), initialCombiBank(), initialCombiBank()};
    GlobalBlock global = defaultGlobalBlock();
    DrumKitTable drums{};

    ProgramRecord currentProgram = initialProgram(); // program edit buffer
    CombiRecord currentCombi = initialCombi();       // combination edit buffer
    EffectsBlock currentEffects = defaultEffectsBlock();

    // An empty clipboard is one nothing has been copied into yet.
    std::optional<ProgramRecord> programClipboard;
    std::optional<CombiRecord> combiClipboard;

    AllDataImage allData{}; // the last image built or loaded
    SequencerDump sequencerDump;

    Mode mode = Mode::None;
    int programBank = 0;
    int programNumber = 0;
    int combiBank = 0;
    int combiNumber = 0;
    int globalChannel = 0; // 0-15, the n of every SysEx header

    // The place the bank lists show: the combination's in combination mode, the program's in every other.
    int shownBank() const { return mode == Mode::Combi ? combiBank : programBank; }
    int shownNumber() const { return mode == Mode::Combi ? combiNumber : programNumber; }
};

} // namespace quillon
