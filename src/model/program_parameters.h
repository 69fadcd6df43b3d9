// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/name_tables.h"
#include "model/records.h"

namespace quillon {

// Program parameters, addressed as the program editor addresses them: group -1 with a common index
// (0-30), or group 0/1 (oscillator 1/2) with an oscillator index (0-65, 100 multisound, 101 octave).
// The stored values are the record's own bytes; shown values are signed and unpacked from them.

enum class ParameterEncoding { Value, Signed, Wide, Switch, Pan, Shape, Multisound };

// One parameter-change message's address and value bytes (the frame is added by parameterChange()).
struct ParameterChange {
    Byte a1, a2, a3, low, high;
    bool operator==(const ParameterChange&) const = default;
};

struct ParameterInfo {
    int group = 0;
    int index = 0;
    const char* name = "";
    int minimum = 0;
    int maximum = 0;
    ParameterEncoding encoding = ParameterEncoding::Value;
};

// Nothing for an index that does not exist (common 3-6, oscillator 66-99).
std::optional<ParameterInfo> programParameter(int group, int index);

// A parameter's name in words, with its oscillator's number where it has one: "VDF 1 Cutoff",
// "Pitch MG 2 Waveform", "OSC 1 Pan", "Pitch EG Attack Time". Empty for an index that does not exist.
std::string programParameterTitle(int group, int index);

// The shown value of a parameter in a record.
int shownValue(const ProgramRecord& program, int group, int index);

// Stores a shown value (negative values as they are) and returns the messages that tell the instrument:
// one for the parameter, none when its shown value did not change. Packed bytes change only this field.
std::vector<ParameterChange> setProgramParameter(ProgramRecord& program, int group, int index, int shown);

// The packed senders: a new stored byte for one of the bytes that carry several parameters (or a menu's
// combined value). Each field that changed sends one message, in field order. `offset` is the byte's
// place in the record (11 assign/hold, 29 VDF MG, 40 + 1 pitch MG, 40 + 49 keyboard-track modes, ...).
std::vector<ParameterChange> setProgramByte(ProgramRecord& program, std::size_t offset, Byte value);

// The record as the instrument takes it back: byte 142 cleared, a multisound source above 16 stored as
// 16, oscillator 1's multisound capped at 1 in DRUMS mode, the effect placement above 2 stored as 0.
ProgramRecord composeProgram(const ProgramRecord& program, const std::string& name);

// The parameter a change addresses, as the editor numbers it; nothing for an address that is no program
// parameter. Where two parameters share an address (wave shaping on/off and its table) the first is named.
struct ProgramParameterRef {
    int group = 0;
    int index = 0;
};
std::optional<ProgramParameterRef> programParameterAddressed(const ParameterChange& change);

// A parameter change received by the instrument: the record's byte(s) it addresses take its value.
// False for an address that is no program parameter.
bool applyProgramParameterChange(ProgramRecord& program, const ParameterChange& change);

// What a label shows for a parameter: a number, or a text from the name tables for menu parameters.
std::string shownText(const ProgramRecord& program, int group, int index, const NameTables& tables);

// An oscillator's (0 or 1) multisound: its number, and whether the card holds it.
struct MultisoundChoice {
    int number = 0;
    bool card = false;
};
MultisoundChoice multisoundOf(const ProgramRecord& program, int oscillator);

} // namespace quillon
