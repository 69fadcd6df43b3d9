// SPDX-License-Identifier: GPL-3.0-or-later
// One edit in the program editor as a slider drag makes it: the core setter stores the value, the window
// refreshes its labels and the message goes out. Runs offscreen.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <benchmark/benchmark.h>

#include "midi/loopback_backend.h"
#include "session/session.h"
#include "ui/app/gui_setup.h"
#include "ui/app/session_events.h"
#include "ui/editors/program_editor.h"
#include "ui/editors/value_label.h"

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

// A value typed into the program editor's cutoff or wheeled on it, from the key or the notch to the message
// handed to the MIDI output. The goal: under 1 ms of CPU each.
struct ValueToMidi {
    std::shared_ptr<LoopbackBackend> loopback = std::make_shared<LoopbackBackend>();
    std::unique_ptr<Session> session;
    std::unique_ptr<SessionEvents> events;
    std::unique_ptr<ProgramEditor> editor;
    ValueLabel* cutoff = nullptr;
    SendPacer::TimePoint now{};

    ValueToMidi() {
        auto catalog = std::make_shared<PortCatalog>();
        catalog->addBackend(loopback);
        session = std::make_unique<Session>("/nonexistent-quillon-bench", catalog);
        session->midi().openPorts();
        session->model().mode = Mode::Program;
        events = std::make_unique<SessionEvents>(*session);
        editor = std::make_unique<ProgramEditor>(*events);
        editor->show();
        cutoff = editor->value(0, 11);
        session->programEditing().editProgramParameter(0, 11, 0);
        // Each step comes after the wire's gap, as a hand's do: nothing waits.
        cutoff->sender()->setClock([this] { return now += std::chrono::milliseconds(10); });
    }
    // The message reached the output; the log is kept short.
    bool sent() {
        const bool any = !loopback->sent().empty();
        loopback->clearSent();
        return any;
    }
};

void BM_TypedValueReachesMidi(benchmark::State& state) {
    ValueToMidi b;
    int value = 0;
    for (auto _ : state) {
        value = (value + 1) % 100;
        b.cutoff->openEntry(QString::number(value));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(b.cutoff->entry(), &enter);
        if (!b.sent())
            state.SkipWithError("nothing was sent");
    }
}
BENCHMARK(BM_TypedValueReachesMidi)->Unit(benchmark::kMicrosecond);

void BM_WheelNotchReachesMidi(benchmark::State& state) {
    ValueToMidi b;
    int notch = 0;
    for (auto _ : state) {
        // Up and down in turn, so that every notch changes the value.
        const int angle = (notch++ % 2) ? -120 : 120;
        const QPointF at(4, 4);
        QWheelEvent wheel(at, at, QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(b.cutoff, &wheel);
        if (!b.sent())
            state.SkipWithError("nothing was sent");
    }
}
BENCHMARK(BM_WheelNotchReachesMidi)->Unit(benchmark::kMicrosecond);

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
