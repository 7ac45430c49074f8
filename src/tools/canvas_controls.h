// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colour/colour_controls.h"

namespace forms {
class MenuItem;
class Panel;
class PictureControl;
class StatusBar;
class TrackBar;
}  // namespace forms

namespace tools {

// The controls of the main window that the pointer handlers and the tool
// buttons work on.
struct CanvasControls {
    forms::PictureControl& image;     // the canvas
    forms::PictureControl& overlay;   // the line tool's overlay above it
    forms::MenuItem& copyTo;          // "複製到", enabled by the first press
    forms::StatusBar& statusBar;      // panel 1 shows the pointer position
    forms::Panel& penWidthBox;        // holds the pen-width track bar
    forms::TrackBar& penWidth;
    colour::ColourControls& colours;  // the colour picker sets them
};

}  // namespace tools
