// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/initial_records.h"

#include "model/combi_parameters.h"

namespace quillon {

namespace {
constexpr EffectsBlock kDefaultEffects{1,   19,  100, 100, 100, 100, 101, 1, 0,  18, 0, 31, 60, 62, 0,
                                       255, 253, 0,   0,   99,  10,  3,   0, 26, 0,  4, 4,  0,  0};
constexpr std::array<Byte, 11> kDefaultTimbre{0, 100, 0, 0, 5, 127, 0, 127, 1, 0, 16};
} // namespace

ProgramRecord initialProgram() {
    ProgramRecord p{};
    setRecordName(p, "");
    return p;
}

CombiRecord initialCombi() {
    CombiRecord c{};
    setRecordName(c, "");
    c[10] = 4;
    std::copy(kDefaultEffects.begin(), kDefaultEffects.end(), c.begin() + kCombiEffectsOffset);
    // Each of the eight timbres gets its own copy of the 11-byte default, laid end to end from
    // kTimbreOffset: timbre t starts at kTimbreOffset + 11 * t, so timbre 3 begins 33 bytes in.
    for (std::size_t t = 0; t < 8; ++t)
        std::copy(kDefaultTimbre.begin(), kDefaultTimbre.end(),
                  c.begin() + static_cast<std::ptrdiff_t>(kTimbreOffset + kDefaultTimbre.size() * t));
    return c;
}

EffectsBlock defaultEffectsBlock() {
    return kDefaultEffects;
}

GlobalBlock defaultGlobalBlock() {
    GlobalBlock g{};
    g[11] = 206;
    g[18] = 206;
    g[19] = 4;
    return g;
}

ProgramBank initialProgramBank() {
    ProgramBank b;
    // initialProgram() is evaluated once, and that one record is copied into every slot of the
    // bank.
    b.fill(initialProgram());
    return b;
}

CombiBank initialCombiBank() {
    CombiBank b;
    // As for programs, every combination slot receives a copy of one freshly built combination.
    b.fill(initialCombi());
    return b;
}

} // namespace quillon
