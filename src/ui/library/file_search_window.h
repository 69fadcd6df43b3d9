// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>

#include "library/folder_search.h"

class QFileSystemModel;

namespace quillon {

// The file search: a folder tree searched for files of one kind, a folder at a time from the event loop, so
// the window answers while it runs and Cancel stops it. The files the user picks go to the recent list.
class FileSearchWindow : public QDialog {
    Q_OBJECT
public:
    // `fileKinds` as "*.1pl Program Library "; only their first five characters are the pattern.
    FileSearchWindow(const QStringList& fileKinds, std::function<void(const QStringList&)> add,
                     QWidget* parent = nullptr);
    ~FileSearchWindow() override;

    QTreeView* folders() { return m_folders; }
    QListWidget* found() { return m_found; }
    QPushButton* searchButton() { return m_searchButton; }
    QPushButton* addButton() { return m_addButton; }
    QPushButton* exitButton() { return m_exitButton; }
    QLabel* statusLabel() { return m_status; }
    bool searching() const { return m_search && m_search->running(); }

    void setFolder(const QString& path);
    void startSearch();
    void reset();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void searchStep();
    void stopSearch();
    void showFound();
    void finish();
    void updateCaption();

    std::function<void(const QStringList&)> m_add;
    QComboBox* m_fileKinds;
    QFileSystemModel* m_model;
    QTreeView* m_folders;
    QListWidget* m_found;
    QLabel* m_count;
    QLabel* m_status;
    QPushButton* m_searchButton;
    QPushButton* m_addButton;
    QPushButton* m_exitButton;
    QTimer m_timer;
    std::unique_ptr<FolderSearch> m_search;
    bool m_done = false; // the search ran to its end: "&Search" reads "&Reset"
};

} // namespace quillon
