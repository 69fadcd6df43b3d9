// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "session/libraries.h"
#include "ui/library/library_window.h"

namespace quillon {

class FileListWindow;
class FileSearchWindow;

// The effect library window: effect settings with their labels on the left; beside them the effects of a
// program bank, a combination bank or an all-data file. Send puts an entry's effects into the current
// program or combination. The three labels show the effects of the entry clicked last; a double click on
// one opens the effects editor.
class EffectLibraryWindow : public LibraryWindow {
    Q_OBJECT
public:
    explicit EffectLibraryWindow(SessionEvents& events, QWidget* parent = nullptr);

    EffectLibrarian& librarian() { return m_librarian; }
    QPushButton* programBankButton(int bank) { return m_programButtons[static_cast<std::size_t>(bank)]; }
    QPushButton* combiBankButton(int bank) { return m_combiButtons[static_cast<std::size_t>(bank)]; }
    QPushButton* searchButton() { return m_searchButton; }
    // Effect 1, effect 2, placement.
    QLabel* effectLabel(int i) { return m_effectLabels[static_cast<std::size_t>(i)]; }
    FileListWindow* fileList();
    FileSearchWindow* fileSearch();

signals:
    void effectsEditorRequested();
    // "Send" put an entry's effects into the current program or combination.
    void effectsSent();

protected:
    void cellClicked(LibraryGrid grid, std::size_t position, LibraryColumnKind kind) override;
    void addLoadCommands(QMenu* file) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EffectLibrarian& m_librarian;
    std::array<QPushButton*, 4> m_programButtons{};
    std::array<QPushButton*, 4> m_combiButtons{};
    QPushButton* m_searchButton = nullptr;
    std::array<QLabel*, 3> m_effectLabels{};
    FileListWindow* m_fileList = nullptr;
    FileSearchWindow* m_fileSearch = nullptr;
};

} // namespace quillon
