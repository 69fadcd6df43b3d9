// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generate/random_source.h"
#include "model/name_tables.h"
#include "model/records.h"

namespace quillon {

// The groups of timbre fields the combination randomiser draws, in the order of their check boxes.
enum class TimbreGroup { Programs, Level, Pan, Transpose, Detune, SendCD, KeyWindow, VelocityWindow };
inline constexpr std::size_t kTimbreGroupCount = 8;

struct GroupLimits {
    int low = 0;
    int high = 0;
};

// What the combination Genetics window sets up: which timbres and which fields are drawn, between which
// limits, and what happens to each chosen timbre's mode and channel.
class TimbreRandomiser {
public:
    TimbreRandomiser();

    std::array<bool, 8> timbres{};
    std::array<bool, kTimbreGroupCount> groups{};
    bool setChannel = false;
    int channel = 0; // 0-15, shown 1-16
    bool turnOn = false;
    bool turnOff = false;

    static GroupLimits range(TimbreGroup g);
    const GroupLimits& limits(TimbreGroup g) const { return m_limits[index(g)]; }
    // Each limit stays within the group's range; a low limit raised above the high one raises it, a high
    // limit lowered below the low one lowers it.
    void setLow(TimbreGroup g, int value);
    void setHigh(TimbreGroup g, int value);
    // What the limit panels show: a number, a pan name, semitones, "PRG", a note name.
    std::string limitText(TimbreGroup g, int value, const NameTables& tables) const;
    // What the panels show before a limit is first moved (low, high).
    static std::pair<std::string, std::string> startTexts(TimbreGroup g);

    // "Turn ON" and "Turn OFF" exclude each other: ticking or unticking one unticks the other.
    void checkTurnOn(bool on);
    void checkTurnOff(bool on);

    // One pass over a working copy of a combination: every chosen field of every chosen timbre drawn anew.
    void randomise(CombiRecord& combi, UniformRandom& random) const;

private:
    static std::size_t index(TimbreGroup g) { return static_cast<std::size_t>(g); }
    int draw(TimbreGroup g, UniformRandom& random) const;
    // A timbre's mode-and-channel byte after Set to Channel, Turn ON and Turn OFF.
    Byte finalModeChannel(Byte modeChannel) const;

    std::array<GroupLimits, kTimbreGroupCount> m_limits{};
};

EffectsBlock combiEffects(const CombiRecord& combi);
void setCombiEffects(CombiRecord& combi, const EffectsBlock& effects);

// Generate: 100 offspring of the Mommy at `motherIndex`, each randomised once; nothing without a mother.
std::optional<std::vector<CombiRecord>> generateCombis(const std::vector<CombiRecord>& mommies,
                                                       std::size_t motherIndex,
                                                       const TimbreRandomiser& randomiser,
                                                       UniformRandom& random);
// Regenerate: every offspring randomised once more, in order.
void regenerateCombis(std::vector<CombiRecord>& kids, const TimbreRandomiser& randomiser,
                      UniformRandom& random);
// FX Wiz: with a mother chosen, the offspring first become 100 copies of her; then offspring j takes the
// effects of Mommy j. Lists shorter than 100 are used round and round.
void combiFxWiz(std::vector<CombiRecord>& kids, const std::vector<CombiRecord>& mommies,
                std::optional<std::size_t> motherIndex);
// Kid FX Wiz: each offspring takes the effects of a random Mommy.
void combiKidFxWiz(std::vector<CombiRecord>& kids, const std::vector<CombiRecord>& mommies,
                   UniformRandom& random);

// 100 copies of one record.
template <typename Record> std::vector<Record> copiesOf(const Record& record) {
    return std::vector<Record>(100, record);
}
// Paste Effect to All: every record takes the effects block at the end of a 109-byte effect clipboard
// entry; a shorter clipboard changes nothing.
template <typename Record>
void pasteEffectToAll(std::vector<Record>& kids, const std::string& clipboard, std::size_t effectsOffset) {
    constexpr std::size_t kLabel = 80;
    if (clipboard.size() < kLabel + kEffectsSize)
        return;
    for (Record& kid : kids)
        for (std::size_t i = 0; i < kEffectsSize; ++i)
            kid[effectsOffset + i] = static_cast<Byte>(clipboard[kLabel + i]);
}

} // namespace quillon
