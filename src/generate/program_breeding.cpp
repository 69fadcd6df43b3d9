// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/program_breeding.h"

#include <cmath>

namespace quillon {

namespace {

// Int((max - min + 1) * r + min): a whole number from min to max.
int drawWithin(const BreedingLimit& l, UniformRandom& random) {
    // Because next() never returns 1.0, the product stays below max - min + 1 and the result never
    // passes max: with limits 0 to 99, r = 0.999 gives floor(99.9) = 99.
    return static_cast<int>(std::floor((l.maximum - l.minimum + 1) * random.next() + l.minimum));
}

// Works on one parameter k of offspring j, with m and f the parents' values in breeding terms. The
// caller clamps the result to the limits, so a value past them here is not kept.
int bredValue(BreedMethod method, std::size_t k, int j, int m, int f, const BreedingSettings& s,
              UniformRandom& random) {
    const BreedingLimit& l = s.limits[k];
    switch (method) {
    case BreedMethod::Mix:
        // A draw of exactly 0.5 still takes the mother.
        return random.next() <= 0.5 ? m : f;
    case BreedMethod::Morph: {
        // Single precision, as the morph has always been computed: offspring 49 of 10 -> 20 is 14.
        const int range = l.maximum - l.minimum;
        // With the gene and a positive range, t grows by 1/range per offspring and passes 1 once j
        // exceeds the range. The caller then clamps the overshoot to the limits.
        const float t = s.gene(Gene::BrokenFamilyHome) && range > 0
                            ? static_cast<float>(j) / static_cast<float>(range)
                            : static_cast<float>(j) / 99.0f;
        // The floor rounds toward the lower value whichever parent is larger: with m 20, f 10 and
        // j 49, the step is -4.95, which becomes -5, so the result is 15.
        return m + static_cast<int>(std::floor(static_cast<float>(f - m) * t));
    }
    case BreedMethod::Mutate:
        // A value from the range between the parents (a plain pick of one parent is what Mix does).
        return m + static_cast<int>(std::floor((f - m) * random.next()));
    case BreedMethod::Generate:
        return drawWithin(l, random);
    case BreedMethod::FxWiz:
        // The value is never used, because breedPrograms skips parameter breeding for FX Wiz.
        return m;
    }
    return m;
}

// The rules that make a bred set of values a program the instrument plays, in their order. An excluded
// parameter is the mother's and no rule touches it.
void correctWholeProgram(std::array<int, kBredParameterCount>& c, const BreedingSettings& s) {
    // An excluded parameter keeps the mother's value even when a rule would change it.
    const auto free = [&s](std::size_t k) { return !s.excluded[k]; };
    if (c[10] > 1) { // drum mode
        if (s.gene(Gene::DrumToMultisounds)) {
            if (free(10))
                c[10] = 1;
        } else if (c[12] > 1 && free(12)) {
            // A kit number below 128 becomes 0; 128 and above becomes 1.
            c[12] = c[12] < 128 ? 0 : 1; // two drum kits only
        }
    }
    // For example, 3 becomes 1. Values 0 and 1 are kept.
    if (c[11] > 1 && free(11))
        c[11] -= 2;
    // Card multisounds become internal ones: offspring must play without a card.
    for (const std::size_t k : {13u, 16u})
        if (c[k] > 0 && free(k))
            c[k] = 0;
    if (free(29))
        c[29] = std::min(c[29] % 8, 4) + (c[29] / 32) % 4 * 32 + c[29] / 128 * 128;
    for (const std::size_t k : {89u, 140u})
        if (free(k)) {
            // Values 4 to 15 are moved to 51 before the mapping.
            if (c[k] > 3 && c[k] < 16)
                c[k] = 51;
            c[k] = keyTrackModes(c[k]);
        }
    for (const std::size_t k : {41u, 92u})
        if (free(k))
            c[k] = std::min(c[k] % 8, 4) + c[k] / 128 * 128;
    for (const std::size_t k : {82u, 133u})
        if (c[k] > 59 && free(k))
            c[k] = 255;
}

} // namespace

// The order follows the Gene enumerators, so geneNamed turns an index into a Gene by a cast.
const char* const kGeneNames[kGeneCount] = {"chaos",   "alcoholic", "depression",          "broken-home",
                                            "mad-cow", "dolly",     "drums-to-multisounds"};

std::optional<BreedMethod> breedMethodNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, BreedMethod> kMethods[] = {
        {"mix", BreedMethod::Mix},
        {"morph", BreedMethod::Morph},
        {"mutate", BreedMethod::Mutate},
        {"generate", BreedMethod::Generate},
        {"fxwiz", BreedMethod::FxWiz}};
    // The match is exact and case-sensitive. An unknown name gives no method.
    for (const auto& [text, method] : kMethods)
        if (text == name)
            return method;
    return std::nullopt;
}

