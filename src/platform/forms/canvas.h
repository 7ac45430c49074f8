// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "raster/surface.h"

namespace forms {

class PictureControl;

using Colour = raster::Colour;
using Point = raster::Point;
using PenMode = raster::PenMode;

// The drawing canvas of a picture control's bitmap. Each call reaches the
// bitmap through the control (creating it, or failing, as the control says)
// and has the control repaint exactly the pixels the operation changed.
class Canvas {
public:
    explicit Canvas(PictureControl& control) : control_(control) {}

    Colour penColour();
    void setPenColour(Colour colour);
    int penWidth();
    void setPenWidth(int width);
    PenMode penMode();
    void setPenMode(PenMode mode);
    Colour brushColour();
    void setBrushColour(Colour colour);
    Point penPos();
    void moveTo(int x, int y);

    void lineTo(int x, int y);
    void polyline(const std::vector<Point>& points);
    void polygon(const std::vector<Point>& points);
    void polyBezier(const std::vector<Point>& points);
    void rectangle(int x1, int y1, int x2, int y2);
    void roundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight);
    void ellipse(int x1, int y1, int x2, int y2);
    void floodFillBorder(int x, int y, Colour border);
    Colour pixel(int x, int y);
    void setPixel(int x, int y, Colour colour);

private:
    raster::Surface& surface();
    void changed(const raster::Rect& rect);

    PictureControl& control_;
};

}  // namespace forms
