// SPDX-License-Identifier: GPL-3.0-or-later
// One edit in the program editor as a slider drag makes it: the core setter stores the value, the window
// refreshes its labels and the message goes out. Runs offscreen.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "midi/loopback_backend.h"
#include "session/session.h"
#include "ui/app/gui_setup.h"
#include "ui/app/session_events.h"
#include "ui/editors/program_editor.h"

namespace {

using namespace quillon;

void BM_ProgramEditorOneChange(benchmark::State& state) {
    auto loopback = std::make_shared<LoopbackBackend>();
    auto catalog = std::make_shared<PortCatalog>();
    catalog->addBackend(loopback);
    Session session("/nonexistent-quillon-bench", catalog);
    session.midi().openPorts();
    session.model().mode = Mode::Program;
    SessionEvents events(session);
    ProgramEditor editor(events);
    editor.show();
    int value = 0;
    for (auto _ : state) {
        value = (value + 1) % 100;
        session.programEditing().editProgramParameter(0, 11, value); // store, refresh every label, send
        if (loopback->sent().size() > 10000)
            loopback->clearSent();
    }
}
BENCHMARK(BM_ProgramEditorOneChange)->Unit(benchmark::kMicrosecond);

void BM_ProgramSetterOnly(benchmark::State& state) {
    ProgramRecord p = initialProgram();
    int value = 0;
    for (auto _ : state) {
        value = (value + 1) % 100;
        benchmark::DoNotOptimize(setProgramParameter(p, 0, 11, value));
    }
}
BENCHMARK(BM_ProgramSetterOnly);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    quillon::initQuillonResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
