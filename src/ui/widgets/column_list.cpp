// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/column_list.h"

#include <QFontMetrics>

namespace quillon {

QSize fitCellsToEntries(QListWidget* list) {
    QFont bold = list->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()));
    // Room for the item's own padding on both sides of the text.
    const QSize cell(widest + 16, std::max(metrics.height(), list->sizeHintForRow(0)) + 2);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setUniformItemSizes(true);
    list->setGridSize(cell);
    return cell;
}

void showAllInColumns(QListWidget* list, int columns) {
    const QSize cell = fitCellsToEntries(list);
    // Everything is in view: a scroll bar would only take room from the entries.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int rows = (list->count() + columns - 1) / std::max(1, columns);
    // The frame on both sides, and a few pixels so that the last row never wraps into another column.
    const int frame = 2 * list->frameWidth() + 4;
    list->setMinimumSize(columns * cell.width() + frame, rows * cell.height() + frame);
}

} // namespace quillon
