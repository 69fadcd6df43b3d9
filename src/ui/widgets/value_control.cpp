// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/value_control.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "presentation/value_entry.h"

namespace quillon {

namespace {

// Pixels of a vertical drag per step: the whole range over about 200 pixels, never less than one; with
// Shift, fine steps of eight pixels.
int pixelsPerStep(int minimum, int maximum, bool fine) {
    if (fine)
        return 8;
    return std::clamp(200 / std::max(1, maximum - minimum), 1, 8);
}

// What assistive technology reads of a value control: its parameter, its value as shown, and the value
// as a number it can set.
class ValueControlAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ValueControlAccessible(ValueControl* control) : QAccessibleWidget(control) {}
    ValueControl* control() const { return static_cast<ValueControl*>(widget()); }

    QAccessible::Role role() const override {
        return control()->isBound() ? QAccessible::SpinBox : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return control()->text();
        if (t == QAccessible::Name && !control()->accessibleName().isEmpty())
            return control()->accessibleName();
        if (t == QAccessible::Name)
            return control()->text();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface && control()->isBound())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return control()->binding().value(); }
    void setCurrentValue(const QVariant& value) override { control()->stepTo(value.toInt()); }
    QVariant maximumValue() const override { return control()->binding().maximum; }
    QVariant minimumValue() const override { return control()->binding().minimum; }
    QVariant minimumStepSize() const override { return 1; }
};

QAccessibleInterface* valueControlAccessible(const QString&, QObject* object) {
    auto* control = qobject_cast<ValueControl*>(object);
    return control ? new ValueControlAccessible(control) : nullptr;
}

} // namespace

ValueControl::ValueControl(QWidget* parent)
    : QLabel(parent), m_sender(new PacedSender(this)), m_gesture(new GestureRun(this)) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(valueControlAccessible);
        return true;
    }();
    (void)factoryInstalled;
    installEventFilter(this);
    // What waits for the wire goes out before the gesture's undo step closes.
    connect(m_gesture, &GestureRun::finished, this, [this] {
        if (isBound())
            m_sender->settled(m_sender->latest());
    });
}

void ValueControl::bind(ValueBinding binding) {
    m_binding = std::move(binding);
    setFocusPolicy(Qt::StrongFocus);
    describe();
}

void ValueControl::rename(const QString& name) {
    if (name == m_binding.name && !toolTip().isEmpty())
        return;
    m_binding.name = name;
    describe();
}

void ValueControl::describe() {
    setAccessibleName(m_binding.name);
    // The parameter in words with its range as shown: "VDF 1 Cutoff: 0 to 99".
    setToolTip(m_binding.name + QStringLiteral(": ") +
               QString::fromStdString(
                   shownRange(m_binding.minimum, m_binding.maximum, [this](int v) { return shown(v); })));
}

void ValueControl::setGestures(UndoGestures gestures) {
    m_gestures = gestures;
    m_gesture->setGestures(std::move(gestures));
}

std::string ValueControl::shown(int value) const {
    return m_binding.text(value).toStdString();
}

int ValueControl::current() const {
    return m_gesture->running() ? m_sender->latest() : m_binding.value();
}

void ValueControl::stepTo(int value) {
    if (!isBound())
        return;
    const int from = current();
    value = std::clamp(value, m_binding.minimum, m_binding.maximum);
    if (!m_gesture->running())
        m_sender->start(from, m_binding.apply);
    m_gesture->step();
    if (value != from)
        m_sender->moved(value);
}

void ValueControl::stepBy(int steps) {
    if (isBound())
        stepTo(current() + steps);
}

void ValueControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    event->accept();
    if (!isBound()) {
        clickedAt(event->globalPosition().toPoint());
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_pressAt = event->position().toPoint();
    m_pressValue = m_binding.value();
    m_dragging = false;
}

void ValueControl::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressAt || !(event->buttons() & Qt::LeftButton))
        return;
    const int rise = m_pressAt->y() - event->position().toPoint().y();
    if (!m_dragging) {
        if (std::abs(rise) < QApplication::startDragDistance())
            return;
        m_dragging = true;
        m_gesture->press(); // a run of steps before it ends first, sending what waits
        m_pressValue = m_binding.value();
        m_sender->start(m_pressValue, m_binding.apply);
    }
    const bool fine = event->modifiers() & Qt::ShiftModifier;
    const int value =
        std::clamp(m_pressValue + rise / pixelsPerStep(m_binding.minimum, m_binding.maximum, fine),
                   m_binding.minimum, m_binding.maximum);
    m_sender->moved(value);
    event->accept();
}

void ValueControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressAt) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    m_pressAt.reset();
    event->accept();
    if (m_dragging) {
        m_dragging = false;
        m_gesture->release();
        return;
    }
    clickedAt(event->globalPosition().toPoint());
}

void ValueControl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (isBound() && event->button() == Qt::LeftButton) {
        event->accept();
        m_pressAt.reset();
        // The click before it may have opened a popup: the entry takes over.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->hide();
        openEntry();
        return;
    }
    QLabel::mouseDoubleClickEvent(event);
}

