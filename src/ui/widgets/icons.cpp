// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quillon {

namespace {

// All the coordinates below assume a square pixmap of this many pixels.
constexpr int kSize = 64;
const QColor kInk(0x26, 0x3b, 0x52);
const QColor kAccent(0xe0, 0x8a, 0x2c);
const QColor kPaper(0xf4, 0xf1, 0xea);

// Rows at y 18, 27, 36 and 45: an accent dot at x 18, then an ink line from x 26 to 46, the pen
// switched for each.
void programs(QPainter& p) {
    p.setBrush(kPaper);
    p.drawRoundedRect(10, 8, 44, 48, 6, 6);
    for (int y = 18; y <= 46; y += 9) {
        p.setPen(QPen(kAccent, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawPoint(18, y);
        p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(26, y, 46, y);
    }
}

// Drawn back to front, i from 2 down to 0, so the accent card at (8, 30) covers the two set behind
// it.
void combis(QPainter& p) {
    for (int i = 2; i >= 0; --i) {
        p.setBrush(i == 0 ? kAccent : kPaper);
        p.drawRoundedRect(8 + 6 * i, 30 - 10 * i, 40, 24, 5, 5);
    }
}

void drumkit(QPainter& p) {
    p.setBrush(kPaper);
    p.drawEllipse(10, 26, 44, 16);
    p.drawRect(10, 34, 44, 16);
    p.drawEllipse(10, 42, 44, 16);
    p.setBrush(kAccent);
    // Drawn again in accent after the rect, so this ellipse lies over the rect's top edge.
    p.drawEllipse(10, 26, 44, 16);
    p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(16, 8, 30, 30);
    p.drawLine(48, 8, 36, 30);
}

void globals(QPainter& p) {
    p.setBrush(kPaper);
    // Lines at x 16, 32 and 48; each 12-wide accent rect below is centred on one of them (10 + 6,
    // 26 + 6, 42 + 6).
    for (int x : {16, 32, 48}) {
        p.drawLine(x, 10, x, 54);
    }
    p.setBrush(kAccent);
    p.drawRoundedRect(10, 16, 12, 8, 3, 3);
    p.drawRoundedRect(26, 38, 12, 8, 3, 3);
    p.drawRoundedRect(42, 24, 12, 8, 3, 3);
}

void midi(QPainter& p) {
    p.setBrush(kPaper);
    p.drawEllipse(8, 8, 48, 48);
    p.setBrush(kInk);
    // Pins symmetric about x 32, the same axis as the accent rect from 28 to 36.
    const QPoint pins[] = {{18, 34}, {22, 22}, {32, 18}, {42, 22}, {46, 34}};
    for (const QPoint& pin : pins)
        p.drawEllipse(pin, 3, 3);
    p.setBrush(kAccent);
    p.drawRect(28, 48, 8, 6);
}

void folder(QPainter& p) {
    p.setBrush(kAccent);
    QPainterPath path;
    // A tab from x 8 to 26 slopes down to the body's top edge at y 24.
    path.moveTo(8, 18);
    path.lineTo(26, 18);
    path.lineTo(30, 24);
    path.lineTo(56, 24);
    path.lineTo(56, 52);
    path.lineTo(8, 52);
    path.closeSubpath();
    p.drawPath(path);
}

void disk(QPainter& p) {
    p.setBrush(kInk);
    p.drawRoundedRect(10, 10, 44, 44, 4, 4);
    p.setBrush(kPaper);
    p.drawRect(18, 10, 26, 16);
    p.setBrush(kAccent);
    p.drawRect(18, 36, 28, 18);
}

void arrow(QPainter& p, bool in) {
    p.setBrush(kPaper);
    p.drawRoundedRect(8, 14, 30, 36, 4, 4);
    p.setPen(QPen(kAccent, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The card spans x 8 to 38: in puts the head at x 26 on it, pointing left; out puts it at x
    // 56, pointing right.
    if (in) {
        p.drawLine(58, 32, 26, 32);
        p.drawLine(36, 22, 26, 32);
        p.drawLine(36, 42, 26, 32);
    } else {
        p.drawLine(24, 32, 56, 32);
        p.drawLine(46, 22, 56, 32);
        p.drawLine(46, 42, 56, 32);
    }
}

void effect(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kAccent, 5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath wave;
    wave.moveTo(6, 32);
    // Each arc spans 13 pixels along y 32, its control points raised to y 12.
    for (int x = 6; x <= 58; x += 13)
        wave.cubicTo(x + 3, 12, x + 10, 12, x + 13, 32);
    p.drawPath(wave);
    p.setPen(QPen(kInk, 3));
    p.drawLine(6, 48, 58, 48);
}

void joystick(QPainter& p) {
    p.setBrush(kPaper);
    p.drawRoundedRect(12, 44, 40, 12, 4, 4);
    p.setPen(QPen(kInk, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(32, 44, 40, 20);
    // The ball keeps this 3-pixel ink outline around its accent fill.
    p.setPen(QPen(kInk, 3));
    p.setBrush(kAccent);
    p.drawEllipse(QPoint(40, 16), 8, 8);
}

void piano(QPainter& p) {
    p.setBrush(kPaper);
    p.drawRect(6, 14, 52, 38);
    // Dividers at x 19, 32 and 45 split the 52-pixel rect into four 13-pixel keys; each 7-wide ink
    // key at 15, 28 and 41 straddles one divider.
    for (int x = 6 + 13; x < 58; x += 13)
        p.drawLine(x, 14, x, 52);
    p.setBrush(kInk);
    for (int x : {15, 28, 41})
        p.drawRect(x, 14, 7, 22);
}

// Three books on a shelf.
void library(QPainter& p) {
    p.setBrush(kPaper);
    p.drawRect(8, 12, 12, 42);
    p.drawRect(22, 12, 12, 42);
    p.setBrush(kAccent);
    // save and restore confine the tilt to the third rect, so the line under all three stays
    // level.
    p.save();
    p.translate(40, 14);
    p.rotate(-12);
    p.drawRect(0, 0, 12, 42);
    p.restore();
    p.drawLine(4, 56, 60, 56);
}

void app(QPainter& p) {
    p.setBrush(kInk);
    p.drawRoundedRect(4, 4, 56, 56, 12, 12);
    // Drawn over the filled square with no brush, so the circle shows as a ring.
    p.setPen(QPen(kAccent, 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(16, 14, 30, 30);
    p.drawLine(36, 36, 48, 50);
}

} // namespace

QIcon quillonIcon(const QString& name) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen every drawing function starts with; several replace it with their own.
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Each name picks one drawing; any other name, an empty one included, draws the app icon.
    if (name == QLatin1String("programs"))
        programs(p);
    else if (name == QLatin1String("combis"))
        combis(p);
    else if (name == QLatin1String("drumkit"))
        drumkit(p);
    else if (name == QLatin1String("globals"))
        globals(p);
    else if (name == QLatin1String("midiset"))
        midi(p);
    else if (name == QLatin1String("openF"))
        folder(p);
    else if (name == QLatin1String("saveF"))
        disk(p);
    else if (name == QLatin1String("dumpin"))
        arrow(p, true);
    else if (name == QLatin1String("dumpout"))
        arrow(p, false);
    else if (name == QLatin1String("effect"))
        effect(p);
    else if (name == QLatin1String("joystick"))
        joystick(p);
    else if (name == QLatin1String("piano"))
        piano(p);
    else if (name == QLatin1String("library"))
        library(p);
    else
        app(p);
    return QIcon(pixmap);
}

} // namespace quillon
