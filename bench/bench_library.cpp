// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <filesystem>

#include "library/duplicates.h"
#include "library/library_file.h"
#include "library/library_search.h"
#include "library/record_library.h"
#include "library_fixture.h"
#include "model/name_tables.h"

namespace {

using namespace quillon;

constexpr std::size_t kCollection = 100000;

const std::vector<ProgramRecord>& collection() {
    static const auto records = bench::collectorsLibrary(kCollection);
    return records;
}

// Reading a 17.2 MB library file and cutting it into programs.
void BM_LoadLibraryFile(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "quillon-bench-library.1pl";
    writeLibraryFile(path, collection());
    for (auto _ : state) {
        auto read = readLibraryFile<ProgramRecord>(path, LibrarySource::Load);
        benchmark::DoNotOptimize(read.records.data());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLibraryFile)->Unit(benchmark::kMillisecond);

// Sort as the window's Sort command does it, with its undo step.
void BM_SortLibrary(benchmark::State& state) {
    RecordLibrary<ProgramRecord> library;
    for (auto _ : state) {
        state.PauseTiming();
        library.reset(collection(), {});
        state.ResumeTiming();
        library.sortByName();
        benchmark::DoNotOptimize(library.records().data());
    }
}
BENCHMARK(BM_SortLibrary)->Unit(benchmark::kMillisecond);

// One keystroke in the search box: names and multisound names.
void BM_FilterKeystroke(benchmark::State& state) {
    const NameTables tables = buildNameTables(false, {}, {});
    for (auto _ : state) {
        auto shown = filterPrograms(collection(), "pian", tables.multisounds);
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);

void BM_FindDuplicates(benchmark::State& state) {
    for (auto _ : state) {
        auto groups = duplicateGroups<ProgramRecord>(collection());
        benchmark::DoNotOptimize(groups.data());
    }
}
BENCHMARK(BM_FindDuplicates)->Unit(benchmark::kMillisecond);

// Remove Duplicates: finding them and removing them as one step that can be taken back.
void BM_RemoveDuplicates(benchmark::State& state) {
    RecordLibrary<ProgramRecord> library;
    for (auto _ : state) {
        state.PauseTiming();
        library.reset(collection(), {});
        state.ResumeTiming();
        library.remove(laterDuplicates(duplicateGroups<ProgramRecord>(library.records())));
        benchmark::DoNotOptimize(library.records().data());
    }
}
BENCHMARK(BM_RemoveDuplicates)->Unit(benchmark::kMillisecond);

} // namespace
