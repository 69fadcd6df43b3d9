// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <set>

namespace quillon {

// A row of piano keys starting on a C, drawn as one picture. A press starts a drag and every key the
// pointer then enters is struck; the button coming up, the pointer leaving the keys or a move with no
// button held ends it.
class PianoKeys : public QWidget {
    Q_OBJECT
public:
    PianoKeys(int count, QWidget* parent = nullptr);
    int count() const { return m_count; }
    // The key under a point, or -1; `depth` is 0 at the key's far end and 1 at its front edge.
    int keyAt(QPointF point, double* depth = nullptr) const;
    // The centre of a key's lower part, where a click strikes it firmly.
    QPoint keyCentre(int key) const;
    static bool isBlack(int key);

    void setPressed(int key, bool pressed);
    void clearPressed();
    bool pressed(int key) const { return m_pressed.count(key) > 0; }
    // Keys that sound from elsewhere (the keyboard controller).
    void setLit(int key, bool lit);
    bool lit(int key) const { return m_lit.count(key) > 0; }
    // Keys that cannot play (their note would lie above 127).
    void setPlayable(int firstUnplayable);
    bool playable(int key) const { return key >= 0 && key < m_firstUnplayable; }

    QSize sizeHint() const override;

signals:
    void struck(int key, double depth);
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF keyRect(int key) const;
    int whiteCount() const;

    int m_count;
    int m_firstUnplayable;
    int m_current = -1;
    bool m_dragging = false;
    std::set<int> m_pressed;
    std::set<int> m_lit;
};

} // namespace quillon
