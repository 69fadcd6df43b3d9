// SPDX-License-Identifier: GPL-3.0-or-later
// The sound collection at the scale of a large user's archive: 10,000 files holding 200,000 programs, a third
// of them copies under other names; and searches over 200,000 distinct sounds. The files are generated
// into a temporary folder on first use and removed at exit.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "collection/collection.h"
#include "collection/sound_features.h"
#include "collection/sound_search.h"
#include "files/dump_file.h"
#include "files/file_io.h"
#include "library/library_file.h"
#include "library_fixture.h"

namespace {

using namespace quillon;
namespace fs = std::filesystem;

constexpr std::size_t kFiles = 10000;
constexpr std::size_t kRecordsPerFile = 20;
constexpr std::size_t kDistinct = 200000;

class Archive {
public:
    Archive()
        : m_root(fs::temp_directory_path() / ("quillon-bench-collection-" + std::to_string(::getpid()))) {
        fs::remove_all(m_root);
        // Two in three records are sounds of their own; every third is a renamed copy of an earlier one.
        const std::size_t total = kFiles * kRecordsPerFile;
        const auto fresh = bench::collectorsLibrary(total * 2 / 3 + 1);
        std::vector<ProgramRecord> file;
        std::size_t next = 0;
        for (std::size_t f = 0; f < kFiles; ++f) {
            file.clear();
            for (std::size_t k = 0; k < kRecordsPerFile; ++k) {
                const std::size_t i = f * kRecordsPerFile + k;
                ProgramRecord p =
                    i % 3 == 2 ? fresh[(i * 7919) % std::max<std::size_t>(next, 1)] : fresh[next++];
                if (i % 3 == 2)
                    setRecordName(p, "Copy " + std::to_string(i));
                file.push_back(p);
            }
            // A hundred files to a folder, as archives are kept.
            const fs::path folder = m_root / "files" / std::to_string(f / 100);
            fs::create_directories(folder);
            writeLibraryFile(folder / (std::to_string(f) + ".1pl"), file);
        }
        // The collectors' library repeats one record in ten.
        const auto distinct = bench::collectorsLibrary(kDistinct * 10 / 9 + 1);
        fs::create_directories(m_root / "distinct");
        const auto at = [&](std::size_t f) {
            return distinct.begin() + static_cast<std::ptrdiff_t>(f * distinct.size() / 100);
        };
        for (std::size_t f = 0; f < 100; ++f)
            writeLibraryFile(m_root / "distinct" / (std::to_string(f) + ".1pl"),
                             std::vector<ProgramRecord>(at(f), at(f + 1)));
    }
    ~Archive() { fs::remove_all(m_root); }
    fs::path files() const { return m_root / "files"; }
    fs::path database(const std::string& name) const { return m_root / name; }

    // A collection of 200,000 distinct sounds, read once.
    const std::vector<SoundEntry>& distinctSounds() {
        if (m_distinct.empty()) {
            auto c = Collection::open(database("distinct.db")).collection;
            c->add({m_root / "distinct"});
            m_distinct = c->sounds(Collection::WithFeatures::Yes);
            sortByName(m_distinct);
        }
        return m_distinct;
    }

private:
    fs::path m_root;
    std::vector<SoundEntry> m_distinct;
};

Archive& archive() {
    static Archive a;
    return a;
}

void removeDatabase(const fs::path& db) {
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(db.string() + suffix);
}

// The floor under the next one: reading and decoding every file once, with no database.
void BM_ReadArchiveFiles(benchmark::State& state) {
    std::vector<fs::path> paths;
    for (const auto& e : fs::recursive_directory_iterator(archive().files()))
        if (e.is_regular_file())
            paths.push_back(e.path());
    for (auto _ : state) {
        std::size_t records = 0;
        for (const fs::path& p : paths)
            records += readDumpFile(*readWholeFile(p), ".1pl")->programs.size();
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_ReadArchiveFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

// Adding the whole archive to a new collection (goal: under 3 s). The database's size is reported beside
// the bytes of the distinct sounds and their places, which it should stay under twice of.
void BM_CollectionAddArchive(benchmark::State& state) {
    const fs::path db = archive().database("add.db");
    ScanResult r;
    for (auto _ : state) {
        state.PauseTiming();
        removeDatabase(db);
        auto c = Collection::open(db).collection;
        state.ResumeTiming();
        r = c->add({archive().files()});
    }
    const double raw = static_cast<double>(r.newSounds * kProgramSize + r.programs * 40);
    state.counters["sounds"] = static_cast<double>(r.newSounds);
    state.counters["db/raw"] = static_cast<double>(fs::file_size(db)) / raw;
}
BENCHMARK(BM_CollectionAddArchive)->Unit(benchmark::kMillisecond)->Iterations(2);

// Scanning the archive again with nothing changed (goal: under 0.5 s).
void BM_CollectionRescanUnchanged(benchmark::State& state) {
    const fs::path db = archive().database("rescan.db");
    removeDatabase(db);
    auto c = Collection::open(db).collection;
    c->add({archive().files()});
    for (auto _ : state) {
        const ScanResult r = c->add({archive().files()});
        benchmark::DoNotOptimize(r.filesUnchanged);
    }
}
BENCHMARK(BM_CollectionRescanUnchanged)->Unit(benchmark::kMillisecond)->Iterations(5);

// One keystroke in the collection window's search box over 200,000 sounds kept in name order (goal: under
// 20 ms until shown; the window shows the positions found).
void BM_CollectionSearchKeystroke(benchmark::State& state) {
    const auto& sounds = archive().distinctSounds();
    SoundFilter f;
    f.text = "pad 12";
    for (auto _ : state) {
        auto found = findSounds(sounds, f);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["sounds"] = static_cast<double>(sounds.size());
}
BENCHMARK(BM_CollectionSearchKeystroke)->Unit(benchmark::kMillisecond);

// The ten nearest of one sound among 200,000 (goal: under 100 ms).
void BM_CollectionSimilar(benchmark::State& state) {
    const auto& sounds = archive().distinctSounds();
    const Bytes features = sounds[sounds.size() / 2].features;
    for (auto _ : state) {
        auto near = similarSounds(sounds, SoundKind::Program, features, 10, sounds[sounds.size() / 2].id);
        benchmark::DoNotOptimize(near.data());
    }
}
BENCHMARK(BM_CollectionSimilar)->Unit(benchmark::kMillisecond);

// Reading every sound of the collection for the window or a command-line search.
void BM_CollectionLoadSounds(benchmark::State& state) {
    archive().distinctSounds();
    auto c = Collection::open(archive().database("distinct.db")).collection;
    for (auto _ : state) {
        auto sounds =
            c->sounds(state.range(0) ? Collection::WithFeatures::Yes : Collection::WithFeatures::No);
        benchmark::DoNotOptimize(sounds.data());
    }
}
// Without and with the features for find similar.
BENCHMARK(BM_CollectionLoadSounds)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(0)->Arg(1);

} // namespace
