#pragma once

#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>
#include <array>
#include <functional>

#include "session/libraries.h"
#include "ui/app/session_events.h"
#include "ui/library/program_list_model.h"

namespace quillon {

// The program library window: the library on the left, a bank or the programs of a file on the right, and
// the commands that carry programs between them, the instrument and files. Everything it does is one call
// of the program librarian; the window only shows and asks.
class FileListWindow;

class ProgramLibraryWindow : public QMainWindow, private LibrariesObserver {
    Q_OBJECT
public:
    explicit ProgramLibraryWindow(SessionEvents& events, QWidget* parent = nullptr);
    ~ProgramLibraryWindow() override;

    ProgramLibrarian& librarian() { return m_librarian; }
    QTableView* libraryView() { return m_libraryView; }
    QTableView* bankView() { return m_bankView; }
    ProgramListModel* libraryModel() { return m_libraryModel; }
    ProgramListModel* bankModel() { return m_bankModel; }
    QLineEdit* searchBox() { return m_search; }
    QLabel* bankLabel() { return m_bankLabel; }
    QLabel* statusLabel() { return m_status; }
    QPushButton* bankButton(int bank) { return m_bankButtons[static_cast<std::size_t>(bank)]; }
    QAction* action(const QString& name) const;
    QMenu* editMenu() { return m_editMenu; }
    // The file browser beside the library: its folders and the program libraries of the folder shown.
    QWidget* filePanel() { return m_filePanel; }
    QTreeView* folderTree() { return m_folders; }
    QListWidget* browserFiles() { return m_browserFiles; }
    void showFolder(const QString& folder);
    // A click on a file of the browser: the save prompt, then that file becomes the library.
    void loadBrowserFile(const QString& path);
    // The recent program libraries, made on first use.
    FileListWindow* fileList();

    // What would otherwise open a modal window; tests put their own answers here.
    std::function<bool(const QString& text)> confirmSave; // the save prompt: true to save
    std::function<QString()> chooseSaveName;              // the Save As dialog: empty when cancelled
    std::function<void()> openWriteDialog;                // the write dialog, after "W"

    // Other windows put the program clipboard into the library (as Paste Add).
    void pasteToLibrary();
    // The save prompt; the command that asked goes on whatever the answer.
    void savePrompt();
    // Replaces the library by a file's programs after the save prompt (the file list, a drop, the browser).
    bool loadLibraryFile(const QString& path, LibrarySource source = LibrarySource::Load, bool quiet = false);
    void insertFile(const QString& path);
    void showBank(int bank);
    void save();
    void saveAs();
    // The main window is closing: the save prompt, then the settings file.
    void shutDown();

    // The Edit menu's commands, acting on the focused grid's current row and selection.
    void copy();
    void pasteAdd();
    void cut();
    void remove();
    void sort();
    void undo();
    void redo();
    void findDuplicates();
    // "&Top Off-Spring": the programs kept in the Genetics window, appended.
    void addTopOffspring();
    void removeDuplicates();
    // The library's current entry against the current entry of the bank beside it (or the edit buffer).
    void compare();

signals:
    // "Display In Patch View": the library's caption and the text the patch view shows.
    void patchViewRequested(const QString& caption, const QString& text);
    // "Compare...": two sources of the compare window ("Library", "Bank A", "Edit Buffer") and an entry of
    // each.
    void compareRequested(const QString& first, int firstEntry, const QString& second, int secondEntry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // LibrariesObserver
    void programLibraryChanged() override;
    void programBankListChanged() override;
    void programLibraryStatus(const std::string& text) override;
    void showMessage(const std::string& text) override;

    void buildMenus();
    QAction* addItem(QMenu* menu, const QString& objectName, const QString& caption,
                     const QKeySequence& shortcut = {});
    void refreshEditMenu();
    void cellClicked(const QModelIndex& index, LibraryGrid grid);
    void afterEdit();
    bool renaming() const;
    std::vector<std::size_t> selectedPositions(QTableView* view, ProgramListModel* model) const;
    LibraryGrid focusedGrid() const { return m_focused; }
    void setStatus(const QString& text);
    void dragBankLabel();
    QWidget* buildFilePanel();
    void refreshBrowserFiles();

    SessionEvents& m_events;
    Session& m_session;
    ProgramLibrarian& m_librarian;
    ProgramListModel* m_libraryModel;
    ProgramListModel* m_bankModel;
    QTableView* m_libraryView;
    QTableView* m_bankView;
    QLineEdit* m_search;
    QLabel* m_bankLabel;
    QLabel* m_status;
    std::array<QPushButton*, 4> m_bankButtons{};
    FileListWindow* m_fileList = nullptr;
    QMenu* m_editMenu = nullptr;
    QWidget* m_filePanel = nullptr;
    QFileSystemModel* m_folderModel = nullptr;
    QTreeView* m_folders = nullptr;
    QListWidget* m_browserFiles = nullptr;
    LibraryGrid m_focused = LibraryGrid::Library;
    int m_swapFrom = -1;           // the library row the number column was pressed on
    std::size_t m_keepCurrent = 0; // the entry to keep current after the library changed
    bool m_keepCurrentSet = false;
};

} // namespace quillon
