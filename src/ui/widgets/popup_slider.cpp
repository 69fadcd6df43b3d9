// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/popup_slider.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "presentation/slider_marks.h"
#include "ui/widgets/value_control.h"

namespace quillon {

namespace {
constexpr int kGap = 4; // pixels between the label and the slider
}

// Qt::Popup makes the frame close when the user clicks outside it, which runs hideEvent.
PopupSlider::PopupSlider(QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint), m_slider(new QSlider(Qt::Vertical, this)),
      m_value(new QLabel(this)), m_sender(new PacedSender(this)), m_gesture(new GestureRun(this)) {
    setObjectName(QStringLiteral("Slider"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_slider->setObjectName(QStringLiteral("VS"));
    m_slider->setTickPosition(QSlider::TicksBothSides);
    m_slider->setMinimumHeight(160);
    m_slider->setInvertedAppearance(false);
    m_value->setObjectName(QStringLiteral("laB"));
    m_value->setAlignment(Qt::AlignCenter);
    m_value->setMinimumWidth(40);
    layout->addWidget(m_slider, 1, Qt::AlignHCenter);
    layout->addWidget(m_value);
    connect(m_slider, &QSlider::valueChanged, this, &PopupSlider::valueChanged);
    connect(m_slider, &QSlider::sliderPressed, m_gesture, &GestureRun::press);
    connect(m_slider, &QSlider::sliderReleased, this, &PopupSlider::released);
    // What waits for the wire goes out before the gesture's undo step closes.
    connect(m_gesture, &GestureRun::finished, this, [this] {
        if (!m_filling)
            m_sender->settled(m_slider->value());
    });
}

QPoint PopupSlider::placement(const QRect& label, const QSize& size, const QRect& screen) {
    // A label spanning x 100 to 179 and a 60-wide slider give left 184; if 184 + 60 passed the
    // screen's right edge, left becomes 100 + 4 - 60 = 44, on the label's other side.
    int left = label.right() + 1 + kGap;
    if (left + size.width() > screen.right() + 1)
        left = label.left() + kGap - size.width();
    int top = label.top();
    // Too low: the slider is lifted by its height so its bottom meets the label's top; the max
    // below keeps it under the screen's top.
    if (top + size.height() > screen.bottom() + 1)
        top -= size.height();
    return {left, std::max(top, screen.top())};
}

void PopupSlider::open(QLabel* caller, int minimum, int maximum, int value, std::function<void(int)> send) {
    if (isVisible())
        m_gesture->finish(); // the edit of another label ends first
    // While filling, the valueChanged that setRange and setValue emit neither sends nor counts as
    // a step.
    m_filling = true;
    m_slider->setRange(minimum, maximum);
    m_slider->setValue(value);
    const int marks = sliderScaleMarks(minimum, maximum);
    // Range 0 to 127 with 5 marks gives a tick every 127 / 4 = 31; one mark or none gives no
    // ticks.
    m_slider->setTickInterval(marks > 1 ? std::max(1, (maximum - minimum) / (marks - 1)) : 0);
    m_value->setText(QString::number(value));
    m_filling = false;
    // Starts from the slider's value, which setRange may have clamped, not from value itself.
    m_sender->start(m_slider->value(), std::move(send));
    const auto* control = qobject_cast<ValueControl*>(caller);
    // Other labels get empty gestures, so begin and end do nothing.
    m_gesture->setGestures(control ? control->gestures() : UndoGestures{});
    m_caller = caller;
    adjustSize();
    if (caller) {
        m_callerPalette = caller->palette();
        QPalette white = m_callerPalette;
        white.setColor(QPalette::WindowText, Qt::white);
        white.setColor(QPalette::Window, QColor(0x2b, 0x5d, 0x8c));
        caller->setAutoFillBackground(true);
        caller->setPalette(white);
        const QRect label(caller->mapToGlobal(QPoint(0, 0)), caller->size());
        const QScreen* screen = caller->screen() ? caller->screen() : QApplication::primaryScreen();
        // Without any screen a fixed 1920 by 1080 area is assumed.
        move(placement(label, size(), screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080)));
    }
    show();
    m_slider->setFocus();
    m_opened.start();
}

void PopupSlider::mousePressEvent(QMouseEvent* event) {
    auto* control = qobject_cast<ValueControl*>(m_caller.data());
    const QPoint at = event->globalPosition().toPoint();
    // Only within the double-click interval after opening, and only on the bound control's own
    // rect.
    if (control && control->isBound() && m_opened.isValid() &&
        m_opened.elapsed() < QApplication::doubleClickInterval() &&
        QRect(control->mapToGlobal(QPoint(0, 0)), control->size()).contains(at)) {
        event->accept();
        hide();
        control->openEntry();
        return;
    }
    QFrame::mousePressEvent(event);
}

void PopupSlider::valueChanged(int value) {
    m_value->setText(QString::number(value));
    if (m_filling)
        return;
    // A drag is paced; anything else, such as a wheel notch or a key, is a step of the run and
    // goes out settled.
    if (m_slider->isSliderDown()) {
        m_sender->moved(value);
        return;
    }
    m_gesture->step();
    m_sender->settled(value);
}

void PopupSlider::released() {
    // Sent before release ends the gesture, so the value joins the undo step it belongs to.
    if (!m_filling)
        m_sender->settled(m_slider->value());
    m_gesture->release();
}

void PopupSlider::hideEvent(QHideEvent* event) {
    // Finishing first clears the held state, so the release below sends the position but ends no
    // gesture a second time.
    m_gesture->finish();
    released(); // a position still waiting for the wire is not lost
    QFrame::hideEvent(event);
    if (m_caller)
        m_caller->setPalette(m_callerPalette);
    // Cleared so that neither a later hide nor a press acts on the label this opening was for.
    m_caller = nullptr;
}

} // namespace quillon
