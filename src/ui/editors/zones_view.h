// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <array>

namespace quillon {

// The eight timbres' key or velocity zones as bars over 0-127: a press picks the timbre row, dragging
// with the left button moves the zone's bottom, with the right button its top.
class ZonesView : public QWidget {
    Q_OBJECT
public:
    explicit ZonesView(bool velocity, QWidget* parent = nullptr);
    void setZones(const std::array<std::pair<int, int>, 8>& zones); // (bottom, top) per timbre
    int rowAt(double y) const;
    int valueAt(double x) const;

signals:
    void rowPicked(int timbre);
    void bottomMoved(int timbre, int value);
    void topMoved(int timbre, int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_velocity;
    std::array<std::pair<int, int>, 8> m_zones{};
    int m_row = 0;
};

} // namespace quillon
