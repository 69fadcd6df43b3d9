// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "perform/note_player.h"
#include "session/session.h"

class QKeyEvent;

namespace quillon {

// The computer keyboard plays the instrument from every window of the program: one filter on the whole
// application hands each key to the note player once, from the control that has the focus. Typed
// characters never reach buttons, lists or sliders (they would click, search or step them); text
// fields (names, numbers, file names, search boxes) keep their typing and play nothing. Shortcuts with
// Ctrl or Alt and open menus are left alone.
class ComputerKeyboard : public QObject {
    Q_OBJECT
public:
    explicit ComputerKeyboard(Session& session, QObject* parent = nullptr);
    ~ComputerKeyboard() override;

    static ComputerKey keyOf(const QKeyEvent& event);
    // A control a user types into.
    static bool takesTyping(const QObject* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& m_session;
};

} // namespace quillon
