// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "session/session.h"

namespace quillon {

// A filter as the dialogs describe it ("01W All Data File (*.01w)|*.01w|All files (*.*)|*.*|") in the form
// Qt's file dialogs take.
QString qtFileFilter(const char* filter);

// Every save dialog: asks for a file name, adding `defaultSuffix` (or the ending of the file type the user
// chose) to a name typed without one before it checks whether the file exists, so an existing file is never
// replaced without a question. Starts in `folder`, or where the last file dialog ended; `proposedName` is
// the file name offered. Empty when cancelled. MIDI input waits while it is open.
QString askSaveFileName(QWidget* parent, Session& session, const QString& title, const QString& proposedName,
                        const QString& filter, const QString& defaultSuffix, const QString& folder = {});

// Every open dialog: an existing file, starting where the last file dialog ended. Empty when cancelled.
// MIDI input waits while it is open.
QString askOpenFileName(QWidget* parent, Session& session, const QString& title, const QString& filter);

// The file dialogs of the all-data and raw SysEx files. MIDI input waits while any of them is open.
void openAllDataFile(QWidget* parent, Session& session);
void saveAllDataFile(QWidget* parent, Session& session);
void saveRawMessageFile(QWidget* parent, Session& session, const QByteArray& message);
// Kind 3: an all-data message (function 50h); kind 4: a sequencer message (48h). Nothing when cancelled.
std::optional<Bytes> openRawMessageFile(QWidget* parent, Session& session, int kind);

// Bank files of the current mode: one bank (.1pb/.1cb) into the shown bank, or a pair of banks
// (.01b/.01a/.syx) into the pair that starts at shown bank div 2.
void openBanksFile(QWidget* parent, Session& session);
void saveBanksFile(QWidget* parent, Session& session);
// The current program or combination as a single-item file, and back.
void saveSingleItemFile(QWidget* parent, Session& session);
void openSingleItemFile(QWidget* parent, Session& session);

// Drum kit files for the drum kit editor's kit: one kit (.drk, 420 bytes) or all four (.01d/.syx); the
// import takes a 420-byte kit of the Korg 05R/W. True when the drums changed.
void saveDrumKitsFile(QWidget* parent, Session& session);
bool openDrumKitsFile(QWidget* parent, Session& session);
bool import05WKitFile(QWidget* parent, Session& session);

// Global settings files (.01g): exactly one global dump. True when the global data changed.
void saveGlobalFile(QWidget* parent, Session& session);
bool openGlobalFile(QWidget* parent, Session& session);

} // namespace quillon
