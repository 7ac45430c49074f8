// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "clip_area.h"

namespace raster {

namespace detail {
class Ink;
class FillMarks;
}

// A colour as the program passes it around: 0x00BBGGRR, red in the low byte.
using Colour = std::uint32_t;

// What reading a pixel outside the picture gives.
inline constexpr Colour kInvalidColour = 0xFFFFFFFFu;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(Point a, Point b) { return !(a == b); }
};

// Half-open pixel rectangle [left, right) x [top, bottom).
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool isEmpty() const { return left >= right || top >= bottom; }
    int width() const { return isEmpty() ? 0 : right - left; }
    int height() const { return isEmpty() ? 0 : bottom - top; }
    void unite(const Rect& other);
    friend bool operator==(const Rect& a, const Rect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

enum class PenMode { Copy, NotCopy };

// How a drawn pixel P combines with the pixel D already there, on the colour
// bits; the sixteen bitwise functions of P and D, in the order of their
// conventional numbering from 1.
enum class RasterOp : std::uint8_t {
    Black = 1, NotMergePen, MaskNotPen, NotCopyPen, MaskPenNot, Not, XorPen, NotMaskPen,
    MaskPen, NotXorPen, Nop, MergeNotPen, CopyPen, MergePenNot, MergePen, White
};

// A brush's pattern: stored pixel values (or kNoInk, where the brush leaves
// the picture alone), `width` x `height`, repeated from the picture's origin.
struct BrushTile {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
using SharedBrushTile = std::shared_ptr<const BrushTile>;

// A one-pixel pen's dashes: the lengths, in pixels along each line's major
// axis, of its drawn and skipped pieces, a drawn one first, repeated along a
// polyline; the skipped pixels take `gap`, a stored pixel value, or are
// left alone when it is 0 (kNoInk). No lengths draw solid lines.
struct PenDashes {
    std::vector<int> lengths;
    std::uint32_t gap = 0;
};

// Which pixels drawing may change, as runs on each row. Shared by whoever
// keeps it (saved drawing states) until it is replaced.
using ClipMask = std::shared_ptr<const ClipArea>;

enum class FillRule { Alternate, Winding };

// Whether an outline goes back from its last point to its first.
enum class Closure { Open, Closed };

// Stored pixels have the layout of QImage::Format_RGB32: 0xFFRRGGBB.
inline constexpr std::uint32_t toPixel(Colour c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline constexpr Colour fromPixel(std::uint32_t p) {
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

// A picture's pixels together with the drawing state that belongs to them
// (pen, brush, pen mode, current position), and the drawing operations.
// Every operation clips to the picture and returns the rectangle of pixels it
// may have changed, so a viewer can repaint only that.
class Surface {
public:
    enum class Fill { White, Uninitialised };

    // Throws std::bad_alloc when the size cannot be held. Zero sizes are allowed.
    Surface(int width, int height, Fill fill = Fill::White);
    Surface(Surface&&) noexcept = default;
    Surface& operator=(Surface&&) noexcept = default;
    // The pixels and the canvas state, in new memory; the playback state
    // (clip, raster operation, hollow brush) is not carried over. Spelt out,
    // as copying a picture's pixels is never something to do by accident.
    Surface copy() const;

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* bits() { return pixels_.get(); }
    const std::uint32_t* bits() const { return pixels_.get(); }
    std::uint32_t* row(int y) { return pixels_.get() + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t* row(int y) const { return pixels_.get() + static_cast<std::size_t>(y) * width_; }
    std::size_t bytesPerLine() const { return static_cast<std::size_t>(width_) * 4; }
    Rect bounds() const { return Rect{0, 0, width_, height_}; }

    // Canvas state. A new surface has a black pen of width 1, a white brush,
    // copy mode and position (0, 0).
    Colour penColour() const { return penColour_; }
    void setPenColour(Colour c) { penColour_ = c & 0x00FFFFFFu; }
    int penWidth() const { return penWidth_; }
    void setPenWidth(int w) { penWidth_ = w; }
    PenMode penMode() const { return penMode_; }
    void setPenMode(PenMode m) { penMode_ = m; }
    Colour brushColour() const { return brushColour_; }
    void setBrushColour(Colour c) { brushColour_ = c & 0x00FFFFFFu; }
    Point currentPosition() const { return position_; }
    void moveTo(Point p) { position_ = p; }
    void resetCanvasState();

    // Line from the current position to `to`, which becomes the current position.
    Rect lineTo(Point to);
    Rect polyline(const Point* points, std::size_t count, Closure closure = Closure::Open);
    // Corners are taken as given, unsorted.
    Rect rectangle(int x1, int y1, int x2, int y2);
    Rect roundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight);
    Rect ellipse(int x1, int y1, int x2, int y2);
    // Outlined with the pen, filled with the brush by the alternate rule.
    Rect polygon(const Point* points, std::size_t count);
    // A start point, then three points a cubic segment.
    Rect polyBezier(const Point* points, std::size_t count);
    // Paints with the brush every pixel connected to `start` that is not `border`.
    Rect floodFillBorder(Point start, Colour border);
    // Paints with the brush every pixel connected to `start` that is `colour`.
    Rect floodFillSurface(Point start, Colour colour);

    // Fills with the brush, by `rule`, the area inside the closed contours
    // held one after another in `points`, counts[i] points the i-th; no outline.
    Rect fillArea(const Point* points, const std::size_t* counts, std::size_t contours, FillRule rule);

    // Drawing state beyond the canvas' own, for pictures played from
    // records: every operation above honours it. A hollow brush paints
    // nothing; the raster operation applies to pen and brush alike, after
    // the pen mode.
    bool brushHollow() const { return brushHollow_; }
    void setBrushHollow(bool hollow);
    RasterOp rasterOp() const { return rasterOp_; }
    void setRasterOp(RasterOp op);
    // A brush tile paints every figure's inside by its pattern in place of
    // the brush colour; none (or an empty one) goes back to the colour.
    const SharedBrushTile& brushTile() const { return brushTile_; }
    void setBrushTile(SharedBrushTile tile);
    // The pen draws with the brush tile too, while there is one: for a
    // figure whose edge is part of its inside.
    void setPenTiled(bool tiled) { penTiled_ = tiled; }
    // Dashes for pens of width 0 and 1 on lines and polylines; wider pens
    // and the outlines of boxes and ellipses stay solid.
    const PenDashes& penDashes() const { return penDashes_; }
    void setPenDashes(PenDashes dashes);
    const ClipMask& clip() const { return clip_; }
    // A clip of any other size than the picture's removes the clip.
    void setClip(ClipMask clip);
    // Back to no clip, copy and a filled brush, letting go of the memory the
    // raster operations kept: for pixels shown once playback is over.
    void resetPlaybackState();

    // kInvalidColour outside the picture.
    Colour pixel(Point p) const;
    // The pixel takes `c` whatever the pen mode.
    Rect setPixel(Point p, Colour c);

    // The stored pixel value the pen and the brush draw with, pen mode applied.
    std::uint32_t penPixel() const;
    std::uint32_t brushPixel() const;

private:
    // The painters' way in to the writes below (surface_ink.h).
    friend class detail::Ink;

    // Every figure writes its pixels through these, so that the clip, the
    // raster operation and a hollow brush apply to all of them. `at` points
    // into this surface's pixels.
    bool writesPlainly() const { return plain_; }
    void writeMixed(std::uint32_t* at, std::size_t count, std::uint32_t value);
    // writeMixed of the brush tile's pixels; `first` is the index of `at`.
    void writeTiled(std::uint32_t* at, std::size_t count, std::size_t first);
    // Starts a new ink: within one, a pixel that a raster operation reading
    // the destination already changed is not changed again, as figures made
    // of overlapping pieces (a wide pen's ends and bodies) would otherwise
    // combine it twice.
    void beginInk();
    // Both flood fills: stopUnlike turns the border test round.
    Rect floodFill(Point start, Colour colour, bool stopUnlike);

    struct FreePixels {
        void operator()(std::uint32_t* p) const;
    };
    struct FreeFillMarks {
        void operator()(detail::FillMarks* marks) const;
    };

    int width_;
    int height_;
    std::unique_ptr<std::uint32_t[], FreePixels> pixels_;
    Colour penColour_ = 0;
    int penWidth_ = 1;
    PenMode penMode_ = PenMode::Copy;
    Colour brushColour_ = 0x00FFFFFFu;
    Point position_{};

    void updatePlain();
    bool brushHollow_ = false;
    SharedBrushTile brushTile_;
    bool penTiled_ = false;
    PenDashes penDashes_;
    int dashPeriod_ = 0;
    // How far along its dashes the stroke being drawn is.
    std::int64_t dashPhase_ = 0;
    RasterOp rasterOp_ = RasterOp::CopyPen;
    ClipMask clip_;
    bool plain_ = true;
    // Pixels the current ink changed, for raster operations that read the
    // destination: a bit a pixel, onceWords_ 64-bit words a row, so that it
    // costs a 32nd of the picture; kept for the rows [onceTop_, onceBottom_)
    // only.
    std::vector<std::uint64_t> once_;
    std::size_t onceWords_ = 0;
    // Row y's words, made on first use.
    std::uint64_t* onceRow(int y);
    int onceTop_ = 0;
    int onceBottom_ = 0;
    // The flood fills' record of the pixels they filled, made by the first
    // fill and kept, all clear, between fills (flood_fill.cpp).
    std::unique_ptr<detail::FillMarks, FreeFillMarks> fillMarks_;
};

// The stored pixel value a hollow brush gives: it has no opaque byte, which
// every colour drawn has, so a mixed write knows to leave the pixel alone.
inline constexpr std::uint32_t kNoInk = 0;
// The stored pixel value a tiled brush gives: a mixed write takes each
// pixel's value from the tile instead. Its opaque byte is neither a colour's
// nor kNoInk's.
inline constexpr std::uint32_t kTileInk = 0x01000000u;

}  // namespace raster
