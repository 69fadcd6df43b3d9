// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QListWidget>
#include <QTimer>

#include "session/drum_kits.h"
#include "session/libraries.h"
#include "ui/library/library_window.h"

namespace quillon {

// The drum sound library window: single drums in a grid, applied to the drum chosen under "Current Sound:"
// of the kit the drum kit editor shows (Dump), or played there (A). Drums come from the drum kit editor's
// grid (dragged) and its "Paste To Librarian".
class DrumLibraryWindow : public LibraryWindow, private DrumKitsObserver {
    Q_OBJECT
public:
    // Dump and the audition's Dump take one step each this often.
    static constexpr int kStepMilliseconds = 200;

    explicit DrumLibraryWindow(SessionEvents& events, QWidget* parent = nullptr);
    ~DrumLibraryWindow() override;

    DrumLibrarian& librarian() { return m_librarian; }
    QListWidget* currentSound() { return m_keys; }
    QCheckBox* autoDump() { return m_autoDump; }
    QTimer* dumpTimer() { return &m_timer; }
    // "New": the file the new library will be saved to; empty when cancelled. Tests put their own here.
    std::function<QString()> chooseNewName;
    // The recent files at the end of the File menu.
    void refreshRecentMenu();

protected:
    void cellClicked(LibraryGrid grid, std::size_t position, LibraryColumnKind kind) override;
    void newLibrary() override;

private:
    void drumsChanged() override;
    void hideEvent(QHideEvent* event) override;
    void step();

    DrumLibrarian& m_librarian;
    QListWidget* m_keys;
    QCheckBox* m_autoDump;
    QTimer m_timer;
    QList<QAction*> m_recentActions;
};

} // namespace quillon
