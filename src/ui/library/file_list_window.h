// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <functional>

#include "library/library_settings.h"

namespace quillon {

// The file list: the recently used files of one kind; Load puts the chosen one into its library, Search
// finds more of them on disk.
class FileListWindow : public QDialog {
    Q_OBJECT
public:
    // `load` replaces the library by a file; `fileKinds` are the search window's choices.
    FileListWindow(RecentList& recent, std::function<bool(const QString&)> load, QStringList fileKinds,
                   QWidget* parent = nullptr);

    QListWidget* list() { return m_list; }
    QPushButton* loadButton() { return m_load; }
    QPushButton* searchButton() { return m_search; }
    void refresh();
    void loadSelected();
    void openSearch();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RecentList& m_recent;
    std::function<bool(const QString&)> m_loadFile;
    QStringList m_fileKinds;
    QListWidget* m_list;
    QPushButton* m_load;
    QPushButton* m_search;
};

} // namespace quillon
