// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/value_control.h"

namespace quillon {

// A parameter's value in the program editors, addressed by its group and index.
class ValueLabel : public ValueControl {
    Q_OBJECT
public:
    ValueLabel(int group, int index, QWidget* parent = nullptr);
    int group() const { return m_group; }
    int index() const { return m_index; }

signals:
    void clicked(ValueLabel* label, const QPoint& globalPosition);

protected:
    void clickedAt(const QPoint& globalPosition) override { emit clicked(this, globalPosition); }

private:
    int m_group;
    int m_index;
};

} // namespace quillon
