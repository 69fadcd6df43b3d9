// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/effect_entries.h"
#include "model/name_tables.h"
#include "model/records.h"

namespace quillon::bench {

// A library as a collector's grows: `count` programs of varied sounds and names, every tenth a renamed
// copy of an earlier one (the duplicates a search should find).
inline std::vector<ProgramRecord> collectorsLibrary(std::size_t count) {
    static const char* const kWords[] = {"Piano", "Strings", "Brass", "Bass", "Pad", "Organ", "Bell", "Lead"};
    std::vector<ProgramRecord> records(count);
    std::uint64_t seed = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < count; ++i) {
        ProgramRecord& p = records[i];
        if (i % 10 == 9) {
            p = records[(seed >> 20) % i];
        } else {
            for (Byte& b : p) {
                seed = seed * 6364136223846793005ull + 1442695040888963407ull;
                b = static_cast<Byte>(seed >> 56);
            }
            p[10] = static_cast<Byte>(i % 3); // oscillator mode
            p[13] = 0;                        // internal multisounds
            p[16] = 0;
        }
        setRecordName(p, std::string(kWords[i % 8]) + " " + std::to_string(i % 100000));
    }
    return records;
}

// The effect library such a collection gives: one entry per program, labelled as the effect library labels
// them; the copies among the programs give entries of the same effects.
inline std::vector<EffectEntry> collectorsEffects(std::size_t count) {
    return programEffectEntries(collectorsLibrary(count), buildNameTables(false, {}, {}));
}

// A drum sound library of `count` drums, each made of the bytes of one program of such a collection, so
// that every tenth is again a copy; the sounds are internal ones, which have names to search.
inline std::vector<DrumKitEntry> collectorsDrums(std::size_t count) {
    constexpr std::size_t kFrom = 143;       // bytes that vary from program to program
    constexpr std::size_t kSoundCount = 119; // the first internal drum sound is 1
    const std::vector<ProgramRecord> programs = collectorsLibrary(count);
    std::vector<DrumKitEntry> drums(count);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t k = 0; k < kDrumEntrySize; ++k)
            drums[i][k] = programs[i][kFrom + k];
        drums[i][0] = static_cast<Byte>(1 + drums[i][0] % kSoundCount);
    }
    return drums;
}

} // namespace quillon::bench
