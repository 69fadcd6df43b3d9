// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/perform/computer_keyboard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "session/performance.h"
#include "ui/widgets/value_control.h"

namespace quillon {

ComputerKeyboard::ComputerKeyboard(Session& session, QObject* parent) : QObject(parent), m_session(session) {
    qApp->installEventFilter(this);
}

ComputerKeyboard::~ComputerKeyboard() {
    qApp->removeEventFilter(this);
}

ComputerKey ComputerKeyboard::keyOf(const QKeyEvent& event) {
    ComputerKey key;
    key.code = event.key() > 0 && event.key() < 128 ? event.key() : 0;
    key.keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    key.commandHeld = (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    key.autoRepeat = event.isAutoRepeat();
    return key;
}

bool ComputerKeyboard::takesTyping(const QObject* control) {
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QTextEdit*>(control) ||
        qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QAbstractSpinBox*>(control))
        return true;
    // A value control takes typed values, steps and Enter.
    if (const auto* value = qobject_cast<const ValueControl*>(control); value && value->isBound())
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(control);
    return combo && combo->isEditable();
}

bool ComputerKeyboard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ApplicationDeactivate:
        // The key-ups of held keys now go to another program.
        m_session.performance().releaseComputerKeys();
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        break;
    default:
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const bool down = event->type() == QEvent::KeyPress;
    const ComputerKey computerKey = keyOf(*key);
    // A release always reaches the player, wherever it arrives: the focus may have moved since the key
    // went down, and while a pop-up menu is open the keys go to the menu, not to the focused control.
    // The player releases only a key it holds, so hearing one release on several objects is harmless.
    if (!down)
        m_session.performance().computerKey(computerKey, false);
    // One event reaches several objects on its way (the window, the control, its parents): a press is
    // played once, at the control that has the focus.
    if (watched != QGuiApplication::focusObject())
        return false;
    if (QApplication::activePopupWidget() || qobject_cast<QMenu*>(watched) ||
        qobject_cast<QMenuBar*>(watched) || takesTyping(watched))
        return false;
    if (down)
        m_session.performance().computerKey(computerKey, true);
    // Typed characters stay out of the controls.
    const QString text = key->text();
    const bool typed = !computerKey.commandHeld && !text.isEmpty() && text.at(0) >= QLatin1Char(' ') &&
                       text.at(0) != QChar(0x7F);
    return typed || (down && m_session.performance().playsKey(computerKey) && !computerKey.commandHeld);
}

} // namespace quillon
