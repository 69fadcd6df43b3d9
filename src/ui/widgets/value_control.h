// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractSlider>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <functional>

#include "ui/widgets/gesture_run.h"
#include "ui/widgets/paced_sender.h"

namespace quillon {

// What a value control edits: the parameter's name in words, its range, how each value is shown, the
// value now and how a new one is applied (the window stores, sends and records it).
struct ValueBinding {
    QString name;
    int minimum = 0;
    int maximum = 0;
    std::function<int()> value;
    std::function<QString(int)> text;
    std::function<void(int)> apply;
};

// The one control for a parameter's value in every window: a small framed label showing the value as the
// instrument does. A click does what the window makes of it (the popup slider, a menu, a toggle). Bound to
// its parameter it also takes the value typed in place (typing starts the entry; Enter or a double click
// opens it), the wheel and the keys (Up/Down one step, Page Up/Down ten, Home/End the ends) and a vertical
// drag (Shift for fine steps). Every change goes to the instrument at once at the wire's pace, and each
// gesture is one undo step. Screen readers hear the parameter's name and its value as shown.
class ValueControl : public QLabel {
    Q_OBJECT
public:
    explicit ValueControl(QWidget* parent = nullptr);

    void bind(ValueBinding binding);
    // The parameter's name, where a control edits another one's as the window pages (a drum strip).
    void rename(const QString& name);
    bool isBound() const { return static_cast<bool>(m_binding.apply); }
    const ValueBinding& binding() const { return m_binding; }
    void setGestures(UndoGestures gestures);
    const UndoGestures& gestures() const { return m_gestures; }

    // The in-place entry, opened with `text` (the value shown, all selected, when empty).
    void openEntry(const QString& text = {});
    QLineEdit* entry() const { return m_entry; }
    // Why the last typed text was refused (empty when it was taken).
    const QString& refusal() const { return m_refusal; }
    // Steps the value by `steps` (clamped to the range), as one step of a run.
    void stepBy(int steps);
    void stepTo(int value);
    // The pacing of what the control sends (tests set its clock).
    PacedSender* sender() { return m_sender; }

signals:
    void clicked(ValueControl* control, const QPoint& globalPosition);

protected:
    // A click that was no drag.
    virtual void clickedAt(const QPoint& globalPosition) { emit clicked(this, globalPosition); }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int current() const;
    // The accessible name and the tool tip of the parameter.
    void describe();
    void commitEntry();
    void closeEntry();
    std::string shown(int value) const;

    ValueBinding m_binding;
    UndoGestures m_gestures;
    PacedSender* m_sender;
    GestureRun* m_gesture;
    QLineEdit* m_entry = nullptr;
    QString m_refusal;
    // A press that may become a drag: where it began and the value then.
    std::optional<QPoint> m_pressAt;
    int m_pressValue = 0;
    bool m_dragging = false;
    int m_wheelAngle = 0; // the part of a notch turned so far
};

// Binds `control` to the value `slider` edits: it shows and sets the slider's value. Given `gestures`, it
// and the slider record their gestures as undo steps there (once: a control bound again keeps them).
void bindToSlider(ValueControl* control, QAbstractSlider* slider, const QString& name,
                  std::function<QString(int)> text, UndoGestures gestures = {});

} // namespace quillon
