// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <memory>

#include "model/all_data.h"
#include "model/dump_codec.h"

namespace {

using namespace quillon;

quillon::Bytes sampleBytes(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<Byte>(i * 131 + 7);
    return b;
}

void BM_Pack7(benchmark::State& state) {
    const Bytes internal = sampleBytes(static_cast<std::size_t>(state.range(0)));
    Bytes packed(packedLength(internal.size()));
    for (auto _ : state) {
        pack7Into(internal, packed.data());
        benchmark::DoNotOptimize(packed.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * internal.size()));
}
BENCHMARK(BM_Pack7)->Arg(61701)->Arg(1 << 20);

void BM_Unpack7(benchmark::State& state) {
    const Bytes internal = sampleBytes(static_cast<std::size_t>(state.range(0)));
    const Bytes packed = Pack7(internal, packedLength(internal.size()));
    Bytes out(internal.size());
    for (auto _ : state) {
        unpack7Into(packed, out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * internal.size()));
}
BENCHMARK(BM_Unpack7)->Arg(61701)->Arg(1 << 20);

void BM_AllDataImageIntoModel(benchmark::State& state) {
    auto model = std::make_unique<DataModel>();
    const AllDataImage image = buildAllData(*model);
    for (auto _ : state) {
        applyAllData(*model, image);
        benchmark::DoNotOptimize(model->programs[1][99][171]);
    }
}
BENCHMARK(BM_AllDataImageIntoModel)->Unit(benchmark::kMicrosecond);

void BM_AllDataImageFromModel(benchmark::State& state) {
    auto model = std::make_unique<DataModel>();
    for (auto _ : state) {
        const auto image = std::make_unique<AllDataImage>(buildAllData(*model));
        benchmark::DoNotOptimize(image->data());
    }
}
BENCHMARK(BM_AllDataImageFromModel)->Unit(benchmark::kMicrosecond);

void BM_AllDataMessageIntoModel(benchmark::State& state) {
    auto model = std::make_unique<DataModel>();
    Bytes message{0xF0, 0x42, 0x30, 0x2B, 0x50, 0, 0, 0};
    const Bytes packed = Pack7(buildAllData(*model), kAllDataPackedTaken);
    message.insert(message.end(), packed.begin(), packed.end());
    message.push_back(0xF7);
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeAllData(message, *model));
}
BENCHMARK(BM_AllDataMessageIntoModel)->Unit(benchmark::kMicrosecond);

void BM_ProgramBanksRoundTrip(benchmark::State& state) {
    auto model = std::make_unique<DataModel>();
    for (auto _ : state) {
        const Bytes dump = buildProgramBanksDump(model->programs[0], model->programs[1], 0);
        benchmark::DoNotOptimize(decodeProgramBanks(dump, *model, 0));
    }
}
BENCHMARK(BM_ProgramBanksRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
