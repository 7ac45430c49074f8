// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/line_tool.h"

#include <algorithm>
#include <memory>

#include "app/unit1.h"
#include "forms/canvas.h"
#include "forms/picture_control.h"

namespace tools {

// The press neither draws nor moves the canvas pen: the chain goes on from
// the last segment drawn on this picture.
void lineDown(CanvasControls& controls, int x, int y) {
    Unit1::penDown = true;
    forms::PictureControl& overlay = controls.overlay;
    overlay.move(controls.image.x() + x, controls.image.y() + y);
    // The overlay's picture is made once, at its size then, and never resized:
    // a larger box shows the canvas through beyond it.
    if (overlay.picture().isEmpty())
        overlay.setPicture(pictures::Picture::fromBitmap(
            std::make_unique<raster::Surface>(overlay.width(), overlay.height())));
}

void lineMove(CanvasControls& controls, int x, int y) {
    controls.image.canvas().lineTo(x, y);
    forms::PictureControl& overlay = controls.overlay;
    const int width = controls.image.x() + x - overlay.x();
    const int height = controls.image.y() + y - overlay.y();
    // A box dragged up or to the left has no area: it shows nothing and takes
    // no pointer events. Its diagonal still goes towards the pointer.
    overlay.resize(std::max(width, 0), std::max(height, 0));
    forms::Canvas& box = overlay.canvas();
    box.moveTo(0, 0);
    box.lineTo(width, height);
}

}  // namespace tools
