// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/panel.h"

#include <QPainter>

namespace forms {

// Paints the background through Qt's auto-fill, then light lines at top and left and dark ones
// opposite.
Panel::Panel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoMousePropagation);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn after the light lines, so the shared corners, top right and bottom left, end up dark.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace forms
