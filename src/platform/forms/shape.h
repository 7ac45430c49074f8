// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "forms/canvas.h"
#include "forms/events.h"

namespace forms {

// A rectangle with a one-pixel black outline filled with its brush colour.
// The colour is kept as given, the invalid colour 0xFFFFFFFF included, and
// shown by its three colour bytes.
class Shape : public QWidget {
public:
    explicit Shape(QWidget* parent);

    Colour brushColour() const { return brush_; }
    void setBrushColour(Colour colour);

    MouseEvent OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Colour brush_ = 0x00FFFFFF;
};

// A 0x00BBGGRR colour for Qt.
QColor toQColor(Colour colour);
Colour fromQColor(const QColor& colour);

}  // namespace forms
