// SPDX-License-Identifier: GPL-3.0-or-later
// The library windows on libraries of 100,000 entries: opened from a file and shown, one keystroke in the
// search box, and Sort (Find Duplicates for drum sounds, which have no names to sort), each until the grid
// has painted. The program, effect and drum sound windows show their libraries through one grid model,
// each with its own texts. Runs offscreen.
#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <filesystem>

#include "library/library_file.h"
#include "library_fixture.h"
#include "midi/loopback_backend.h"
#include "session/session.h"
#include "ui/app/session_events.h"
#include "ui/library/drum_library_window.h"
#include "ui/library/effect_library_window.h"
#include "ui/library/program_library_window.h"

namespace {

using namespace quillon;

constexpr std::size_t kEntries = 100000;

struct Programs {
    using Window = ProgramLibraryWindow;
    static constexpr const char* kFile = "quillon-bench-window.1pl";
    // Names and multisounds.
    static constexpr const char* kSearch[2] = {"pia", "pian"};
    static std::vector<ProgramRecord> entries() { return bench::collectorsLibrary(kEntries); }
};

struct Effects {
    using Window = EffectLibraryWindow;
    static constexpr const char* kFile = "quillon-bench-window.kfx";
    // The labels, which hold the programs' names.
    static constexpr const char* kSearch[2] = {"pia", "pian"};
    static std::vector<EffectEntry> entries() { return bench::collectorsEffects(kEntries); }
};

struct Drums {
    using Window = DrumLibraryWindow;
    static constexpr const char* kFile = "quillon-bench-window.drl";
    // The drum sounds' names.
    static constexpr const char* kSearch[2] = {"ki", "kic"};
    static std::vector<DrumKitEntry> entries() { return bench::collectorsDrums(kEntries); }
};

template <typename Kind> struct WindowOnCollection {
    WindowOnCollection() : session("/nonexistent-quillon-bench", catalog()), events(session), window(events) {
        writeLibraryFile(path, Kind::entries());
        // Loading again after a Sort asks whether to save first: never.
        window.askToSave = [](const QString&) { return LibraryWindow::SaveAnswer::DontSave; };
        window.resize(900, 700);
        window.show();
    }
    ~WindowOnCollection() { std::filesystem::remove(path); }
    static std::shared_ptr<PortCatalog> catalog() {
        auto c = std::make_shared<PortCatalog>();
        c->addBackend(std::make_shared<LoopbackBackend>());
        return c;
    }
    // Stops the benchmark when the file was not taken whole: a refused file would time nothing.
    bool load(benchmark::State& state) {
        window.loadLibraryFile(QString::fromStdString(path.string()));
        if (window.libraryModel()->rowCount() == static_cast<int>(kEntries))
            return true;
        state.SkipWithError("the library file was not loaded");
        return false;
    }
    void paint() {
        window.libraryView()->viewport()->repaint();
        QApplication::processEvents();
    }

    std::filesystem::path path = std::filesystem::temp_directory_path() / Kind::kFile;
    Session session;
    SessionEvents events;
    typename Kind::Window window;
};

template <typename Kind> void opensFile(benchmark::State& state) {
    WindowOnCollection<Kind> w;
    for (auto _ : state) {
        if (!w.load(state))
            break;
        w.paint();
    }
}

template <typename Kind> void searchKeystroke(benchmark::State& state) {
    WindowOnCollection<Kind> w;
    if (!w.load(state))
        return;
    bool longer = false;
    for (auto _ : state) {
        // A text and the same one letter longer: each is one keystroke's filter over every entry.
        w.window.searchBox()->setText(QString::fromLatin1(Kind::kSearch[longer ? 1 : 0]));
        longer = !longer;
        w.paint();
    }
}

template <typename Kind> void sort(benchmark::State& state) {
    WindowOnCollection<Kind> w;
    for (auto _ : state) {
        state.PauseTiming();
        if (!w.load(state))
            break;
        state.ResumeTiming();
        w.window.sort();
        w.paint();
    }
}

template <typename Kind> void findDuplicates(benchmark::State& state) {
    WindowOnCollection<Kind> w;
    if (!w.load(state))
        return;
    for (auto _ : state) {
        w.window.findDuplicates();
        w.paint();
    }
}

void BM_LibraryWindowOpensFile(benchmark::State& state) {
    opensFile<Programs>(state);
}
BENCHMARK(BM_LibraryWindowOpensFile)->Unit(benchmark::kMillisecond);

void BM_LibraryWindowSearchKeystroke(benchmark::State& state) {
    searchKeystroke<Programs>(state);
}
BENCHMARK(BM_LibraryWindowSearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_LibraryWindowSort(benchmark::State& state) {
    sort<Programs>(state);
}
BENCHMARK(BM_LibraryWindowSort)->Unit(benchmark::kMillisecond);

void BM_EffectLibraryWindowOpensFile(benchmark::State& state) {
    opensFile<Effects>(state);
}
BENCHMARK(BM_EffectLibraryWindowOpensFile)->Unit(benchmark::kMillisecond);

void BM_EffectLibraryWindowSearchKeystroke(benchmark::State& state) {
    searchKeystroke<Effects>(state);
}
BENCHMARK(BM_EffectLibraryWindowSearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_EffectLibraryWindowSort(benchmark::State& state) {
    sort<Effects>(state);
}
BENCHMARK(BM_EffectLibraryWindowSort)->Unit(benchmark::kMillisecond);

void BM_DrumLibraryWindowOpensFile(benchmark::State& state) {
    opensFile<Drums>(state);
}
BENCHMARK(BM_DrumLibraryWindowOpensFile)->Unit(benchmark::kMillisecond);

void BM_DrumLibraryWindowSearchKeystroke(benchmark::State& state) {
    searchKeystroke<Drums>(state);
}
BENCHMARK(BM_DrumLibraryWindowSearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_DrumLibraryWindowFindDuplicates(benchmark::State& state) {
    findDuplicates<Drums>(state);
}
BENCHMARK(BM_DrumLibraryWindowFindDuplicates)->Unit(benchmark::kMillisecond);

} // namespace
