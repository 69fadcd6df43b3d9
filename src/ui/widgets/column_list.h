// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

namespace quillon {

// Gives a wrapping list one cell size, as wide as its longest entry in bold (lists mark their current entry
// so), so that no entry is cut. Returns the cell. Call it again when the entries change.
QSize fitCellsToEntries(QListWidget* list);

// Lays the entries out top to bottom in `columns` columns of such cells and makes the list large enough to
// show every entry at once.
void showAllInColumns(QListWidget* list, int columns);

} // namespace quillon
