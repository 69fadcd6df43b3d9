// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/gesture_run.h"

#include <QAbstractSlider>
#include <QEvent>

namespace quillon {

QPointer<GestureRun> GestureRun::s_current;

namespace {

// A slider put away (its window closed) ends the gesture on it: the history must not join later edits to
// it.
class SliderPutAway : public QObject {
public:
    explicit SliderPutAway(GestureRun* run) : QObject(run), m_run(run) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            m_run->finish();
        return QObject::eventFilter(watched, event);
    }

private:
    GestureRun* m_run;
};

} // namespace

// Nothing is ended here: the window that owns the history may be half destroyed by now. A window put away
// has ended its gestures already.
GestureRun::~GestureRun() = default;

GestureRun::GestureRun(QObject* parent) : QObject(parent) {
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &GestureRun::finish);
}

void GestureRun::begin() {
    if (m_running)
        return;
    if (s_current && s_current != this)
        s_current->finish();
    s_current = this;
    m_running = true;
    if (m_gestures.begin)
        m_gestures.begin();
}

void GestureRun::press() {
    finish(); // a run of steps before the press is a gesture of its own
    begin();
    m_held = true;
}

void GestureRun::release() {
    if (m_held)
        finish();
}

void GestureRun::step() {
    if (m_held)
        return;
    begin();
    m_pause.start();
}

void GestureRun::finish() {
    m_pause.stop();
    m_held = false;
    if (!m_running)
        return;
    m_running = false;
    if (s_current == this)
        s_current = nullptr;
    emit finished();
    if (m_gestures.end)
        m_gestures.end();
}

void runGesturesOn(QAbstractSlider* slider, UndoGestures gestures) {
    auto* run = new GestureRun(slider);
    run->setGestures(std::move(gestures));
    slider->installEventFilter(new SliderPutAway(run));
    QObject::connect(slider, &QAbstractSlider::sliderPressed, run, &GestureRun::press);
    QObject::connect(slider, &QAbstractSlider::sliderReleased, run, &GestureRun::release);
    // Emitted before the value changes, so that the step's edit already belongs to the run.
    QObject::connect(slider, &QAbstractSlider::actionTriggered, run, [run, slider] {
        if (!slider->isSliderDown())
            run->step();
    });
}

} // namespace quillon
