#pragma once

#include <cstdint>
#include <random>

namespace quillon {

// The breeding windows draw every random choice from one uniform generator on [0, 1). Without a seed it
// starts the same way each run, so a user who breeds the same parents the same way gets the same
// offspring again; a seed gives another sequence, and the same seed repeats it.
class UniformRandom {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x01F7C0DE;

    explicit UniformRandom(std::uint64_t seed = kDefaultSeed) : m_engine(seed) {}

    void reseed(std::uint64_t seed) { m_engine.seed(seed); }

    // 53 random bits scaled into [0, 1): never 1.0, unlike std::generate_canonical in some libraries.
    double next() { return static_cast<double>(m_engine() >> 11) * 0x1.0p-53; }

    // Int(n * r): a whole number from 0 to n - 1 (n > 0).
    int below(int n) {
        const int i = static_cast<int>(static_cast<double>(n) * next());
        return i < n ? i : n - 1; // a product rounded up to n
    }

private:
    std::mt19937_64 m_engine;
};

} // namespace quillon
