// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QMouseEvent>

namespace quillon {

// A framed label that reports clicks (value panels that reset or step their value, name labels that open
// a list, ...).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text = {}, QWidget* parent = nullptr) : QLabel(text, parent) {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setAlignment(Qt::AlignCenter);
        setMinimumWidth(36);
    }

signals:
    void clicked();
    void rightClicked(const QPoint& globalPosition);
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton)
            emit rightClicked(event->globalPosition().toPoint());
        else
            emit clicked();
    }
    void mouseDoubleClickEvent(QMouseEvent*) override { emit doubleClicked(); }
};

} // namespace quillon
