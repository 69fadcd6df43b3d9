// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace quillon {

// The main window's backdrop: a soft tiled texture (flat when "3D Graphics" is off), on which the bank
// area sits.
class BackgroundArea : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundArea(QWidget* parent = nullptr);
    void setTextured(bool textured);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_textured = true;
};

} // namespace quillon
