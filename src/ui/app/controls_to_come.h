// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

namespace quillon {

// The menu items and toolbar buttons of features still to come, by object name, for every window of the
// program. They are shown so that the menus keep their shape, but greyed: a control that is enabled does
// what it says. A feature that lands takes its controls off this list.
const QStringList& controlsStillToCome();

// Greys the controls of `window` that are on the list and marks them, so that no menu rule enables them.
void greyControlsStillToCome(QWidget* window);

// True for a control that greyControlsStillToCome() greyed.
bool isStillToCome(const QObject* control);

} // namespace quillon
