// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/data_folder_lock.h"

#include <QMessageBox>
#include <QPushButton>

namespace quillon {

namespace {

QString holderText(const QLockFile& lock) {
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return QStringLiteral("Another program");
    return QStringLiteral("Quillon (process %1 on %2)").arg(pid).arg(host);
}

} // namespace

FolderAccess claimDataFolder(QLockFile& lock, const QString& folder, QWidget* parent) {
    // A running Quillon keeps its lock however long it runs; only a lock whose process is gone is stale.
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return FolderAccess::Owner;
    // A folder that cannot hold a lock file cannot take working files either: the writes at exit fail
    // and say so, as they did before there was a lock.
    if (lock.error() != QLockFile::LockFailedError)
        return FolderAccess::Owner;

    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillon"),
                    QStringLiteral("%1 is already using the data folder %2.\n\n"
                                   "Start read-only? Your work in this window is not written to the working "
                                   "files or the settings when it closes.")
                        .arg(holderText(lock), folder),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("FolderInUse"));
    QPushButton* readOnly = box.addButton(QStringLiteral("Start Read-Only"), QMessageBox::AcceptRole);
    readOnly->setObjectName(QStringLiteral("readOnly"));
    QPushButton* quit = box.addButton(QStringLiteral("Quit"), QMessageBox::RejectRole);
    quit->setObjectName(QStringLiteral("quit"));
    box.setDefaultButton(quit);
    box.setEscapeButton(quit);
    box.exec();
    return box.clickedButton() == readOnly ? FolderAccess::ReadOnly : FolderAccess::Quit;
}

} // namespace quillon
