// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/file_search_window.h"

#include <QCloseEvent>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "ui/widgets/message_box.h"

namespace quillon {

namespace {
namespace file_search_texts {
// Texts of the search window; %1 is filled with a count through QString::arg.
const char* const kFind = "Find: ";
const char* const kSearching = " Searching......";
const char* const kFilesFound = " %1 Files Found.";
const char* const kUnreadable = " %1 folders could not be read.";
const char* const kFull = "You've filled the listbox. Search being abandoned...";
} // namespace file_search_texts
} // namespace

// `add` receives the files chosen with Add; `fileKinds` fills the choice of file kinds, whose text
// also sets the caption and the search pattern.
FileSearchWindow::FileSearchWindow(const QStringList& fileKinds, std::function<void(const QStringList&)> add,
                                   QWidget* parent)
    : QDialog(parent), m_add(std::move(add)), m_fileKinds(new QComboBox(this)),
      m_model(new QFileSystemModel(this)), m_folders(new QTreeView(this)), m_found(new QListWidget(this)),
      m_count(new QLabel(QStringLiteral("0"), this)), m_status(new QLabel(this)),
      m_searchButton(new QPushButton(QStringLiteral("&Search"), this)),
      m_addButton(new QPushButton(QStringLiteral("&Add"), this)),
      m_exitButton(new QPushButton(QStringLiteral("E&xit"), this)) {
    setObjectName(QStringLiteral("fileSearch"));
    m_fileKinds->setObjectName(QStringLiteral("fileKinds"));
    m_fileKinds->addItems(fileKinds);
    connect(m_fileKinds, &QComboBox::currentTextChanged, this, &FileSearchWindow::updateCaption);
    // The tree shows folders and drives only, without "." and ".."; the empty root path covers the
    // whole file system.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QString());
    m_folders->setObjectName(QStringLiteral("folders"));
    m_folders->setModel(m_model);
    // Only the name column is kept.
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_folders->hideColumn(c);
    m_folders->header()->hide();
    m_found->setObjectName(QStringLiteral("found"));
    m_found->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The found list and the folder tree share one place in the layout; only one of them shows at
    // a time.
    m_found->hide();
    m_count->setObjectName(QStringLiteral("Count"));
    m_status->setObjectName(QStringLiteral("Stat"));
    m_searchButton->setObjectName(QStringLiteral("Search"));
    m_addButton->setObjectName(QStringLiteral("Add"));
    m_exitButton->setObjectName(QStringLiteral("Exit"));
    m_addButton->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fileKinds);
    layout->addWidget(m_folders, 1);
    layout->addWidget(m_found, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(m_count);
    row->addWidget(m_status, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_searchButton);
    buttons->addWidget(m_addButton);
    buttons->addStretch();
    buttons->addWidget(m_exitButton);
    layout->addLayout(buttons);

    // After a search has finished, the Search button reads Reset and clears the results instead.
    connect(m_searchButton, &QPushButton::clicked, this, [this] { m_done ? reset() : startSearch(); });
    // Add hands over every selected file at once; with nothing selected it does nothing.
    connect(m_addButton, &QPushButton::clicked, this, [this] {
        QStringList paths;
        for (const QListWidgetItem* item : m_found->selectedItems())
            paths << item->text();
        if (!paths.isEmpty())
            m_add(paths);
    });
    connect(m_found, &QListWidget::itemSelectionChanged, this,
            [this] { m_addButton->setEnabled(!m_found->selectedItems().isEmpty()); });
    // While searching, Exit reads Cancel: it stops the search and keeps what was found; otherwise
    // it closes the window.
    connect(m_exitButton, &QPushButton::clicked, this, [this] {
        if (searching()) {
            m_search->cancel();
            finish();
        } else {
            close();
        }
    });
    // One folder a tick; the window's own events run between two folders.
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &FileSearchWindow::searchStep);
    // The tree starts at the user's home folder.
    setFolder(QDir::homePath());
    updateCaption();
    resize(460, 420);
}

