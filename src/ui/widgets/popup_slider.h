// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <functional>

#include "ui/widgets/gesture_run.h"
#include "ui/widgets/paced_sender.h"

namespace quillon {

// The popup value slider: shown beside the label that was clicked, it edits one value. The instrument
// follows while the slider is dragged, never faster than the MIDI wire carries the messages (the latest
// position goes out when the wire is free), and once more when the slider is let go or closed, but only
// with a value it does not have yet: a press and release without a move sends nothing. It hides when it
// loses the focus. A drag from press to release, and a run of wheel notches or keys, is one undo step.
class PopupSlider : public QFrame {
    Q_OBJECT
public:
    explicit PopupSlider(QWidget* parent = nullptr);

    // `send` runs for each value to be sent; the label turns white while the slider is open. A label that
    // is a value control lends the slider its undo gestures.
    void open(QLabel* caller, int minimum, int maximum, int value, std::function<void(int)> send);
    // Where the slider goes beside `labelRect` (global coordinates) on a screen of `screen`.
    static QPoint placement(const QRect& labelRect, const QSize& size, const QRect& screen);

    QSlider* slider() { return m_slider; }
    QLabel* valueLabel() { return m_value; }

    // The clock the pacing reads (tests set their own).
    void setClock(std::function<SendPacer::TimePoint()> clock) { m_sender->setClock(std::move(clock)); }
    // Sends the position that waited for the wire, if the wire is free by now (the pacing timer's work).
    void sendWaiting() { m_sender->sendWaiting(); }

protected:
    // A popup hides when the user clicks elsewhere: the label gets its colour back.
    void hideEvent(QHideEvent* event) override;
    // A second click on the value that opened the slider is a double click: it types the value instead.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void valueChanged(int value);
    void released();

    QSlider* m_slider;
    QLabel* m_value;
    QPointer<QLabel> m_caller;
    QPalette m_callerPalette;
    QElapsedTimer m_opened;
    PacedSender* m_sender;
    GestureRun* m_gesture;
    bool m_filling = false;
};

} // namespace quillon
