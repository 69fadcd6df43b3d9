// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generate/breeding_parameters.h"
#include "generate/random_source.h"
#include "model/records.h"

namespace quillon {

enum class BreedMethod { Mix, Morph, Mutate, Generate, FxWiz };

// The seven genes, in the order of their check boxes.
enum class Gene {
    Chaos,             // the mother's value is first replaced by a random one within the limits
    AlcoholicDaddy,    // each offspring takes the effects of a random Mommy-list record
    Depression,        // no effect
    BrokenFamilyHome,  // Morph steps by the parameter's own range instead of by 99
    MadCowDisease,     // the father's value is first replaced by a random one from -99 to 99
    Dolly,             // no effect
    DrumToMultisounds, // an offspring in drum mode becomes a DOUBLE program
};
inline constexpr std::size_t kGeneCount = 7;

// Names for the command line: "mix" ... "fxwiz"; "chaos", "alcoholic", "depression", "broken-home",
// "mad-cow", "dolly", "drums-to-multisounds".
std::optional<BreedMethod> breedMethodNamed(std::string_view name);
std::optional<Gene> geneNamed(std::string_view name);
extern const char* const kGeneNames[kGeneCount];

struct BreedingSettings {
    BreedingLimits limits = breedingLimits(false);
    std::array<bool, kGeneCount> genes{};
    std::array<bool, kBredParameterCount> excluded = alwaysExcluded();

    bool gene(Gene g) const { return genes[static_cast<std::size_t>(g)]; }
    void setGene(Gene g, bool on) { genes[static_cast<std::size_t>(g)] = on; }
    // Parameter 11 stays excluded whatever is asked.
    void setExcluded(std::size_t k, bool on);

    static std::array<bool, kBredParameterCount> alwaysExcluded();
};

inline constexpr std::size_t kOffspringCount = 100;

// The offspring of one breeding run: 100 programs from the mother and the father. FX Wiz and the
// "Daddy is an alcoholic" gene take effects from `effectSources` (the Mommy list in the window); a list
// shorter than 100 is used round and round, and an empty one leaves the mother's effects.
std::vector<ProgramRecord> breedPrograms(BreedMethod method, const ProgramRecord& mother,
                                         const ProgramRecord& father,
                                         const std::vector<ProgramRecord>& effectSources,
                                         const BreedingSettings& settings, UniformRandom& random);

// The effects block of a program, and a program with another one.
EffectsBlock programEffects(const ProgramRecord& program);
void setProgramEffects(ProgramRecord& program, const EffectsBlock& effects);

// Each offspring, in order, takes the effects of a random Mommy-list record.
void applyFxWizToKids(std::vector<ProgramRecord>& kids, const std::vector<ProgramRecord>& mommies,
                      UniformRandom& random);
// Change Kids Parameter: `value` (shown terms, within the scroll range) written into byte k of every kid.
void changeKidsParameter(std::vector<ProgramRecord>& kids, std::size_t k, int value);

// Names shared by both breeding windows.
// Rename All: the text padded or cut to 8 characters, then the position as two digits.
template <typename Record> void renameAll(std::vector<Record>& kids, const std::string& text) {
    std::string stem = text.substr(0, std::min<std::size_t>(text.size(), 8));
    stem.resize(8, ' ');
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const std::size_t n = i % 100;
        setRecordName(kids[i], stem + static_cast<char>('0' + n / 10) + static_cast<char>('0' + n % 10));
    }
}

// "07  Grand Pno ": the position as two digits (more when it is 100 or above), two spaces and the name.
template <std::size_t N>
std::string breedingListLine(std::size_t position, const std::array<Byte, N>& record) {
    return (position < 10 ? "0" : "") + std::to_string(position) + "  " + recordName(record);
}

// The lines of a whole list, numbered from 00.
template <typename Record> std::vector<std::string> breedingLines(const std::vector<Record>& records) {
    std::vector<std::string> lines;
    lines.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        lines.push_back(breedingListLine(i, records[i]));
    return lines;
}

} // namespace quillon
