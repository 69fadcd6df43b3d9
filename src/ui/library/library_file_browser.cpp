// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/library_file_browser.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>

namespace quillon {

namespace {

// The file list, whose entries drag as the files themselves: dropped on the list beside the library they
// are inserted there, as a file from the desktop is.
class FileList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // Only text/uri-list is offered, so a drag carries the files as local URLs.
    QStringList mimeTypes() const override { return {QStringLiteral("text/uri-list")}; }
    // Each item's full path, kept under Qt::UserRole, becomes one URL. The QMimeData is created
    // here and handed to Qt's drag.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        QList<QUrl> urls;
        for (const QListWidgetItem* item : items)
            urls << QUrl::fromLocalFile(item->data(Qt::UserRole).toString());
        auto* data = new QMimeData;
        data->setUrls(urls);
        return data;
    }
    // Copy only, so a drag never moves or deletes the file.
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
};

} // namespace

LibraryFileBrowser::LibraryFileBrowser(const QString& pattern,
                                       std::function<void(const QString& folder)> folderChanged,
                                       std::function<void(const QString& path)> open, QWidget* parent)
    : QWidget(parent), m_pattern(pattern), m_folderChanged(std::move(folderChanged)),
      m_folderModel(new QFileSystemModel(this)) {
    setObjectName(QStringLiteral("FilePanel"));
    // Wide enough for the usual folder and file names; the window grows by this much to take it.
    setFixedWidth(fontMetrics().averageCharWidth() * 32);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Vertical, this);
    // Only folders and drives are shown, without the . and .. entries. The empty root path makes
    // the model start from the top of the file system.
    m_folderModel->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_folderModel->setRootPath(QString());
    m_folders = new QTreeView(split);
    m_folders->setObjectName(QStringLiteral("folders"));
    m_folders->setModel(m_folderModel);
    m_folders->setHeaderHidden(true);
    // Only the name column stays; QFileSystemModel's size, type and date columns are hidden.
    for (int column = 1; column < m_folderModel->columnCount(); ++column)
        m_folders->hideColumn(column);
    // This evaluates to 66 pixels.
    m_folders->setMinimumHeight(990 / 15);
    connect(m_folders, &QTreeView::clicked, this,
            [this](const QModelIndex& i) { showFolder(m_folderModel->filePath(i), {}); });
    m_files = new FileList(split);
    m_files->setObjectName(QStringLiteral("files"));
    m_files->setDragEnabled(true);
    m_files->setDragDropMode(QAbstractItemView::DragOnly);
    m_files->setDefaultDropAction(Qt::CopyAction);
    connect(m_files, &QListWidget::itemClicked, this,
            [open = std::move(open)](QListWidgetItem* item) { open(item->data(Qt::UserRole).toString()); });
    split->addWidget(m_folders);
    split->addWidget(m_files);
    // Neither pane can be dragged down to nothing.
    split->setChildrenCollapsible(false);
    layout->addWidget(split);
}

void LibraryFileBrowser::showFolder(const QString& folder, const QString& fallback) {
    // A real folder is made absolute; the fallback is used exactly as given.
    const QString shown =
        folder.isEmpty() || !QFileInfo(folder).isDir() ? fallback : QFileInfo(folder).absoluteFilePath();
    // The folder is reported before the listing, so the folder kept in settings follows the
    // fallback too.
    m_folderChanged(shown);
    const QModelIndex at = m_folderModel->index(shown);
    m_folders->setCurrentIndex(at);
    m_folders->scrollTo(at);
    listFiles(shown);
}

void LibraryFileBrowser::listFiles(const QString& folderPath) {
    m_files->clear();
    const QDir folder(folderPath);
    // The pattern is matched in both cases, such as "*.1pl" and "*.1PL", and names are sorted
    // ignoring case.
    const QStringList names =
        folder.entryList({m_pattern, m_pattern.toUpper()}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Example: "*.1pl" has 5 characters, so 4 are chopped and "SONG.1PL" is listed as "SONG".
    const int extension = static_cast<int>(m_pattern.size()) - 1; // the dot and what follows it
    for (const QString& name : names) {
        // Shown without its extension.
        auto* item = new QListWidgetItem(name.chopped(extension), m_files);
        item->setData(Qt::UserRole, folder.absoluteFilePath(name));
    }
}

} // namespace quillon
