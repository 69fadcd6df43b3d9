// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QString>
#include <QWidget>

namespace quillon {

// What this Quillon may do with its data folder.
enum class FolderAccess {
    Owner,    // the lock is ours: settings and working files are written at exit
    ReadOnly, // another Quillon holds it; this one writes nothing there at exit
    Quit,
};

inline constexpr const char* kDataFolderLockFile = "Quillon.lock";

// Two Quillons on one data folder would each write their working files at exit, the later one silently
// undoing the other's work, so the first takes a lock file there. Takes the lock; a lock left behind by a
// crashed run (its process is gone) is taken over. When a running Quillon holds it, asks whether to start
// read-only or to quit, naming the process that holds it.
FolderAccess claimDataFolder(QLockFile& lock, const QString& folder, QWidget* parent = nullptr);

} // namespace quillon
