// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <functional>
#include <initializer_list>

#include "session/session.h"

namespace quillon {

class WindowRegistry;

// One row of a menu table. A row without an object name is a separator; a row with `checked` is a check
// item, told its new state when it is chosen; an item with neither handler is connected elsewhere by its
// object name.
struct MenuRow {
    const char* name = nullptr;
    const char* caption = nullptr;
    QKeySequence shortcut{};
    std::function<void()> chosen{};
    std::function<void(bool)> checked{};
};

// Adds the rows to `menu`, in order; the handlers run with `context` alive.
void addMenuRows(QMenu* menu, std::initializer_list<MenuRow> rows, QObject* context);

// The main window's menu bar, built from one table per menu, and the state of its items, which follows the
// mode, the current item and the settings.
class MainMenus : public QObject {
    Q_OBJECT
public:
    MainMenus(QMainWindow& window, Session& session, WindowRegistry& windows);

    // What opening a menu runs, so that its items show the right state.
    void refresh();

private:
    QAction* action(const char* name) const;
    void setTextured(bool on);

    QMainWindow& m_window;
    Session& m_session;
    WindowRegistry& m_windows;
};

} // namespace quillon
