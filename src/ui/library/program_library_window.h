// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/libraries.h"
#include "ui/library/item_library_window.h"

namespace quillon {

// The program library window: the library on the left, a bank or the programs of a file on the right.
class ProgramLibraryWindow : public ItemLibraryWindow {
    Q_OBJECT
public:
    explicit ProgramLibraryWindow(SessionEvents& events, QWidget* parent = nullptr);
    ProgramLibrarian& librarian() { return m_librarian; }

private:
    ProgramLibrarian& m_librarian;
};

} // namespace quillon
