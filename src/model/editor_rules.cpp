// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/editor_rules.h"

namespace quillon {

bool secondOscillatorPlays(const ProgramRecord& program) {
    return program[10] == 1;
}

std::string zoneEndText(TimbreField field, int value) {
    switch (field) {
    case TimbreField::KeyBottom:
    case TimbreField::KeyTop:
        return noteName(value);
    case TimbreField::VelocityBottom:
    case TimbreField::VelocityTop:
        return std::to_string(value);
    default:
        return {};
    }
}

int zoneEndReset(TimbreField field) {
    switch (field) {
    case TimbreField::VelocityBottom:
        return 1;
    case TimbreField::KeyBottom:
        return 0;
    default:
        return 127;
    }
}

// Byte 8 holds each effect's switch twice (FX 1 in bits 0 and 1, FX 2 in bits 2 and 3); the instrument
// reads the lower bit of each pair.
bool effectSwitchOn(const EffectsBlock& block, int effect) {
    return (block[8] >> (2 * (effect & 1))) & 1;
}

void setEffectSwitch(EffectsBlock& block, int effect, bool on) {
    const int shift = 2 * (effect & 1);
    block[8] = static_cast<Byte>((block[8] & ~(3 << shift)) | (on ? 3 << shift : 0));
}

} // namespace quillon
