// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

#include "session/librarian.h"
#include "ui/app/session_events.h"
#include "ui/library/library_list_model.h"

namespace quillon {

class FileListWindow;

// The texts and choices that make a library window one kind's.
struct LibraryWindowSetup {
    const char* objectName; // the window's object name
    const char* loadTitle;  // Load Library's dialog
    const char* loadFilter;
    const char* saveTitle; // Save As's dialog
    const char* saveFilter;
    const char* saveExtension; // without the dot
    const char* insertTitle;   // the dialog of the button that fills the list beside the library
    const char* insertFilter;
    bool bankGrid = true;  // the list beside the library
    bool autoSave = false; // the "Auto Save" command
    bool sort = true;      // the "Sort" command
};

// What every library window has: the library grid with its search box, the list beside it with its label,
// the File and Edit menus, the save prompt, renaming in place, swapping by the number column, drops and
// duplicates. A kind's window adds its buttons and commands; every action is one call of its librarian.
class LibraryWindow : public QMainWindow, protected LibrariesObserver {
    Q_OBJECT
public:
    LibraryWindow(SessionEvents& events, Librarian& librarian, const LibraryWindowSetup& setup,
                  QWidget* parent = nullptr);
    ~LibraryWindow() override;

    QTableView* libraryView() { return m_libraryView; }
    QTableView* bankView() { return m_bankView; }
    LibraryListModel* libraryModel() { return m_libraryModel; }
    LibraryListModel* bankModel() { return m_bankModel; }
    QLineEdit* searchBox() { return m_search; }
    QLabel* bankLabel() { return m_bankLabel; }
    QLabel* statusLabel() { return m_status; }
    QAction* action(const QString& name) const;
    Librarian& librarianBase() { return m_base; }
    QMenu* editMenu() { return m_editMenu; }
    QMenu* fileMenu() { return m_fileMenu; }

    // The answers of the save prompt.
    enum class SaveAnswer { Save, DontSave, Cancel };

    // What would otherwise open a modal window; tests put their own answers here.
    std::function<SaveAnswer(const QString& text)> askToSave; // the save prompt
    std::function<QString()> chooseSaveName;                  // the Save As dialog: empty when cancelled
    std::function<QString()> chooseLoadName;                  // the Load Library dialog: empty when cancelled
    std::function<QString()> chooseInsertName;                // the insert dialog: empty when cancelled

    // Other windows put the clipboard into the library (as Paste Add).
    void pasteToLibrary();
    // The save prompt of a command that replaces the library. True when the command may go on: nothing
    // unsaved, "Don't Save", or saved. Cancel, a failed save or a cancelled Save As stop it.
    bool savePrompt();
    // Replaces the library by a file after the save prompt (the file list, a drop, Load Library); false
    // when the prompt stopped it or the file was refused.
    bool loadLibraryFile(const QString& path, LibrarySource source = LibrarySource::Load, bool quiet = false);
    void insertFile(const QString& path);
    void showBank(int bank);
    // True when the library was written.
    bool save();
    bool saveAs();
    virtual void newLibrary();
    // The main window is closing: the save prompt; false when the program should stay open.
    bool askBeforeClosing() { return savePrompt(); }
    // The main window has closed: the settings file.
    void writeSettings();

    // The Edit menu's commands, acting on the focused grid's current row and selection.
    void copy();
    void pasteAdd();
    void cut();
    void remove();
    void sort();
    void undo();
    void redo();
    void findDuplicates();
    void removeDuplicates();

signals:
    // "Display In Patch View": the library's caption and the text the patch view shows.
    void patchViewRequested(const QString& caption, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

    // LibrariesObserver
    void libraryChanged() override;
    void bankListChanged() override;
    void libraryStatus(const std::string& text) override;
    void showMessage(const std::string& text) override;

    // A click on a picture column of a data row (Send, Write, Dump, audition); on any cell for the rest.
    virtual void cellClicked(LibraryGrid grid, std::size_t position, LibraryColumnKind kind);
    // A library was loaded or saved in `folder`: the file browser's folder from now on.
    virtual void browserFolderChanged(const QString& folder);
    // Commands the kind adds to the File menu after Load Library.
    virtual void addLoadCommands(QMenu*) {}
    // Called by the kind's constructor once its controls are in place.
    void finishSetup();

    QAction* addItem(QMenu* menu, const QString& objectName, const QString& caption,
                     const QKeySequence& shortcut = {});
    // A row of buttons above the list beside the library.
    QHBoxLayout* bankButtons() { return m_bankButtonRow; }
    QVBoxLayout* bankSide() { return m_bankSide; }
    // The row of the window's panels: the library grid, then the list beside it.
    QHBoxLayout* panels() { return m_panels; }
    QPushButton* addBankButton(const QString& caption, const QString& objectName, const QString& tip);
    void setStatus(const QString& text);
    bool renaming() const;
    // After the library changed by a command: Auto Save, or Save As for a library without a name.
    void afterEdit();
    // An existing file; MIDI input waits while the dialog is open.
    QString askOpen(const QString& title, const char* filter);

    SessionEvents& m_events;
    Session& m_session;
    Librarian& m_base;
    LibraryWindowSetup m_setup;

private:
    void buildMenus();
    void refreshEditItems();
    // Makes a row of the library grid current, and the only one selected.
    void makeCurrent(const QModelIndex& index);
    std::vector<std::size_t> selectedPositions(QTableView* view, LibraryListModel* model) const;
    void dragBankLabel();

    LibraryListModel* m_libraryModel;
    LibraryListModel* m_bankModel;
    QTableView* m_libraryView;
    QTableView* m_bankView;
    QLineEdit* m_search;
    QLabel* m_bankLabel;
    QLabel* m_status;
    QHBoxLayout* m_bankButtonRow = nullptr;
    QVBoxLayout* m_bankSide = nullptr;
    QHBoxLayout* m_panels = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    LibraryGrid m_focused = LibraryGrid::Library;
    int m_swapFrom = -1;           // the library row the number column was pressed on
    std::size_t m_keepCurrent = 0; // the entry to keep current after the library changed
    bool m_keepCurrentSet = false;
};

} // namespace quillon
