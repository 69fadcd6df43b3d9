// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>

namespace quillon {

// The breeding windows draw every random choice from one uniform generator on [0, 1) that runs on through
// the whole run, so every press of a breeding button gives a new litter. Each litter of programs is bred
// from a seed of its own drawn from that generator: shown to the user, the same seed breeds the same
// litter again, in the window and on the command line.
class UniformRandom {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x01F7C0DE;

    explicit UniformRandom(std::uint64_t seed = kDefaultSeed) : m_engine(seed) {}

    void reseed(std::uint64_t seed) { m_engine.seed(seed); }

    // 53 random bits scaled into [0, 1): never 1.0, unlike std::generate_canonical in some libraries.
    double next() { return static_cast<double>(m_engine() >> 11) * 0x1.0p-53; }

    // A litter's seed: small enough to be read and typed back.
    static constexpr int kSeedLimit = 1000000000;
    std::uint32_t nextSeed() { return static_cast<std::uint32_t>(below(kSeedLimit)); }

    // Int(n * r): a whole number from 0 to n - 1 (n > 0).
    int below(int n) {
        const int i = static_cast<int>(static_cast<double>(n) * next());
        return i < n ? i : n - 1; // a product rounded up to n
    }

private:
    std::mt19937_64 m_engine;
};

} // namespace quillon
