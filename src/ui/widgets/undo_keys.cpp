// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/undo_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>

namespace quillon {

namespace {

bool isRedo(const QKeyEvent& key) {
    return key.matches(QKeySequence::Redo) ||
           key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
           key.keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

// A line edit claims the undo keys for itself even when it has nothing to take back: then they are left to
// the window's shortcuts.
class UndoKeysFilter : public QObject {
public:
    explicit UndoKeysFilter(QWidget* window) : QObject(window), m_window(window) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit || edit->window() != m_window)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool redo = isRedo(*key);
        const bool undo = !redo && key->matches(QKeySequence::Undo);
        // A rename under way keeps its own undo; a box merely holding the focus does not.
        const bool midEdit = edit->isModified() && (undo ? edit->isUndoAvailable() : edit->isRedoAvailable());
        if ((undo || redo) && !midEdit) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

void installUndoKeys(QWidget* window, std::function<void()> undo, std::function<void()> redo) {
    new UndoKeysFilter(window);
    const auto add = [window](const QKeySequence& keys, const std::function<void()>& action) {
        auto* shortcut = new QShortcut(keys, window);
        QObject::connect(shortcut, &QShortcut::activated, window, action);
    };
    add(QKeySequence(Qt::ControlModifier | Qt::Key_Z), undo);
    add(QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z), redo);
    add(QKeySequence(Qt::ControlModifier | Qt::Key_Y), redo);
}

} // namespace quillon
