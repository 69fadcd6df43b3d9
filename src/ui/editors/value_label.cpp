// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/value_label.h"

namespace quillon {

// Each label gets an object name of a group prefix and its index, so group 0, index 11 is named
// "YTY(11)"; every negative group shares one prefix and every group above 0 shares "YTV".
ValueLabel::ValueLabel(int group, int index, QWidget* parent)
    : ValueControl(parent), m_group(group), m_index(index) {
    const QString prefix = group < 0    ? QStringLiteral("QXQ")
                           : group == 0 ? QStringLiteral("YTY")
                                        : QStringLiteral("YTV");
    setObjectName(QStringLiteral("%1(%2)").arg(prefix).arg(index));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    // The sunken panel frame, centred text and pointing cursor mark the label as clickable.
    setMinimumWidth(44);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
}

} // namespace quillon
