// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Record types of the enhanced form that the player and the converter use.
namespace pictures::metafile::emr {

// Gives names to the type numbers that open each record in an enhanced metafile. The values are
// fixed by the file format and must not be renumbered. The 32-bit underlying type matches the
// field that EmfPlayer::run() reads, so its handlers can switch on it directly.
enum : std::uint32_t {
    Header = 1, PolyBezier = 2, Polygon = 3, Polyline = 4, PolyBezierTo = 5, PolylineTo = 6,
    PolyPolyline = 7, PolyPolygon = 8, SetWindowExtEx = 9, SetWindowOrgEx = 10,
    // Eof ends playback in run() before a handler sees it.
    SetViewportExtEx = 11, SetViewportOrgEx = 12, Eof = 14, SetPixelV = 15, SetMapMode = 17,
    SetBkMode = 18, SetPolyFillMode = 19, SetRop2 = 20, SetStretchBltMode = 21, SetTextAlign = 22, SetTextColor = 24,
    SetBkColor = 25, MoveToEx = 27, ExcludeClipRect = 29, IntersectClipRect = 30,
    ScaleViewportExtEx = 31, ScaleWindowExtEx = 32, SaveDc = 33, RestoreDc = 34,
    SetWorldTransform = 35, ModifyWorldTransform = 36, SelectObject = 37, CreatePen = 38,
    CreateBrushIndirect = 39, DeleteObject = 40, Ellipse = 42, Rectangle = 43, RoundRect = 44,
    Arc = 45, Chord = 46, Pie = 47, ExtFloodFill = 53, LineTo = 54, ArcTo = 55, BeginPath = 59, EndPath = 60,
    CloseFigure = 61, FillPath = 62, StrokeAndFillPath = 63, StrokePath = 64, SelectClipPath = 67,
    AbortPath = 68, FillRgn = 71, FrameRgn = 72, PaintRgn = 74, ExtSelectClipRgn = 75, BitBlt = 76, StretchBlt = 77, MaskBlt = 78, PlgBlt = 79, SetDiBitsToDevice = 80,
    StretchDiBits = 81, ExtCreateFontIndirectW = 82, ExtTextOutA = 83, ExtTextOutW = 84,
    // These seven follow the order of types 2 to 8, each 83 higher (Polygon is 3, Polygon16 is
    // 86), and store their points as 16-bit coordinates.
    PolyBezier16 = 85, Polygon16 = 86, Polyline16 = 87, PolyBezierTo16 = 88, PolylineTo16 = 89,
    PolyPolyline16 = 90, PolyPolygon16 = 91, CreateMonoBrush = 93, CreateDibPatternBrushPt = 94,
    ExtCreatePen = 95, PolyTextOutA = 96, PolyTextOutW = 97, SmallTextOut = 108, AlphaBlend = 114, GradientFill = 118
};

}  // namespace pictures::metafile::emr
