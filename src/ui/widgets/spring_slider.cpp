// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/spring_slider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace quillon {

namespace {
// A wheel sends its notches a few milliseconds apart while it turns: this long without one, it stopped.
constexpr int kWheelStopMs = 150;

bool movesTheSlider(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}
} // namespace

SpringSlider::SpringSlider(int rest, Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent), m_rest(rest) {
    m_wheelStopped.setSingleShot(true);
    m_wheelStopped.setInterval(kWheelStopMs);
    connect(&m_wheelStopped, &QTimer::timeout, this, &SpringSlider::springBack);
    // The handle let go after a drag (by the mouse or by setSliderDown).
    connect(this, &QSlider::sliderReleased, this, &SpringSlider::springBack);
}

void SpringSlider::mouseReleaseEvent(QMouseEvent* event) {
    // A release of the dragged handle comes back through sliderReleased; a click on the track does not.
    const bool handleHeld = isSliderDown();
    QSlider::mouseReleaseEvent(event);
    if (!handleHeld && event->buttons() == Qt::NoButton)
        springBack();
}

void SpringSlider::keyReleaseEvent(QKeyEvent* event) {
    QSlider::keyReleaseEvent(event);
    if (!event->isAutoRepeat() && movesTheSlider(event->key()))
        springBack();
}

void SpringSlider::wheelEvent(QWheelEvent* event) {
    QSlider::wheelEvent(event);
    m_wheelStopped.start();
}

void SpringSlider::springBack() {
    m_wheelStopped.stop();
    {
        const QSignalBlocker quiet(this);
        setValue(m_rest);
    }
    emit returned();
}

} // namespace quillon
