#pragma once

#include <array>
#include <string>

#include "model/name_tables.h"
#include "model/program_parameters.h"
#include "model/records.h"

namespace quillon {

// How a slot's value is shown.
enum class SlotFormat {
    Number,
    Ms,
    TwoMs,
    Percent,
    Db,
    Balance,
    Wave,
    ReverbTime,
    EarlyReflection,
    Rate,
    Shape
};

struct EffectSlot {
    bool used = false;
    std::string name;
    int minimum = 0;
    int maximum = 0;
    SlotFormat format = SlotFormat::Number;
};

inline constexpr int kEffectTypeCount = 48;

// The eight slots of an effect type (unused slots hidden), and its default parameter area.
const std::array<EffectSlot, 8>& effectSlots(int type);
const std::array<Byte, 8>& effectDefaultArea(int type);

// One effect as the editor holds it.
struct EffectValues {
    int type = 0;
    std::array<int, 8> slots{};
    int on = 0;
    int modSource = 0;    // 0-12
    int modIntensity = 0; // -15..15
    int routing = -1;     // -1 OFF, 0 LEFT .. 100 RIGHT
};

struct EffectsEdit {
    std::array<EffectValues, 2> fx;
    int placement = 0; // 0-2
};

EffectsEdit readEffectsBlock(const EffectsBlock& block);
EffectsBlock writeEffectsBlock(const EffectsEdit& edit);

// Choosing a type: every slot starts at its minimum, then the type's default area fills what it holds.
void setupEffectType(EffectValues& fx, int type);

std::string formatSlot(const NameTables& tables, int type, int slot, int value);
// "OFF", "LEFT", "RIGHT" or "30/70".
std::string routingText(int position);

// F0 42 3n 2B 41 08 g p lo hi F7: the address bytes 08 g p and the value.
ParameterChange effectParameterChange(int group, int parameter, int value);

} // namespace quillon