FileSearchWindow::~FileSearchWindow() = default;

void FileSearchWindow::updateCaption() {
    setWindowTitle(QString::fromLatin1(file_search_texts::kFind) + m_fileKinds->currentText());
}

void FileSearchWindow::setFolder(const QString& path) {
    const QModelIndex index = m_model->index(path);
    m_folders->setCurrentIndex(index);
    m_folders->scrollTo(index);
}

void FileSearchWindow::startSearch() {
    const QModelIndex folder = m_folders->currentIndex();
    // A second start while searching, or a start with no folder chosen, is ignored.
    if (searching() || !folder.isValid())
        return;
    const std::string pattern = searchPattern(m_fileKinds->currentText().toStdString());
    // A new FolderSearch replaces any earlier one and starts at the chosen folder with the pattern
    // for the chosen file kind.
    m_search = std::make_unique<FolderSearch>(m_model->filePath(folder).toStdString(), pattern);
    m_found->clear();
    m_count->setText(QStringLiteral("0"));
    m_status->setText(QString::fromLatin1(file_search_texts::kSearching));
    m_exitButton->setText(QStringLiteral("Cancel"));
    // Search and the file kind stay disabled until finish and reset turn them back on.
    m_searchButton->setEnabled(false);
    m_fileKinds->setEnabled(false);
    m_folders->hide();
    m_found->show();
    m_timer.start();
}

void FileSearchWindow::showFound() {
    const auto& found = m_search->found();
    // Only entries beyond those already listed are added: with 3 listed and 5 found, entries 3 and
    // 4 are appended.
    for (std::size_t i = static_cast<std::size_t>(m_found->count()); i < found.size(); ++i)
        m_found->addItem(QString::fromStdString(found[i]));
    m_count->setText(QString::number(m_found->count()));
}

void FileSearchWindow::searchStep() {
    // Ticks that arrive with no search or after finish do nothing.
    if (!m_search || m_done)
        return;
    // One step of the search; the files it found are shown before the end is checked.
    const bool more = m_search->step();
    showFound();
    if (!more)
        finish();
}

void FileSearchWindow::finish() {
    m_timer.stop();
    // The last results are shown before the count is written.
    if (m_search)
        showFound();
    QString status = QString::fromLatin1(file_search_texts::kFilesFound).arg(m_found->count());
    if (m_search && !m_search->unreadable().empty())
        status += QString::fromLatin1(file_search_texts::kUnreadable).arg(m_search->unreadable().size());
    m_status->setText(status);
    m_exitButton->setText(QStringLiteral("E&xit"));
    m_searchButton->setText(QStringLiteral("&Reset"));
    m_searchButton->setEnabled(true);
    // m_done makes the Search button act as Reset and stops further steps.
    m_done = true;
    // The full-list message comes after the status and buttons are updated, so the window already
    // shows the finished state.
    if (m_search && m_search->full())
        messageBox(this, QString::fromLatin1(file_search_texts::kFull));
}

void FileSearchWindow::reset() {
    // Reset waits until no search is running.
    if (searching())
        return;
    m_found->clear();
    m_found->hide();
    m_folders->show();
    m_count->setText(QStringLiteral("0"));
    m_status->clear();
    m_addButton->setEnabled(false);
    m_fileKinds->setEnabled(true);
    m_searchButton->setText(QStringLiteral("&Search"));
    m_done = false;
    // The search is released last, after the results it produced are cleared from the list.
    m_search.reset();
}

void FileSearchWindow::stopSearch() {
    // Only stops the search; the status, buttons and m_done stay as they were.
    m_timer.stop();
    if (m_search)
        m_search->cancel();
}

void FileSearchWindow::closeEvent(QCloseEvent* event) {
    // Closing stops a search; the window is gone before the next tick.
    stopSearch();
    QDialog::closeEvent(event);
}

void FileSearchWindow::reject() {
    // Escape hides the window as closing does: a search left running unseen would still fill the list and
    // could pop up its message later.
    stopSearch();
    QDialog::reject();
}

} // namespace quillon
