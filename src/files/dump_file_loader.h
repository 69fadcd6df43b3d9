// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "model/data_model.h"

namespace quillon {

// What a file opened or dropped on the main window holds, told by its length, the current mode and its
// function code (byte 5), first rule first.
enum class LoadKind {
    None,
    SingleProgram,  // program mode, 203 bytes
    ProgramBank,    // program mode, 17200 bytes
    CombiBank,      // combination mode, 12800 bytes
    SingleCombi,    // combination mode, 153 bytes
    ProgramBanks,   // 4Ch, 39322 bytes
    CombiBanks,     // 4Dh, 29265 bytes
    AllDataImage,   // 61701 bytes
    AllDataMessage, // 50h, any length
};

LoadKind classifyDumpFile(ByteView bytes, Mode mode);
// " - Program", " - Combi Banks", ... as the status line shows after the path.
const char* loadKindText(LoadKind kind);

} // namespace quillon
