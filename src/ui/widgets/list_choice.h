// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <functional>

namespace quillon {

// Calls `choose` with the row a user picks in a list: when the current row changes (mouse or keys), and
// also when the row that is already current is clicked, so that clicking the chosen program sends it again
// (the instrument may have been switched to another meanwhile).
class ListChoice : public QObject {
public:
    ListChoice(QListWidget* list, std::function<void(int)> choose) : QObject(list), m_list(list) {
        list->viewport()->installEventFilter(this);
        connect(list, &QListWidget::currentRowChanged, this, [choose](int row) {
            if (row >= 0)
                choose(row);
        });
        connect(list, &QListWidget::clicked, this, [this, choose](const QModelIndex& index) {
            if (index.row() == m_pressedCurrentRow)
                choose(index.row());
            m_pressedCurrentRow = -1;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Seen before the list handles the press: whether the row under the mouse is already current.
        if (event->type() == QEvent::MouseButtonPress) {
            const int row = m_list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row();
            m_pressedCurrentRow = row >= 0 && row == m_list->currentRow() ? row : -1;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QListWidget* m_list;
    int m_pressedCurrentRow = -1;
};

} // namespace quillon
