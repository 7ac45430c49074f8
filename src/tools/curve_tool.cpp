// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/curve_tool.h"

#include <vector>

#include "app/unit1.h"
#include "forms/canvas.h"

namespace tools {

namespace {

using Unit1::bezierPoints;
using Unit1::dragMoved;
using Unit1::lastPoint;
using Unit1::pressCount;
using Unit1::releaseCount;

constexpr raster::Colour kErase = 0xFFFFFF;
constexpr raster::Colour kPreview = 0xFF0000;
constexpr raster::Colour kMark = 0x0000FF;

// The four points of bezierPoints, each drawn element written before it.
enum : int { kStart = 0, kLeaving = 1, kArriving = 2, kEnd = 3 };

void drawCurve(forms::Canvas& canvas) {
    canvas.polyBezier(std::vector<raster::Point>(bezierPoints.begin(), bezierPoints.end()));
}

// The previews are pixels of the picture and nothing else: the last one is
// taken off by drawing the same curve again in white.
void erase(forms::Canvas& canvas) {
    canvas.setPenColour(kErase);
    drawCurve(canvas);
}

void preview(forms::Canvas& canvas) {
    canvas.setPenColour(kPreview);
    drawCurve(canvas);
}

// Moves point `which` from the last preview to the pointer.
void dragPoint(forms::Canvas& canvas, int which, raster::Point pointer) {
    bezierPoints[which] = lastPoint;
    erase(canvas);
    bezierPoints[which] = pointer;
    preview(canvas);
    lastPoint = pointer;
}

}  // namespace

void curveDown(int x, int y) {
    Unit1::penDown = true;
    ++pressCount;
    // Only the first press places anything; later presses just open a drag.
    if (pressCount == 1)
        bezierPoints[kStart] = bezierPoints[kLeaving] = {x, y};
}

void curveMove(forms::Canvas& canvas, int x, int y) {
    const raster::Point pointer{x, y};
    if (pressCount == 0)
        return;
    switch (releaseCount) {
    case 0:
        // The first drag previews a straight segment; its very first drawing
        // keeps the colour of the press and has nothing to erase.
        if (dragMoved == 0) {
            bezierPoints[kArriving] = bezierPoints[kEnd] = pointer;
            drawCurve(canvas);
            lastPoint = pointer;
            dragMoved = 1;
        } else if (dragMoved == 1) {
            bezierPoints[kArriving] = bezierPoints[kEnd] = lastPoint;
            erase(canvas);
            bezierPoints[kArriving] = bezierPoints[kEnd] = pointer;
            preview(canvas);
            lastPoint = pointer;
        }
        break;
    case 1:
        if (pressCount == 2)
            dragPoint(canvas, kArriving, pointer);
        break;
    case 2:
        // The first move of the third drag settles the arriving control point
        // at the last release before erasing.
        if (dragMoved == 0) {
            bezierPoints[kArriving] = lastPoint;
            erase(canvas);
            bezierPoints[kLeaving] = pointer;
            preview(canvas);
            lastPoint = pointer;
            dragMoved = 1;
        } else if (pressCount == 3 && dragMoved == 1) {
            dragPoint(canvas, kLeaving, pointer);
        }
        break;
    default: break;
    }
}

// No release draws the curve: the picture keeps the last preview.
void curveUp(forms::Canvas& canvas, int x, int y) {
    ++releaseCount;
    switch (releaseCount) {
    case 1:
        bezierPoints[kEnd] = {x, y};
        dragMoved = 0;
        lastPoint = {x, y};
        break;
    case 2:
        bezierPoints[kArriving] = {x, y};
        dragMoved = 0;
        canvas.setPixel(x, y, kMark);
        lastPoint = {x, y};
        break;
    case 3:
        bezierPoints[kLeaving] = {x, y};
        dragMoved = 0;
        canvas.setPixel(x, y, kMark);
        break;
    default: break;
    }
}

}  // namespace tools