std::optional<Gene> geneNamed(std::string_view name) {
    for (std::size_t g = 0; g < kGeneCount; ++g)
        if (name == kGeneNames[g])
            return static_cast<Gene>(g);
    return std::nullopt;
}

// An index past the parameters is ignored. The always-excluded parameter stays true even when `on`
// is false.
void BreedingSettings::setExcluded(std::size_t k, bool on) {
    if (k < kBredParameterCount)
        excluded[k] = on || k == kAlwaysExcludedParameter;
}

std::array<bool, kBredParameterCount> BreedingSettings::alwaysExcluded() {
    std::array<bool, kBredParameterCount> e{};
    e[kAlwaysExcludedParameter] = true;
    return e;
}

EffectsBlock programEffects(const ProgramRecord& p) {
    EffectsBlock fx;
    std::copy_n(p.begin() + kProgramEffectsOffset, kEffectsSize, fx.begin());
    return fx;
}

void setProgramEffects(ProgramRecord& p, const EffectsBlock& fx) {
    std::copy(fx.begin(), fx.end(), p.begin() + kProgramEffectsOffset);
}

std::vector<ProgramRecord> breedPrograms(BreedMethod method, const ProgramRecord& mother,
                                         const ProgramRecord& father,
                                         const std::vector<ProgramRecord>& sources, const BreedingSettings& s,
                                         UniformRandom& random) {
    // The genes change these in place: a changed value stays for the following offspring until it is drawn
    // again.
    std::array<int, kBredParameterCount> m{}, f{};
    for (std::size_t k = 0; k < kBredParameterCount; ++k) {
        // The parents are converted once, before the litter. Later offspring see only the changes
        // made by the genes.
        m[k] = breedingValue(s.limits, k, mother[k]);
        f[k] = breedingValue(s.limits, k, father[k]);
    }
    std::vector<ProgramRecord> kids;
    kids.reserve(kOffspringCount);
    for (std::size_t j = 0; j < kOffspringCount; ++j) {
        // Each offspring starts as a copy of the mother, so her name and every byte past the bred
        // parameters carry over.
        ProgramRecord kid = mother;
        // FX Wiz pairs the mother, exactly as she is, with the effects of a whole bank.
        if (method != BreedMethod::FxWiz) {
            std::array<int, kBredParameterCount> c{};
            for (std::size_t k = 0; k < kBredParameterCount; ++k) {
                if (s.excluded[k]) {
                    c[k] = m[k];
                    continue;
                }
                if (s.gene(Gene::MadCowDisease))
                    f[k] = static_cast<int>(std::floor(199 * random.next() - 99));
                if (s.gene(Gene::Chaos))
                    m[k] = drawWithin(s.limits[k], random);
                // This clamps the bred value to the parameter's limits.
                c[k] = std::clamp(bredValue(method, k, static_cast<int>(j), m[k], f[k], s, random),
                                  s.limits[k].minimum, s.limits[k].maximum);
            }
            // The rules run after all the parameters are bred, because some of them read one
            // parameter to decide another.
            correctWholeProgram(c, s);
            for (std::size_t k = 0; k < kBredParameterCount; ++k)
                kid[k] = s.excluded[k] ? mother[k] : storedByte(c[k]);
        }
        // This is set for every offspring, FX Wiz included.
        kid[142] = 0;
        if (s.gene(Gene::AlcoholicDaddy)) {
            // The draw is made even when the list is empty, so the rest of the litter's random
            // draws stay the same either way. Only the first 100 records of a longer list can be
            // drawn.
            const auto i = static_cast<std::size_t>(random.below(100));
            if (!sources.empty())
                setProgramEffects(kid, programEffects(sources[i % sources.size()]));
        } else if (method == BreedMethod::FxWiz && !sources.empty()) {
            // In FX Wiz, offspring j takes record j of the list, wrapping around the list.
            setProgramEffects(kid, programEffects(sources[j % sources.size()]));
        }
        kids.push_back(kid);
    }
    return kids;
}

void applyFxWizToKids(std::vector<ProgramRecord>& kids, const std::vector<ProgramRecord>& mommies,
                      UniformRandom& random) {
    // An empty list leaves the kids unchanged and draws nothing.
    if (mommies.empty())
        return;
    for (ProgramRecord& kid : kids)
        setProgramEffects(
            kid, programEffects(mommies[static_cast<std::size_t>(random.below(100)) % mommies.size()]));
}

void changeKidsParameter(std::vector<ProgramRecord>& kids, std::size_t k, int value) {
    if (k >= kBredParameterCount)
        return;
    // The byte is computed once and written to every kid.
    const Byte b = kidsParameterByte(k, value);
    for (ProgramRecord& kid : kids)
        kid[k] = b;
}

} // namespace quillon
