// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/file_list_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "library/patch_view.h"
#include "ui/library/file_search_window.h"
#include "ui/widgets/message_box.h"

namespace quillon {

// `load` decides what Load does with a chosen path; `fileKinds` is handed to each search window
// this list opens.
FileListWindow::FileListWindow(RecentList& recent, std::function<bool(const QString&)> load,
                               QStringList fileKinds, QWidget* parent)
    : QDialog(parent), m_recent(recent), m_loadFile(std::move(load)), m_fileKinds(std::move(fileKinds)),
      m_list(new QListWidget(this)), m_load(new QPushButton(QStringLiteral("Load"), this)),
      m_search(new QPushButton(QStringLiteral("&Search"), this)) {
    setObjectName(QStringLiteral("FileL"));
    setWindowTitle(QStringLiteral("File List"));
    m_list->setObjectName(QStringLiteral("files"));
    // The list's key presses are filtered so Delete can drop an entry.
    m_list->installEventFilter(this);
    m_load->setObjectName(QStringLiteral("Load"));
    m_search->setObjectName(QStringLiteral("Search"));
    auto* exit = new QPushButton(QStringLiteral("&Exit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_load);
    buttons->addWidget(m_search);
    buttons->addStretch();
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    // Load is enabled only while an entry is current.
    connect(m_list, &QListWidget::itemSelectionChanged, this,
            [this] { m_load->setEnabled(m_list->currentItem() != nullptr); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &FileListWindow::loadSelected);
    connect(m_load, &QPushButton::clicked, this, &FileListWindow::loadSelected);
    connect(m_search, &QPushButton::clicked, this, &FileListWindow::openSearch);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    resize(460, 300);
    // The list starts filled from the recent files.
    refresh();
}

void FileListWindow::refresh() {
    // The list is rebuilt from the recent files in their order; the selection is lost, so Load is
    // disabled again.
    m_list->clear();
    for (const std::string& path : m_recent.paths())
        m_list->addItem(QString::fromStdString(path));
    m_load->setEnabled(false);
}

void FileListWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The recent files may have changed while the window was hidden, so each show refills the
    // list.
    refresh();
}

void FileListWindow::loadSelected() {
    const QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    const QString path = item->text();
    // A listed file that can no longer be used is dropped from the recent files and the list, and
    // the user is told; nothing loads.
    if (!listedFileUsable(path.toStdString())) {
        m_recent.remove(path.toStdString());
        refresh();
        messageBox(this, QString::fromStdString(cantFindMessage(path.toStdString())));
        return;
    }
    // The load callback's result is not used here.
    m_loadFile(path);
}

void FileListWindow::openSearch() {
    // A modal search lives only for this call; each file it adds goes into the recent files, and
    // the list refreshes after each Add.
    FileSearchWindow search(
        m_fileKinds,
        [this](const QStringList& paths) {
            for (const QString& p : paths)
                m_recent.add(p.toStdString());
            refresh();
        },
        this);
    search.exec();
}

bool FileListWindow::eventFilter(QObject* watched, QEvent* event) {
    // Delete drops the current entry from the recent files; the key is consumed only when an entry
    // is current.
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && m_list->currentItem()) {
        m_recent.remove(m_list->currentItem()->text().toStdString());
        refresh();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quillon
