// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSlider>
#include <QTimer>

namespace quillon {

// A slider that springs back to its rest value whenever it is let go, as a pitch-bend wheel does: after
// a drag of the handle, after a click on the track (which steps it for as long as the button is held),
// when an arrow or page key that moved it comes up, and when the mouse wheel has stopped turning. It emits
// valueChanged while it moves and returned() once it is back at rest; the return itself is silent, so that
// the owner sends the rest value once.
class SpringSlider : public QSlider {
    Q_OBJECT
public:
    SpringSlider(int rest, Qt::Orientation orientation, QWidget* parent = nullptr);
    int rest() const { return m_rest; }

signals:
    void returned();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void springBack();

    int m_rest;
    QTimer m_wheelStopped;
};

} // namespace quillon
