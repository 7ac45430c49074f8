// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "raster/surface.h"

namespace drawscript {

struct RunResult {
    std::unique_ptr<raster::Surface> surface;  // null on error
    std::string error;                         // "line N: what is wrong"
};

// Runs a drawing script (one command a line, see the README) on a new surface.
RunResult runScript(const std::string& text);

// A 24-bit bottom-up BMP file of the surface's pixels.
std::string encodeBmp24(const raster::Surface& surface);

}  // namespace drawscript
