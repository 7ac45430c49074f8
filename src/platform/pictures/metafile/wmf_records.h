// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Function numbers of the old form's records that the reader, the player
// and the writer use; and the values of the objects and modes records name,
// which both forms share.
namespace pictures::metafile {

namespace wmr {
enum : std::uint16_t {
    Eof = 0x0000, SaveDc = 0x001E, SetBkMode = 0x0102, SetMapMode = 0x0103, SetRop2 = 0x0104,
    SetPolyFillMode = 0x0106, SetStretchBltMode = 0x0107, RestoreDc = 0x0127, SelectObject = 0x012D,
    SetTextAlign = 0x012E, DibCreatePatternBrush = 0x0142, DeleteObject = 0x01F0, CreatePatternBrush = 0x01F9,
    SetBkColor = 0x0201, SetTextColor = 0x0209, SetWindowOrg = 0x020B, SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D, SetViewportExt = 0x020E, OffsetWindowOrg = 0x020F, LineTo = 0x0213, MoveTo = 0x0214,
    CreatePalette = 0x00F7, CreatePenIndirect = 0x02FA, CreateFontIndirect = 0x02FB, CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324, Polyline = 0x0325, ScaleWindowExt = 0x0410, ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416, Ellipse = 0x0418, FloodFill = 0x0419, Rectangle = 0x041B, SetPixel = 0x041F,
    TextOut = 0x0521, PolyPolygon = 0x0538, ExtFloodFill = 0x0548, RoundRect = 0x061C, PatBlt = 0x061D,
    CreateRegion = 0x06FF, Arc = 0x0817, Pie = 0x081A, Chord = 0x0830, DibBitBlt = 0x0940, ExtTextOut = 0x0A32,
    DibStretchBlt = 0x0B41, SetDibToDev = 0x0D33, StretchDib = 0x0F43, BitBlt = 0x0922, StretchBlt = 0x0B23
};
}  // namespace wmr

// The stock objects a record may select, by their numbers in the files.
enum class StockObject : std::uint32_t {
    WhiteBrush = 0, LightGreyBrush, GreyBrush, DarkGreyBrush, BlackBrush, NullBrush,
    WhitePen, BlackPen, NullPen,
    OemFixedFont = 10, AnsiFixedFont, AnsiVariableFont, SystemFont, DeviceDefaultFont, DefaultPalette,
    SystemFixedFont, DefaultGuiFont, DcBrush, DcPen
};

// A pen's style word: the line style in the low bits, and for extended
// pens the end cap, join and type.
namespace penstyle {
enum : std::uint32_t {
    Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5, InsideFrame = 6, UserStyle = 7,
    Alternate = 8, StyleMask = 0x0000000F,
    EndCapRound = 0x00000000, EndCapSquare = 0x00000100, EndCapFlat = 0x00000200, EndCapMask = 0x00000F00,
    JoinRound = 0x00000000, JoinBevel = 0x00001000, JoinMiter = 0x00002000, JoinMask = 0x0000F000,
    Cosmetic = 0x00000000, Geometric = 0x00010000, TypeMask = 0x000F0000
};
}  // namespace penstyle

// A brush's style.
namespace brushstyle {
enum : std::uint32_t { Solid = 0, Null = 1, Hatched = 2, Pattern = 3, DibPattern = 5, DibPatternPt = 6 };
}  // namespace brushstyle

// Whether text and hatches fill their gaps with the background colour.
namespace bkmode {
enum : std::uint32_t { Transparent = 1, Opaque = 2 };
}  // namespace bkmode

// Polygon fill modes.
namespace fillmode {
enum : std::uint32_t { Alternate = 1, Winding = 2 };
}  // namespace fillmode

// How a region or path combines with the clip.
namespace regionmode {
enum : std::uint32_t { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };
}  // namespace regionmode

// Flood fills: stop at the colour, or spread over it.
namespace floodfill {
enum : std::uint32_t { Border = 0, Surface = 1 };
}  // namespace floodfill

}  // namespace pictures::metafile
