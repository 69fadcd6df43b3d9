// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace quillon {

// A parameter's value, shown as a small framed label that edits it when clicked.
class ValueLabel : public QLabel {
    Q_OBJECT
public:
    ValueLabel(int group, int index, QWidget* parent = nullptr);
    int group() const { return m_group; }
    int index() const { return m_index; }

signals:
    void clicked(ValueLabel* label, const QPoint& globalPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_group;
    int m_index;
};

} // namespace quillon
