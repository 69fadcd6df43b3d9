// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "model/program_editor_rules.h"

namespace quillon {

// An envelope picture. As a thumbnail it draws lines and reports clicks; as a graph it also shows the four
// handles, which the mouse drags; the values go out when a handle is let go.
class EnvelopeView : public QWidget {
    Q_OBJECT
public:
    explicit EnvelopeView(QWidget* parent = nullptr);

    // Thumbnail: just these lines, in a space of `width` x `height` (y = 100 - value).
    void setThumbnail(std::vector<EnvelopeLine> lines, double width, double height);
    // Graph: draggable handles over `graph`.
    void setGraph(const EnvelopeGraph& graph);
    const EnvelopeGraph& graph() const { return m_graph; }
    bool isGraph() const { return m_isGraph; }
    // Maps a point of the widget into the graph's space.
    QPointF toSpace(const QPointF& widgetPoint) const;
    QPointF toWidget(double x, double y) const;

signals:
    void clicked();
    void dragged(const EnvelopeGraph& graph);
    // A handle was let go: its parameters and the graph's values at that moment.
    void released(int handle, const EnvelopeGraph& graph);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::vector<EnvelopeLine> m_lines;
    double m_width = 600, m_height = 200;
    bool m_isGraph = false;
    EnvelopeGraph m_graph{EnvelopeKind::Filter, 0, {}, {}};
    std::optional<int> m_grabbed;
};

} // namespace quillon
