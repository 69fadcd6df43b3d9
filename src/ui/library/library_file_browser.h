// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemModel>
#include <QListWidget>
#include <QTreeView>
#include <QWidget>
#include <functional>

namespace quillon {

// The panel beside a library window ("&Show Files"): the computer's folders above, the library files of the
// folder shown below. A click on a file hands its path to `open`.
class LibraryFileBrowser : public QWidget {
    Q_OBJECT
public:
    // `pattern` names the files listed ("*.1pl"); `folderChanged` keeps the folder in the library's settings.
    LibraryFileBrowser(const QString& pattern, std::function<void(const QString& folder)> folderChanged,
                       std::function<void(const QString& path)> open, QWidget* parent = nullptr);

    QTreeView* folderTree() { return m_folders; }
    QListWidget* files() { return m_files; }
    // Shows `folder`, or `fallback` when it is empty or no longer a folder.
    void showFolder(const QString& folder, const QString& fallback);

private:
    void listFiles(const QString& folder);

    QString m_pattern;
    std::function<void(const QString&)> m_folderChanged;
    QFileSystemModel* m_folderModel;
    QTreeView* m_folders;
    QListWidget* m_files;
};

} // namespace quillon
