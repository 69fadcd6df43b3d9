// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/gesture_run.h"

#include <QAbstractSlider>

namespace quillon {

QPointer<GestureRun> GestureRun::s_current;

GestureRun::GestureRun(QObject* parent) : QObject(parent) {
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &GestureRun::finish);
}

// A gesture cut short by its control going away still ends: the history must not join later edits to it.
GestureRun::~GestureRun() {
    if (m_running && m_gestures.end)
        m_gestures.end();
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
    QObject::connect(slider, &QAbstractSlider::sliderPressed, run, &GestureRun::press);
    QObject::connect(slider, &QAbstractSlider::sliderReleased, run, &GestureRun::release);
    // Emitted before the value changes, so that the step's edit already belongs to the run.
    QObject::connect(slider, &QAbstractSlider::actionTriggered, run, [run, slider] {
        if (!slider->isSliderDown())
            run->step();
    });
}

} // namespace quillon
