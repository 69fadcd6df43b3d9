// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/zones_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace quillon {

// The object name follows the mode, and the minimum size keeps all eight rows and the 0-127 scale
// readable.
ZonesView::ZonesView(bool velocity, QWidget* parent) : QWidget(parent), m_velocity(velocity) {
    setObjectName(velocity ? QStringLiteral("VelPic") : QStringLiteral("KbdPic"));
    setMinimumSize(260, 120);
}

void ZonesView::setZones(const std::array<std::pair<int, int>, 8>& zones) {
    m_zones = zones;
    update();
}

// The picture's space is 127 wide and 7 high: x the key or velocity, y the timbre row.
int ZonesView::rowAt(double y) const {
    // Maps y over the height minus one onto rows 0..7 with rounding: with a height of 121, y = 60
    // gives 60 * 7 / 120 = 3.5, which rounds to row 4. The max(1, …) keeps a widget one pixel high
    // or less from dividing by zero, and the clamp catches presses outside the widget.
    return std::clamp(static_cast<int>(std::lround(y * 7.0 / std::max(1, height() - 1))), 0, 7);
}

int ZonesView::valueAt(double x) const {
    const int v = static_cast<int>(std::lround(x * 127.0 / std::max(1, width() - 1)));
    // With a width of 261, x = 130 gives 130 * 127 / 260 = 63.5, which rounds to 64. A velocity
    // zone cannot reach 0, so its floor is 1; a key zone's floor is 0.
    return std::clamp(v, m_velocity ? 1 : 0, 127);
}

void ZonesView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x14, 0x1f, 0x2b));
    // Each timbre gets an eighth of the height, and its bar fills the middle half of that strip.
    const double rowHeight = height() / 8.0;
    for (int t = 0; t < 8; ++t) {
        const auto [bottom, top] = m_zones[static_cast<std::size_t>(t)];
        const double x1 = bottom * (width() - 1) / 127.0, x2 = top * (width() - 1) / 127.0;
        p.setPen(Qt::NoPen);
        p.setBrush(t == m_row ? QColor(0x6c, 0xd9, 0x6a) : QColor(0x3f, 0xb8, 0xc8));
        // min and abs let a zone whose bottom lies above its top still draw. The extra 2 pixels
        // keep a one-value zone visible.
        p.drawRoundedRect(QRectF(std::min(x1, x2), t * rowHeight + rowHeight * 0.25, std::abs(x2 - x1) + 2,
                                 rowHeight * 0.5),
                          2, 2);
    }
}

void ZonesView::mousePressEvent(QMouseEvent* event) {
    m_row = rowAt(event->position().y());
    emit rowPicked(m_row);
    update();
}

void ZonesView::mouseMoveEvent(QMouseEvent* event) {
    const int v = valueAt(event->position().x());
    const auto [bottom, top] = m_zones[static_cast<std::size_t>(m_row)];
    // An end moves only while the zone stays at least two values wide. With top 60, a left drag to
    // 58 is sent and a drag to 59 is not. If both buttons are held, the left button wins.
    if ((event->buttons() & Qt::LeftButton) && v < top - 1)
        emit bottomMoved(m_row, v);
    else if ((event->buttons() & Qt::RightButton) && v > bottom + 1)
        emit topMoved(m_row, v);
}

} // namespace quillon
