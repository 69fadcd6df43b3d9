// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractSlider>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace quillon {

// Where a window's value edits are taken back: the edits made between begin and end are one undo step.
struct UndoGestures {
    std::function<void()> begin;
    std::function<void()> end;
};

// One gesture on a control, as one undo step: a press held until its release, or a run of wheel notches
// and key steps that ends after a pause. Only one gesture runs at a time in the program: starting one ends
// the one before, so that an edit elsewhere never joins it.
class GestureRun : public QObject {
    Q_OBJECT
public:
    // The pause that ends a run of steps.
    static constexpr int kPauseMs = 500;

    explicit GestureRun(QObject* parent = nullptr);
    ~GestureRun() override;
    void setGestures(UndoGestures gestures) { m_gestures = std::move(gestures); }

    void press();   // a drag begins
    void release(); // ... and ends
    void step();    // a wheel notch or key step: the run goes on until a pause
    void finish();  // whatever runs ends now
    bool running() const { return m_running; }

signals:
    // The gesture ended (the owner sends what still waits).
    void finished();

private:
    void begin();

    UndoGestures m_gestures;
    QTimer m_pause;
    bool m_running = false;
    bool m_held = false;
    static QPointer<GestureRun> s_current;
};

// A slider's drags from press to release, and its runs of wheel notches and key steps, as undo steps.
void runGesturesOn(QAbstractSlider* slider, UndoGestures gestures);

} // namespace quillon
