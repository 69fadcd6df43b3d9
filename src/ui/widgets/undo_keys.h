// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

namespace quillon {

// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo in `window` wherever its focus is. A text box keeps the keys
// only while it has an edit of its own to take back or redo; otherwise they reach the window's history.
void installUndoKeys(QWidget* window, std::function<void()> undo, std::function<void()> redo);

} // namespace quillon
