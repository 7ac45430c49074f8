// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/screen_placement.h"

#include <algorithm>

namespace forms {

namespace {

// Each axis is placed separately. In an area from 0 to 1000, a length of 300 starting at 900 moves
// to 700. Oversized lengths return early, keeping clamp's bounds ordered.
int placeAlong(int start, int length, int areaStart, int areaLength) {
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

}  // namespace

QPoint placeWithin(const QRect& window, const QRect& area) {
    return {placeAlong(window.x(), window.width(), area.x(), area.width()),
            placeAlong(window.y(), window.height(), area.y(), area.height())};
}

}  // namespace forms
