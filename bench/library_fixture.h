#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

} // namespace quillon::bench
