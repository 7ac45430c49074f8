// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "span_painter.h"
#include "surface.h"

// The pieces a wide pen's stroke is made of, so that a polyline can paint
// each joint once.
namespace raster::detail {

// The round end of a pen `width` pixels wide centred on `centre`.
void fillPenDisc(SpanPainter& painter, Point centre, int width);

// The part of a wide line between its round ends.
void fillLineBody(SpanPainter& painter, Point a, Point b, int width);

}  // namespace raster::detail
