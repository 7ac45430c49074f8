// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/canvas.h"

#include "forms/picture_control.h"

namespace forms {

// Forwards each call to the surface its control supplies and, for calls that draw, hands the
// rectangle the surface reports back to the control for repainting. Pen, brush and position live
// in the surface, so the canvas has no state of its own to keep in step. The surface is fetched
// anew on every call rather than kept.
raster::Surface& Canvas::surface() {
    return control_.drawingSurface();
}

void Canvas::changed(const raster::Rect& rect) {
    control_.repaint(rect);
}

Colour Canvas::penColour() { return surface().penColour(); }
void Canvas::setPenColour(Colour colour) { surface().setPenColour(colour); }
int Canvas::penWidth() { return surface().penWidth(); }
void Canvas::setPenWidth(int width) { surface().setPenWidth(width); }
PenMode Canvas::penMode() { return surface().penMode(); }
void Canvas::setPenMode(PenMode mode) { surface().setPenMode(mode); }
Colour Canvas::brushColour() { return surface().brushColour(); }
void Canvas::setBrushColour(Colour colour) { surface().setBrushColour(colour); }
Point Canvas::penPos() { return surface().currentPosition(); }
void Canvas::moveTo(int x, int y) { surface().moveTo({x, y}); }

// The surface draws before changed() runs, since its result is the argument, so the repaint finds
// the new pixels in place.
void Canvas::lineTo(int x, int y) { changed(surface().lineTo({x, y})); }

void Canvas::polyline(const std::vector<Point>& points) {
    // An empty vector passes a count of 0, and its data() may then be null.
    changed(surface().polyline(points.data(), points.size()));
}

void Canvas::polygon(const std::vector<Point>& points) {
    changed(surface().polygon(points.data(), points.size()));
}

void Canvas::polyBezier(const std::vector<Point>& points) {
    changed(surface().polyBezier(points.data(), points.size()));
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) { changed(surface().rectangle(x1, y1, x2, y2)); }

void Canvas::roundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight) {
    changed(surface().roundRect(x1, y1, x2, y2, ellipseWidth, ellipseHeight));
}

void Canvas::ellipse(int x1, int y1, int x2, int y2) { changed(surface().ellipse(x1, y1, x2, y2)); }

void Canvas::floodFillBorder(int x, int y, Colour border) { changed(surface().floodFillBorder({x, y}, border)); }

// Even this read goes through the control, so it can create the bitmap or fail as drawing does.
Colour Canvas::pixel(int x, int y) { return surface().pixel({x, y}); }

void Canvas::setPixel(int x, int y, Colour colour) { changed(surface().setPixel({x, y}, colour)); }

}  // namespace forms
