// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/popup_slider.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "presentation/slider_marks.h"

namespace quillon {

namespace {
constexpr int kGap = 4; // pixels between the label and the slider
}

PopupSlider::PopupSlider(QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint), m_slider(new QSlider(Qt::Vertical, this)),
      m_value(new QLabel(this)) {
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
    connect(m_slider, &QSlider::sliderReleased, this, &PopupSlider::released);
    m_waitTimer.setSingleShot(true);
    m_waitTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_waitTimer, &QTimer::timeout, this, &PopupSlider::sendWaiting);
}

QPoint PopupSlider::placement(const QRect& label, const QSize& size, const QRect& screen) {
    int left = label.right() + 1 + kGap;
    if (left + size.width() > screen.right() + 1)
        left = label.left() + kGap - size.width();
    int top = label.top();
    if (top + size.height() > screen.bottom() + 1)
        top -= size.height();
    return {left, std::max(top, screen.top())};
}

void PopupSlider::open(QLabel* caller, int minimum, int maximum, int value, std::function<void(int)> send) {
    if (isVisible())
        released(); // the edit of another label ends first
    m_send = std::move(send);
    m_filling = true;
    m_slider->setRange(minimum, maximum);
    m_slider->setValue(value);
    const int marks = sliderScaleMarks(minimum, maximum);
    m_slider->setTickInterval(marks > 1 ? std::max(1, (maximum - minimum) / (marks - 1)) : 0);
    m_value->setText(QString::number(value));
    m_filling = false;
    m_pacer.start(m_slider->value());
    m_waitTimer.stop();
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
        move(placement(label, size(), screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080)));
    }
    show();
    m_slider->setFocus();
}

void PopupSlider::valueChanged(int value) {
    m_value->setText(QString::number(value));
    if (m_filling)
        return;
    send(m_slider->isSliderDown() ? m_pacer.dragged(value, m_clock()) : m_pacer.settled(value, m_clock()));
}

void PopupSlider::sendWaiting() {
    send(m_pacer.due(m_clock()));
}

void PopupSlider::released() {
    m_waitTimer.stop();
    if (!m_filling)
        send(m_pacer.settled(m_slider->value(), m_clock()));
}

void PopupSlider::send(std::optional<int> value) {
    if (value && m_send)
        m_send(*value);
    // A position that has to wait for the wire goes out when it is free.
    if (const auto at = m_pacer.dueAt()) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*at - m_clock());
        m_waitTimer.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0)));
    }
}

void PopupSlider::hideEvent(QHideEvent* event) {
    released(); // a position still waiting for the wire is not lost
    QFrame::hideEvent(event);
    if (m_caller)
        m_caller->setPalette(m_callerPalette);
    m_caller = nullptr;
}

} // namespace quillon
