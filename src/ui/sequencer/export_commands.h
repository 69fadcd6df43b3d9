// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <optional>

#include "session/exports.h"
#include "session/session.h"

namespace quillon {

// The sequencer export commands of the menus. Each dialog keeps MIDI input waiting while it is open.

// "Create Cubase Patchname File": the script written again at its path; while no path is set yet, the
// user chooses the file first, and that file becomes the script's path.
void updateCubaseScriptFile(QWidget* parent, Session& session);
// The save dialog "Create Cubase Patchname File", then the script written there; the script built, or
// nothing when the dialog was cancelled.
std::optional<ExportResult> createCubaseScriptFile(QWidget* parent, Session& session);
// "Create Cakewalk Instrument Definition File": the text built, or nothing when the dialog was cancelled.
std::optional<ExportResult> createCakewalkFile(QWidget* parent, Session& session);
// "Create Cakewalk INS Drum Map" for kit 0-3.
void createCakewalkDrumFile(QWidget* parent, Session& session, int kit);
// "Create MIDNAM File".
void createMidnamFile(QWidget* parent, Session& session);

} // namespace quillon
