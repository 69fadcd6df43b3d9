// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/data_model.h"
#include "model/name_tables.h"
#include "sequencer/kit_names.h"

namespace quillon {

using RecordName = std::array<Byte, kNameSize>;

// The names of banks A-D of programs and of combinations, as many as each bank holds. A bank takes part in
// a file only when it holds all 100.
struct PatchNames {
    std::array<std::vector<RecordName>, kBankCount> programs;
    std::array<std::vector<RecordName>, kBankCount> combis;
    // For each program, the drum kit (0-3) it plays in DRUMS mode, or -1.
    std::array<std::vector<int>, kBankCount> programKits;
};

// The names of every bank the model holds.
PatchNames patchNames(const DataModel& model);
// The names of records loaded from a file, in banks of 100 (a library of 250 gives banks A, B and half a
// bank C, which takes part nowhere).
PatchNames patchNames(const std::vector<ProgramRecord>& programs, const std::vector<CombiRecord>& combis);

// The texts of the sequencer files, lines ended by CR LF, one byte per character as the names hold them.
std::string cubaseScript(const PatchNames& names);
std::string cakewalkInstruments(const PatchNames& names);
// The note names of one drum kit as a Cakewalk instrument: each note a drum's key plays, named by the
// numbered drum line of the first drum (in kit order) on that key.
std::string cakewalkDrumMap(DrumKit kit, const NameTable& drumSounds);

// A MIDI Name Document (MIDINameDocument 1.0) for today's DAWs: programs and combinations as two device
// modes with a patch bank (bank select controller 32) per full bank, and the note names of the four drum
// kits, which programs in DRUMS mode use. UTF-8; empty when no bank of either kind is full, as a document
// needs at least one device mode.
std::string midnamDocument(const PatchNames& names, const DrumKitTable& drums, const NameTable& drumSounds);

} // namespace quillon
