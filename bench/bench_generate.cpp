// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "generate/combi_breeding.h"
#include "generate/program_breeding.h"
#include "model/initial_records.h"

namespace quillon {
namespace {

ProgramRecord parent(int seed) {
    ProgramRecord p{};
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<Byte>((i * 37 + static_cast<std::size_t>(seed) * 11) & 0xFF);
    return p;
}

// The heaviest run: every parameter draws for the genes and for the mix.
void BM_BreedProgramsMixWithGenes(benchmark::State& state) {
    const std::vector<ProgramRecord> mommies(100, parent(1));
    const ProgramRecord father = parent(2);
    BreedingSettings settings;
    settings.setGene(Gene::Chaos, true);
    settings.setGene(Gene::MadCowDisease, true);
    settings.setGene(Gene::AlcoholicDaddy, true);
    UniformRandom random;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            breedPrograms(BreedMethod::Mix, mommies[0], father, mommies, settings, random));
}
BENCHMARK(BM_BreedProgramsMixWithGenes)->Unit(benchmark::kMicrosecond);

void BM_RegenerateCombis(benchmark::State& state) {
    std::vector<CombiRecord> kids(100, initialCombi());
    TimbreRandomiser randomiser;
    randomiser.timbres.fill(true);
    randomiser.groups.fill(true);
    randomiser.setChannel = true;
    UniformRandom random;
    for (auto _ : state) {
        regenerateCombis(kids, randomiser, random);
        benchmark::DoNotOptimize(kids.data());
    }
}
BENCHMARK(BM_RegenerateCombis)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quillon
