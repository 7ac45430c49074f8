// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "metafile_canvas.h"
#include "metafile_geometry.h"
#include "pictures/picture.h"

// What the record players draw on: the raster canvas when a metafile is
// shown, or the old-form writer when an enhanced file is converted. The
// players resolve every coordinate to device pixels before they get here.
namespace pictures::metafile {

// 0x00BBGGRR, as the records and the drawing surface hold colours.
using raster::Colour;

struct Pen {
    bool null = false;
    double width = 0;  // logical units; 0 is the thinnest line
    Colour colour = 0;
};

struct Brush {
    bool null = false;
    Colour colour = 0xFFFFFF;
};

struct Font {
    double height = 0;  // logical units; negative is the em height, positive the cell
    double width = 0;
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    std::u16string face;
};

// A run of text with everything resolved to device pixels.
struct TextRun {
    std::u16string text;
    PointF origin;          // the reference point
    double emPixels = 0;    // em height
    double cellPixels = 0;  // cell height when the font gave one, else 0
    double angle = 0;       // degrees, counter-clockwise on the screen
    int align = 0;          // the text-align flags of the records
    std::vector<double> advances;  // per UTF-16 unit, device pixels; may be empty
    Font font;              // face, weight and style
    Colour colour = 0;
    // Logical font height and the logical reference point, for writers that
    // keep their own mapping.
    double logicalHeight = 0;
};

struct Placement {
    // Where a bitmap's pixel rectangle goes: maps source pixel coordinates
    // (0..width, 0..height) to device coordinates.
    Affine toDevice;
};

enum class BoxFigure { Rectangle, Ellipse, RoundRect };
// A border fill stops at pixels of its colour; a surface fill spreads over them.
enum class FloodKind { Border, Surface };

class DrawTarget {
public:
    virtual ~DrawTarget() = default;
    virtual void fill(const Shape& shape, FillRule rule, const Brush& brush) = 0;
    // `width` is in device pixels.
    virtual void stroke(const Shape& shape, double width, const Pen& pen) = 0;
    // A figure in an upright box, filled with the brush and outlined with the
    // pen of `penWidth` device pixels; `corner` is a rounded rectangle's
    // corner ellipse in device pixels. By default its outline goes to fill
    // and stroke.
    virtual void boxFigure(BoxFigure kind, const DeviceBox& box, PointF corner, const Pen& pen, double penWidth,
                           const Brush& brush);
    // Cubic segments: a start point, then three points a segment. By default
    // flattened and stroked.
    virtual void polyBezier(const std::vector<PointF>& controls, double width, const Pen& pen);
    // One pixel of `colour`, whatever the raster operation.
    virtual void setPixel(PointF at, Colour colour);
    virtual void text(const TextRun& run) = 0;
    virtual void image(const ArgbImage& image, const Placement& placement) = 0;
    virtual void floodFill(PointF at, Colour colour, FloodKind kind, const Brush& brush) = 0;
    virtual void setRasterOp(RasterOp op) = 0;
    virtual void combineClip(const Shape& shape, FillRule rule, ClipCombine how) = 0;
    virtual void save() = 0;
    // Restores the clip saved `levels` saves ago.
    virtual void restore(int levels) = 0;
    // False once playback should stop; see Canvas::hasBudget.
    virtual bool hasBudget() const = 0;
};

// Draws text glyphs with Qt; does nothing when no Qt GUI application exists
// to provide fonts.
void drawTextRun(Canvas& canvas, const TextRun& run);

}  // namespace pictures::metafile
