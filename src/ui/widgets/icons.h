// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

namespace quillon {

// The program's icons, drawn in code so that they stay sharp at any size and need no artwork files.
// Names: programs, combis, drumkit, globals, midiset, openF, saveF, dumpin, dumpout, effect, joystick,
// piano, app.
QIcon quillonIcon(const QString& name);

} // namespace quillon
