// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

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
    std::array<int, 8> slotValues{};
    int on = 0;
    int modSource = 0;    // 0-12
    int modIntensity = 0; // -15..15
    int routing = -1;     // -1 OFF, 0 LEFT .. 100 RIGHT

    bool operator==(const EffectValues&) const = default;
};

struct EffectsEdit {
    std::array<EffectValues, 2> fx;
    int placement = 0; // 0-2

    bool operator==(const EffectsEdit&) const = default;
};

EffectsEdit readEffectsBlock(const EffectsBlock& block);
EffectsBlock writeEffectsBlock(const EffectsEdit& edit);

// Choosing a type: every slot starts at its minimum, then the type's default area fills what it holds.
void setupEffectType(EffectValues& fx, int type);

std::string formatSlot(const NameTables& tables, int type, int slot, int value);
// "OFF", "LEFT", "RIGHT" or "30/70".
std::string routingText(int position);

// The list text of a type: "0 No Effect", "1 Hall", ... "47 Delay/RotSpkr".
std::string effectTypeText(int type);
// Symphonic Ensemble (24) cannot run beside the chorus, flanger, phaser and modulation types.
bool forbiddenEffectPair(int type, int otherType);
// What the dynamic modulation of a type acts on, as its label reads.
std::string dynamicModulationLabel(int type);
// The 109-character effect clipboard (an 80-character description, then the block) and its system
// clipboard text ("EFX" and each character's code left-aligned in three places: 330 characters).
std::string effectClipboard(const EffectsEdit& edit, const NameTables& tables);
std::string effectClipboardText(const std::string& clipboard);
std::optional<std::string> parseEffectClipboardText(const std::string& text);
std::optional<EffectsBlock> effectClipboardBlock(const std::string& clipboard);

// The messages that bring the instrument from `from` to `to`, one per value that differs.
std::vector<ParameterChange> effectChangesBetween(const EffectsEdit& from, const EffectsEdit& to);

// The editor's block written back over the stored one: an effect whose stored type byte is no known type
// (above 47: foreign or damaged data) keeps its type byte and parameter area unless a known type was
// chosen for it.
EffectsBlock keepUnknownEffects(const EffectsBlock& stored, EffectsBlock edited);

// F0 42 3n 2B 41 08 g p lo hi F7: the address bytes 08 g p and the value.
ParameterChange effectParameterChange(int group, int parameter, int value);

} // namespace quillon
