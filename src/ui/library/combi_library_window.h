// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/libraries.h"
#include "ui/library/item_library_window.h"

namespace quillon {

// The combination library window: the library on the left, a bank or the combinations of a file on the
// right. Nothing is saved automatically. A file dropped on the window outside the grids is ignored: only
// the library grid loads a library and only the list beside it shows a file.
class CombiLibraryWindow : public ItemLibraryWindow {
    Q_OBJECT
public:
    explicit CombiLibraryWindow(SessionEvents& events, QWidget* parent = nullptr);
    CombiLibrarian& librarian() { return m_librarian; }

private:
    CombiLibrarian& m_librarian;
};

} // namespace quillon
