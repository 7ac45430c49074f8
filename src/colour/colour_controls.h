// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace forms {
class ColourDialog;
class PictureControl;
class Shape;
}  // namespace forms

namespace colour {

// The controls of the main window that the colour commands work on.
struct ColourControls {
    forms::PictureControl& image;      // the canvas, picked from and filled
    forms::Shape& leftShape;           // always shows Unit1::leftColor
    forms::Shape& rightShape;          // always shows Unit1::rightColor
    forms::ColourDialog& colourDialog;  // 編輯色彩's dialog, keeps its own colour
};

}  // namespace colour
