// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/perform/piano_keys.h"

#include <QMouseEvent>
#include <QPainter>

namespace quillon {

namespace {
// Black keys take this share of a white key's width and sit centred on a boundary between two
// whites: keyRect moves them left by half their own width.
constexpr double kBlackWidth = 0.6;   // of a white key
// Black keys cover only the upper part of the height, so the lower part of each white key has no
// black key over it and keyAt still finds the white key there.
constexpr double kBlackLength = 0.62; // of the keys' height

// Counts the white keys to the left of a key, taking key 0 as a C. For a black key this is the
// index of the white key to its right, which is where keyRect centres it. Example: key 61 gives
// 61/12*7 = 35, plus the table entry at 61%12 = 1, which is 1, so 36.
int whitesBefore(int key) {
    static constexpr int kWhitesBefore[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
    return key / 12 * 7 + kWhitesBefore[key % 12];
}
} // namespace

// m_firstUnplayable starts at count, so every key counts as playable until setPlayable lowers the
// limit.
PianoKeys::PianoKeys(int count, QWidget* parent) : QWidget(parent), m_count(count), m_firstUnplayable(count) {
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(40);
}

bool PianoKeys::isBlack(int key) {
    const int k = key % 12;
    return k == 1 || k == 3 || k == 6 || k == 8 || k == 10;
}

// Counts the white keys up to the last key: the whites before the last key, plus the last key
// itself if it is white. With 128 keys, key 127 has remainder 7, so 10*7 + 4 + 1 = 75.
int PianoKeys::whiteCount() const {
    return whitesBefore(m_count - 1) + (isBlack(m_count - 1) ? 0 : 1);
}

QRectF PianoKeys::keyRect(int key) const {
    // The width is shared evenly among the white keys in floating point. Each key's x comes from
    // the same grid, so rounding does not build up along the row.
    const double white = static_cast<double>(width()) / whiteCount();
    const double x = whitesBefore(key) * white;
    if (!isBlack(key))
        return {x, 0, white, static_cast<double>(height())};
    // A black rect starts half its width left of the grid line and covers only kBlackLength of the
    // height.
    return {x - white * kBlackWidth / 2, 0, white * kBlackWidth, height() * kBlackLength};
}

// The point is checked against the widget first, so points outside it give -1 without any key
// tests.
int PianoKeys::keyAt(QPointF p, double* depth) const {
    if (!rect().contains(p.toPoint()))
        return -1;
    int found = -1;
    // Black keys lie on top of the white ones.
    for (int key = 0; key < m_count && found < 0; ++key)
        if (isBlack(key) && keyRect(key).contains(p))
            found = key;
    // White keys are searched only when no black key was hit, because the black rects overlap the
    // white ones.
    for (int key = 0; key < m_count && found < 0; ++key)
        if (!isBlack(key) && keyRect(key).contains(p))
            found = key;
    if (found >= 0 && depth) {
        const QRectF r = keyRect(found);
        *depth = r.height() > 0 ? (p.y() - r.top()) / r.height() : 1;
    }
    return found;
}

QPoint PianoKeys::keyCentre(int key) const {
    const QRectF r = keyRect(key);
    // 80% down the key lies inside a black key's short rect. On a white key it lies below every
    // black rect (0.8 > 0.62), so keyAt at this point returns the same key.
    return QPointF(r.center().x(), r.top() + r.height() * 0.8).toPoint();
}

// The set makes it harmless to press a key twice or to release one that is not held. Each change
// repaints the whole widget.
void PianoKeys::setPressed(int key, bool on) {
    if (on)
        m_pressed.insert(key);
    else
        m_pressed.erase(key);
    update();
}

void PianoKeys::clearPressed() {
    m_pressed.clear();
    update();
}

void PianoKeys::setLit(int key, bool on) {
    if (on)
        m_lit.insert(key);
    else
        m_lit.erase(key);
    update();
}

// Keys from firstUnplayable upwards are drawn greyed. playable() also rejects negative keys.
void PianoKeys::setPlayable(int firstUnplayable) {
    m_firstUnplayable = firstUnplayable;
    update();
}

QSize PianoKeys::sizeHint() const {
    // 14 pixels per white key: with 128 keys that gives 75 * 14 = 1050 wide.
    return {whiteCount() * 14, 64};
}

void PianoKeys::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The fill colour is chosen in this order: pressed, then lit, then unplayable, then the plain
    // key colour.
    const auto fill = [this](int key) {
        if (m_pressed.count(key))
            return QColor(255, 170, 60);
        if (m_lit.count(key))
            return QColor(110, 180, 255);
        if (key >= m_firstUnplayable)
            return isBlack(key) ? QColor(90, 90, 90) : QColor(200, 200, 200);
        return isBlack(key) ? QColor(Qt::black) : QColor(Qt::white);
    };
    // White keys are drawn in pass 0 and black keys in pass 1, so the black keys are painted over
    // the whites they overlap.
    for (int pass = 0; pass < 2; ++pass)
        for (int key = 0; key < m_count; ++key) {
            if (isBlack(key) != (pass == 1))
                continue;
            // The rect is shrunk by one pixel so that its outline stays inside the widget and does
            // not cover the next key.
            const QRectF r = keyRect(key).adjusted(0, 0, -1, -1);
            p.setPen(m_pressed.count(key) ? QPen(Qt::red, 2) : QPen(Qt::black));
            p.setBrush(fill(key));
            p.drawRect(r);
        }
}

void PianoKeys::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    double depth = 1;
    const int key = keyAt(event->position(), &depth);
    // Dragging starts even when the press misses every key, so moving onto a key with the button
    // still held strikes it.
    m_dragging = true;
    m_current = key;
    if (key >= 0)
        emit struck(key, depth);
}

void PianoKeys::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        // A move with no button held ends a drag, or ends keys still shown pressed, whose button
        // release never arrived here.
        if (m_dragging || !m_pressed.empty()) {
            m_dragging = false;
            m_current = -1;
            emit released();
        }
        return;
    }
    double depth = 1;
    const int key = keyAt(event->position(), &depth);
    // Moving within the same key strikes nothing, so a key sounds once per entry.
    if (key == m_current)
        return;
    m_current = key;
    if (key < 0) {
        // Dragged off the keys: the glissando ends here.
        m_dragging = false;
        emit released();
        return;
    }
    if (m_dragging)
        emit struck(key, depth);
}

void PianoKeys::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Every left-button release emits released, even when no key was struck.
    m_dragging = false;
    m_current = -1;
    emit released();
}

void PianoKeys::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Leaving the widget ends a drag that is in progress. Leaving without a drag emits nothing.
    if (m_dragging) {
        m_dragging = false;
        m_current = -1;
        emit released();
    }
}

} // namespace quillon
