// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

namespace quillon {

// The message window: the text, "OK", a beep. Parts of a text are separated by CR LF.
void messageBox(QWidget* parent, const QString& text);
// The question window: true for "OK", false for "Cancel".
bool confirm(QWidget* parent, const QString& text);

} // namespace quillon
