// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/box_shapes.h"

#include "app/unit1.h"
#include "forms/canvas.h"

namespace tools {

namespace {

// Each corner of a rounded rectangle is a quarter of an ellipse this size.
constexpr int kCornerSize = 30;

}  // namespace

void boxShapeDown(int x, int y) {
    Unit1::penDown = true;
    Unit1::lastPoint = {x, y};
}

// The two points go to the canvas in the order they came, unsorted: a drag
// in any direction spans the same figure.
void boxShapeUp(forms::Canvas& canvas, ToolKind tool, int x, int y) {
    const raster::Point anchor = Unit1::lastPoint;
    switch (tool) {
    case tkRectangle: canvas.rectangle(anchor.x, anchor.y, x, y); break;
    case tkRoundRect: canvas.roundRect(anchor.x, anchor.y, x, y, kCornerSize, kCornerSize); break;
    case tkEllipse: canvas.ellipse(anchor.x, anchor.y, x, y); break;
    default: break;
    }
}

}  // namespace tools
