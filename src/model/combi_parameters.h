// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include "model/program_parameters.h"
#include "model/records.h"

namespace quillon {

// The fields of one timbre (eight per combination), in record order.
enum class TimbreField {
    Program,   // 0-99 first bank of the pair, 100-199 second; EXT: MIDI program 0-127
    Volume,    // 0-127
    Transpose, // -24..24, two's complement byte
    Detune,    // -50..50, two's complement byte
    Pan,       // 0-15 (above 15 read as 15)
    KeyTop,    // note numbers
    KeyBottom,
    VelocityTop, // 1-127
    VelocityBottom,
    Switches,    // bit 0 "P", bit 1 "D", bit 2 "A", bit 3 "C"
    ModeChannel, // channel 0-15 plus 0 "ON", 16 "OFF", 32 "EXT"
};

enum class TimbreMode { On, Off, Ext };

inline constexpr std::size_t kTimbreOffset = 40;
inline constexpr std::size_t kTimbreSize = 11;

Byte timbreByte(const CombiRecord& combi, int timbre, TimbreField field);
TimbreMode timbreMode(Byte modeChannel);
int timbreChannel(Byte modeChannel);

// Stores a field's stored value and returns what the instrument must hear: zones that did not change send
// nothing, switches one message per switch that changed, a mode change its mode and then the program.
std::vector<ParameterChange> setTimbreField(CombiRecord& combi, int timbre, TimbreField field, int stored);

// The record as the instrument takes it back: byte 10 = 4, switch bits 4-6 cleared, an EXT timbre's
// program of 128 or more written as 127.
CombiRecord composeCombi(const CombiRecord& combi, const std::string& name);

// How the value of a timbre parameter change reads: Mode 0 OFF, 1 ON, 2 EXT; Signed below zero as the low
// byte - 128 with a high byte of 7Fh; Switch 0 off, 1 on.
enum class TimbreValue { Number, Signed, Note, Mode, Channel, Switch };
struct CombiParameterRef {
    int timbre = 0; // 0-7
    const char* name = "";
    TimbreValue value = TimbreValue::Number;
};
// The timbre field a combination parameter change addresses; nothing for an address of no timbre field.
std::optional<CombiParameterRef> combiParameterAddressed(const ParameterChange& change);

// A combination parameter change received by the instrument; false for an address of no timbre field.
bool applyCombiParameterChange(CombiRecord& combi, const ParameterChange& change);

} // namespace quillon