void ValueControl::wheelEvent(QWheelEvent* event) {
    if (!isBound()) {
        QLabel::wheelEvent(event);
        return;
    }
    event->accept();
    m_wheelAngle += event->angleDelta().y();
    const int notches = m_wheelAngle / QWheelEvent::DefaultDeltasPerStep;
    m_wheelAngle -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches)
        stepBy(notches);
}

void ValueControl::keyPressEvent(QKeyEvent* event) {
    if (!isBound()) {
        QLabel::keyPressEvent(event);
        return;
    }
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (command ? 0 : event->key()) {
    case Qt::Key_Up:
        return stepBy(1);
    case Qt::Key_Down:
        return stepBy(-1);
    case Qt::Key_PageUp:
        return stepBy(10);
    case Qt::Key_PageDown:
        return stepBy(-10);
    case Qt::Key_Home:
        return stepTo(m_binding.minimum);
    case Qt::Key_End:
        return stepTo(m_binding.maximum);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return openEntry();
    default:
        break;
    }
    const QString typed = event->text();
    if (!command && !typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isSpace()) {
        openEntry(typed);
        return;
    }
    QLabel::keyPressEvent(event);
}

void ValueControl::openEntry(const QString& text) {
    if (!isBound())
        return;
    m_gesture->finish();
    if (!m_entry) {
        m_entry = new QLineEdit(this);
        m_entry->setObjectName(QStringLiteral("ValueEntry"));
        m_entry->setAlignment(Qt::AlignCenter);
        m_entry->setFrame(false);
        m_entry->installEventFilter(this);
        // With the completion list open, Enter reaches the box past its filter.
        connect(m_entry, &QLineEdit::returnPressed, this, &ValueControl::commitEntry);
    }
    m_entry->setAccessibleName(m_binding.name);
    if (shownAsNames(m_binding.minimum, m_binding.maximum, [this](int v) { return shown(v); })) {
        QStringList names;
        for (int v = m_binding.minimum; v <= m_binding.maximum; ++v)
            names << m_binding.text(v).trimmed();
        auto* completer = new QCompleter(names, m_entry);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchContains);
        delete m_entry->completer();
        m_entry->setCompleter(completer);
        connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
                [this](const QString& name) {
                    m_entry->setText(name);
                    commitEntry();
                });
    }
    m_entry->setGeometry(rect());
    m_entry->setText(text.isEmpty() ? this->text().trimmed() : text);
    if (text.isEmpty())
        m_entry->selectAll();
    m_entry->show();
    m_entry->setFocus(Qt::OtherFocusReason);
}

void ValueControl::commitEntry() {
    if (!m_entry || !m_entry->isVisible())
        return;
    const TypedValue typed = parseShownValue(m_entry->text().toStdString(), m_binding.minimum,
                                             m_binding.maximum, [this](int v) { return shown(v); });
    if (!typed.value) {
        // The old value stays; the text stays too, so that it can be put right.
        m_refusal = QString::fromStdString(typed.refusal);
        QToolTip::showText(mapToGlobal(QPoint(0, height())), m_refusal, this);
        m_entry->selectAll();
        return;
    }
    m_refusal.clear();
    closeEntry();
    if (*typed.value == m_binding.value())
        return;
    // One typed entry is one undo step.
    m_gesture->press();
    m_sender->start(m_binding.value(), m_binding.apply);
    m_sender->settled(*typed.value);
    m_gesture->release();
}

void ValueControl::closeEntry() {
    if (!m_entry || !m_entry->isVisible())
        return;
    const bool hadFocus = m_entry->hasFocus();
    m_entry->hide();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

bool ValueControl::eventFilter(QObject* watched, QEvent* event) {
    // A window put away ends the gesture on its values: the history must not join later edits to it.
    if (watched == this && event->type() == QEvent::Hide)
        m_gesture->finish();
    if (watched != m_entry)
        return QLabel::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QAbstractItemView* list = m_entry->completer() ? m_entry->completer()->popup() : nullptr;
        const bool listed = list && list->isVisible();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A name chosen in the completion list is the one typed.
            if (listed && list->currentIndex().isValid())
                m_entry->setText(list->currentIndex().data().toString());
            if (listed)
                list->hide();
            commitEntry();
            return true;
        }
        if (key == Qt::Key_Escape) {
            if (listed) { // Escape closes the list first, then the box
                list->hide();
            } else {
                m_refusal.clear();
                closeEntry();
            }
            return true;
        }
    }
    // Clicking elsewhere leaves the value as it was.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        closeEntry();
    return QLabel::eventFilter(watched, event);
}

void bindToSlider(ValueControl* control, QAbstractSlider* slider, const QString& name,
                  std::function<QString(int)> text, UndoGestures gestures) {
    if (gestures.begin) {
        runGesturesOn(slider, gestures);
        control->setGestures(std::move(gestures));
    }
    control->bind({name, slider->minimum(), slider->maximum(), [slider] { return slider->value(); },
                   std::move(text), [slider](int v) { slider->setValue(v); }});
}

} // namespace quillon
