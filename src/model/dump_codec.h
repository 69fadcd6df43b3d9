// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/all_data.h"
#include "model/data_model.h"
#include "model/dump_format.h"

namespace quillon {

// Decoders take a whole message (F0 ... F7). Each checks the length and function code first and touches
// nothing when they do not fit, so a bad dump never leaves the model half-changed.

std::optional<GlobalBlock> decodeGlobal(ByteView message);
std::optional<DrumKitTable> decodeDrumKits(ByteView message);
// A one-program (40h, 203 bytes) or one-combination (49h, 153 bytes) dump into the given buffer.
bool decodeSingle(ByteView message, ProgramRecord& out);
bool decodeSingle(ByteView message, CombiRecord& out);

// The two banks a 4Ch or 4Dh dump carries, bank A's entries first.
std::optional<std::array<ProgramBank, 2>> decodeProgramBankPair(ByteView message);
std::optional<std::array<CombiBank, 2>> decodeCombiBankPair(ByteView message);
// Replaces banks p and p + 1. A two-bank dump has no home when p is bank D: refused, nothing changes.
bool decodeProgramBanks(ByteView message, DataModel& model, int p);
bool decodeCombiBanks(ByteView message, DataModel& model, int p);
// Appends the 200 records to `list` in dump order; the model's banks are not touched.
bool decodeProgramBanksToList(ByteView message, std::vector<ProgramRecord>& list);
bool decodeCombiBanksToList(ByteView message, std::vector<CombiRecord>& list);

// An all-data message (50h) must carry the whole 61701-byte image; a shorter one is refused.
std::optional<AllDataImage> decodeAllDataImage(ByteView message);
bool decodeAllData(ByteView message, DataModel& model);

// Card name dumps (45h multisounds, 47h drum sounds).
struct CardNames {
    bool drums = false;             // 47h
    std::vector<std::string> names; // as many as the count byte says; missing names are empty
};
std::optional<CardNames> decodeCardNames(ByteView message);

// Encoders return the complete message with the header built for `channel` (0-15).
Bytes buildProgramDump(const ProgramRecord& program, int channel);
Bytes buildCombiDump(const CombiRecord& combi, int channel);
Bytes buildProgramBanksDump(const ProgramBank& first, const ProgramBank& second, int channel);
Bytes buildCombiBanksDump(const CombiBank& first, const CombiBank& second, int channel);
Bytes buildGlobalDump(const GlobalBlock& global, int channel);
// The dump carries byte 6 (the effect sends) of every entry as 0; the table keeps its sends, so that an
// edit of them is not lost with the next transmit.
Bytes buildDrumKitsDump(const DrumKitTable& drums, int channel);
// A raw message with its third byte set for `channel`, as the program does before every send.
Bytes withChannel(ByteView message, int channel);

} // namespace quillon
