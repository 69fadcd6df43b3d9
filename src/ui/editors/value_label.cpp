// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/value_label.h"

#include <QMouseEvent>

namespace quillon {

ValueLabel::ValueLabel(int group, int index, QWidget* parent)
    : QLabel(parent), m_group(group), m_index(index) {
    const QString prefix = group < 0    ? QStringLiteral("QXQ")
                           : group == 0 ? QStringLiteral("YTY")
                                        : QStringLiteral("YTV");
    setObjectName(QStringLiteral("%1(%2)").arg(prefix).arg(index));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    setMinimumWidth(44);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
}

void ValueLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit clicked(this, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

} // namespace quillon
