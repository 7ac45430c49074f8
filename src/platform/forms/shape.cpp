// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/shape.h"

#include <QMouseEvent>
#include <QPainter>

#include "forms/pointer_state.h"

namespace forms {

// Colours hold red in the lowest byte, so 0x00FF8000 is red 0, green 128, blue 255. The top byte
// is dropped: 0xFFFFFFFF shows as white and would come back as 0x00FFFFFF.
QColor toQColor(Colour colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

Colour fromQColor(const QColor& colour) {
    return static_cast<Colour>(colour.red()) | static_cast<Colour>(colour.green()) << 8 |
           static_cast<Colour>(colour.blue()) << 16;
}

Shape::Shape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoMousePropagation);
}

void Shape::setBrushColour(Colour colour) {
    brush_ = colour;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(toQColor(brush_));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so both are
    // reduced to keep it inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Shape::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (auto button = mouseButton(event->button()))
        OnMouseDown.fire(this, *button, shiftState(event), p.x(), p.y());
}

}  // namespace forms
