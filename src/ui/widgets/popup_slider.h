#pragma once

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <functional>

#include "session/shell_rules.h"

namespace quillon {

// The popup value slider: shown beside the label that was clicked, it edits one value and sends it at
// once, but only when it differs from the value it sent last. It hides when it loses the focus.
class PopupSlider : public QFrame {
    Q_OBJECT
public:
    explicit PopupSlider(QWidget* parent = nullptr);

    // `send` runs for each value to be sent; the label turns white while the slider is open.
    void open(QLabel* caller, int minimum, int maximum, int value, std::function<void(int)> send);
    // Where the slider goes beside `labelRect` (global coordinates) on a screen of `screen`.
    static QPoint placement(const QRect& labelRect, const QSize& size, const QRect& screen);

    QSlider* slider() { return m_slider; }
    QLabel* valueLabel() { return m_value; }

protected:
    // A popup hides when the user clicks elsewhere: the label gets its colour back.
    void hideEvent(QHideEvent* event) override;

private:
    void valueChanged(int value);

    QSlider* m_slider;
    QLabel* m_value;
    QPointer<QLabel> m_caller;
    QPalette m_callerPalette;
    std::function<void(int)> m_send;
    SliderSendRule m_rule;
    bool m_filling = false;
};

} // namespace quillon
