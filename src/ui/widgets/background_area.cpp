// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/background_area.h"

#include <QLinearGradient>
#include <QPainter>

namespace quillon {

BackgroundArea::BackgroundArea(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SSPanelArea"));
}

void BackgroundArea::setTextured(bool textured) {
    m_textured = textured;
    update();
}

void BackgroundArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x2d, 0x3e, 0x50));
    g.setColorAt(1, QColor(0x1b, 0x26, 0x33));
    p.fillRect(rect(), g);
    if (!m_textured)
        return;
    // A grid of faint keys, like a keyboard seen from far away: our own tile, drawn rather than loaded.
    p.setRenderHint(QPainter::Antialiasing);
    const int step = 28;
    for (int y = 0; y < height(); y += step)
        for (int x = ((y / step) % 2) * step / 2; x < width(); x += step) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 10));
            p.drawRoundedRect(QRectF(x + 3, y + 3, step - 10, step - 10), 3, 3);
        }
    p.setPen(QColor(255, 255, 255, 60));
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 2.2);
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect().adjusted(0, 0, -24, -16), Qt::AlignRight | Qt::AlignBottom,
               QStringLiteral("Quillon 01W"));
}

} // namespace quillon
