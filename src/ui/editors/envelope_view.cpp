// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/envelope_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace quillon {

EnvelopeView::EnvelopeView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(120, 48);
    // The pointing hand suits a clickable thumbnail; setGraph() switches to the arrow.
    setCursor(Qt::PointingHandCursor);
}

void EnvelopeView::setThumbnail(std::vector<EnvelopeLine> lines, double width, double height) {
    m_isGraph = false;
    m_lines = std::move(lines);
    m_width = width;
    m_height = height;
    update();
}

// Copies the graph and takes the drawing space from its kind, so later drags change only this
// copy.
void EnvelopeView::setGraph(const EnvelopeGraph& graph) {
    m_isGraph = true;
    m_graph = graph;
    const auto space = envelopeSpace(graph.kind);
    m_width = space.first;
    m_height = space.second;
    m_lines = envelopeLines(graph);
    setCursor(Qt::ArrowCursor);
    update();
}

QPointF EnvelopeView::toSpace(const QPointF& p) const {
    // Widget pixels are scaled into graph units: with a 300-pixel-wide widget and a 600-wide
    // space, x 150 becomes 300. std::max(1, ...) keeps a zero-sized widget from dividing by zero.
    return {p.x() * m_width / std::max(1, width()), p.y() * m_height / std::max(1, height())};
}

QPointF EnvelopeView::toWidget(double x, double y) const {
    return {x * width() / m_width, y * height() / m_height};
}

void EnvelopeView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x14, 0x1f, 0x2b));
    p.setPen(QPen(QColor(0x3f, 0xb8, 0xc8), 1));
    // The baseline lies at y 99 for amplifier graphs, 102 for other graphs and 100 for thumbnails.
    const double zero = m_isGraph ? (m_graph.kind == EnvelopeKind::Amplifier ? 99 : 102) : 100;
    p.drawLine(toWidget(0, zero), toWidget(m_width, zero));
    p.setPen(QPen(QColor(0x6c, 0xd9, 0x6a), m_isGraph ? 2 : 1.5));
    for (const EnvelopeLine& l : m_lines)
        p.drawLine(toWidget(l.x1, l.y1), toWidget(std::min(l.x2, m_width), l.y2));
    if (!m_isGraph)
        return;
    p.setPen(QPen(Qt::red, 1));
    p.setBrush(Qt::yellow);
    for (const EnvelopeHandle& h : envelopeHandles(m_graph))
        p.drawRect(QRectF(toWidget(h.left, h.top), toWidget(h.left + 7, h.top + 7)));
}

void EnvelopeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (!m_isGraph) {
        emit clicked();
        return;
    }
    const QPointF at = toSpace(event->position());
    // Stays empty when no handle lies under the point, so moves and the release are then ignored.
    m_grabbed = handleAt(m_graph, at.x(), at.y());
    if (m_grabbed)
        setCursor(Qt::CrossCursor);
}

void EnvelopeView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_isGraph || !m_grabbed || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF at = toSpace(event->position());
    // The drag changes m_graph itself, then the lines are rebuilt and dragged is sent on every
    // move.
    dragHandle(m_graph, *m_grabbed, at.x(), at.y());
    m_lines = envelopeLines(m_graph);
    update();
    emit dragged(m_graph);
}

void EnvelopeView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_isGraph || !m_grabbed || event->button() != Qt::LeftButton)
        return;
    // The handle is copied before the reset so released can still name it.
    const int handle = *m_grabbed;
    m_grabbed.reset();
    setCursor(Qt::ArrowCursor);
    emit released(handle, m_graph);
}

} // namespace quillon
