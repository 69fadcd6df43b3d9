// The program library window on a library of 100,000 programs: opened from its file and shown, one
// keystroke in its search box, and Sort, each until the grid has painted. Runs offscreen.
#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <filesystem>

#include "library/library_file.h"
#include "library_fixture.h"
#include "midi/loopback_backend.h"
#include "session/session.h"
#include "ui/app/session_events.h"
#include "ui/library/program_library_window.h"

namespace {

using namespace quillon;

struct WindowOnCollection {
    WindowOnCollection() : session("/nonexistent-quillon-bench", catalog()), events(session), window(events) {
        writeLibraryFile(path, bench::collectorsLibrary(100000));
        window.resize(900, 700);
        window.show();
    }
    ~WindowOnCollection() { std::filesystem::remove(path); }
    static std::shared_ptr<PortCatalog> catalog() {
        auto c = std::make_shared<PortCatalog>();
        c->addBackend(std::make_shared<LoopbackBackend>());
        return c;
    }
    void paint() {
        window.libraryView()->viewport()->repaint();
        QApplication::processEvents();
    }

    std::filesystem::path path = std::filesystem::temp_directory_path() / "quillon-bench-window.1pl";
    Session session;
    SessionEvents events;
    ProgramLibraryWindow window;
};

void BM_LibraryWindowOpensFile(benchmark::State& state) {
    WindowOnCollection w;
    for (auto _ : state) {
        w.window.loadLibraryFile(QString::fromStdString(w.path.string()));
        w.paint();
    }
}
BENCHMARK(BM_LibraryWindowOpensFile)->Unit(benchmark::kMillisecond);

void BM_LibraryWindowSearchKeystroke(benchmark::State& state) {
    WindowOnCollection w;
    w.window.loadLibraryFile(QString::fromStdString(w.path.string()));
    bool longer = false;
    for (auto _ : state) {
        // "pia" then "pian": each is one keystroke's filter over every entry.
        w.window.searchBox()->setText(longer ? QStringLiteral("pian") : QStringLiteral("pia"));
        longer = !longer;
        w.paint();
    }
}
BENCHMARK(BM_LibraryWindowSearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_LibraryWindowSort(benchmark::State& state) {
    WindowOnCollection w;
    for (auto _ : state) {
        state.PauseTiming();
        w.window.loadLibraryFile(QString::fromStdString(w.path.string()));
        state.ResumeTiming();
        w.window.sort();
        w.paint();
    }
}
BENCHMARK(BM_LibraryWindowSort)->Unit(benchmark::kMillisecond);

} // namespace
