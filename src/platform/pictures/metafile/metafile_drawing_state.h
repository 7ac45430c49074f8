// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "metafile_geometry.h"
#include "raster/clip.h"
#include "raster/stroke_geometry.h"
#include "raster/surface.h"

// The drawing state a figure is drawn with, as the players hand it on: pens,
// brushes, fonts, runs of text and where a bitmap goes. Both the raster
// canvas and the old-form writer take these.
namespace pictures::metafile {

using raster::ClipCombine;
// 0x00BBGGRR, as the records and the drawing surface hold colours.
using raster::Colour;
using raster::RasterOp;

// What an extended pen adds to a plain one: its line style, and for a
// geometric pen its ends and joins.
struct PenStyle {
    std::uint32_t dash = 0;  // the style word's line style: solid, dash, dot, ..., user style, alternate
    bool geometric = false;
    raster::LineCap cap = raster::LineCap::Round;
    raster::LineJoin join = raster::LineJoin::Round;
    // A user style's lengths, dash first: logical units for a geometric pen,
    // pixels for a cosmetic one; device pixels once handed to a target.
    std::vector<double> user;
};

struct Pen {
    Pen() = default;
    Pen(bool isNull, double w, Colour c, int dashStyle = 0) : null(isNull), width(w), colour(c), dash(dashStyle) {}

    bool null = false;
    double width = 0;  // logical units; 0 is the thinnest line
    Colour colour = 0;
    // The style's dashes (1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot) for
    // one-pixel lines, 0 for solid; their gaps take `gap` in the opaque
    // background mode, which the player sets when the pen draws.
    int dash = 0;
    Colour gap = 0xFFFFFF;
    bool opaqueGaps = false;
    // A wide pen that keeps a box figure's outline inside its box.
    bool insideFrame = false;
    // None for the solid pen with round ends and joins that every other
    // pen record makes.
    std::shared_ptr<const PenStyle> style;
};

// A brush's pattern, `width` x `height` cells repeated from the picture's
// origin. A cell is a colour, or stands for one the brush takes when it
// draws: a hatch's lines and a one-bit pattern's zeros are the foreground,
// their gaps and ones the background.
struct BrushPattern {
    static constexpr std::uint32_t kForeground = 0x01000000u, kBackground = 0x02000000u;
    int width = 0, height = 0;
    std::vector<std::uint32_t> cells;
    // A hatch draws in the brush's own colour and leaves its gaps alone in
    // the transparent background mode; a one-bit pattern draws in the text
    // and background colours.
    bool hatch = false;
};

struct Brush {
    Brush() = default;
    Brush(bool isNull, Colour c) : null(isNull), colour(c) {}

    bool null = false;
    Colour colour = 0xFFFFFF;
    std::shared_ptr<const BrushPattern> pattern;
    // What a pattern's foreground and background cells are drawn as, and
    // whether background cells are drawn at all; the player sets them from
    // its state when the brush draws.
    Colour foreground = 0, background = 0xFFFFFF;
    bool opaqueBackground = true;
};

struct Font {
    double height = 0;  // logical units; negative is the em height, positive the cell
    double width = 0;
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int orientation = 0;  // of each glyph, the same way
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    // Pitch in the low two bits, family in the high four: picks a face
    // when the named one is unknown.
    int pitchAndFamily = 0;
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
    // Per UTF-16 unit, device pixels down the run's upright frame, when the
    // record gives vertical advances too; else empty.
    std::vector<double> rises;
    // How much more each glyph is turned than the baseline, in degrees the
    // same way as `angle`.
    double glyphTurn = 0;
    double widthPixels = 0;  // average character width asked for; 0 keeps the face's
    // In the opaque background mode the cells behind the glyphs are filled
    // with the background colour first.
    bool opaqueBackground = false;
    Colour background = 0xFFFFFF;
    // The glyphs are kept inside this figure, in device pixels, when it has
    // corners.
    std::vector<PointF> clipBox;
    Font font;              // face, weight and style
    Colour colour = 0;
    // Logical font height and the logical reference point, for writers that
    // keep their own mapping.
    double logicalHeight = 0;
};

// How a bitmap stretched onto fewer device pixels than it has combines the
// pixels that land on one: by AND, by OR, keeping one, or averaging them.
// The numbers are those of the stretch-mode records.
enum class StretchMode { AndScans = 1, OrScans, DeleteScans, Halftone };

// The raster operation that copies the source.
inline constexpr std::uint32_t kSourceCopy = 0x00CC0020;

struct Placement {
    // Where a bitmap goes: maps source pixel coordinates (0..width,
    // 0..height) to device coordinates.
    Affine toDevice;
    // The source pixels drawn, [left, right) x [top, bottom) with the top
    // row first; right < left or bottom < top mirrors them.
    int left = 0, top = 0, right = 0, bottom = 0;
    StretchMode stretch = StretchMode::AndScans;
    // The raster operation combining source, destination and brush.
    std::uint32_t rop = kSourceCopy;
    Colour brush = 0xFFFFFF;
    // A patterned brush, when the brush has a pattern; its gaps are drawn
    // in the background colour whatever the background mode.
    Brush brushPattern;
    // An alpha blend instead of the raster operation: the source, scaled by
    // `constantAlpha` / 255, goes over the destination; with `sourceAlpha`
    // its pixels carry premultiplied colour and their own alpha.
    struct Blend {
        bool active = false;
        unsigned constantAlpha = 255;
        bool sourceAlpha = false;
    } blend;
};

// A gradient's corner: a point and its colour, 16 bits a channel as the
// records hold them.
struct GradientVertex {
    PointF at;
    std::uint16_t red = 0, green = 0, blue = 0;
};

enum class BoxFigure { Rectangle, Ellipse, RoundRect };
// A border fill stops at pixels of its colour; a surface fill spreads over them.
enum class FloodKind { Border, Surface };

}  // namespace pictures::metafile
