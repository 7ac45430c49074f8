#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "metafile_geometry.h"
#include "picture.h"

// The pixels a metafile is played onto, with the clip mask and the raster
// operations of the drawing interface. Every figure arrives here as device
// coordinates in which an integer names a pixel's centre.
namespace pictures::metafile {

// The binary raster operations a pen or brush can be drawn with (the values
// of the records that set them).
enum class RasterOp : int {
    Black = 1, NotMergePen, MaskNotPen, NotCopyPen, MaskPenNot, Not, XorPen, NotMaskPen,
    MaskPen, NotXorPen, Nop, MergeNotPen, CopyPen, MergePenNot, MergePen, White
};

// Where the player may draw: one byte a pixel, 0 for clipped away. Shared by
// saved states until one of them changes it.
using ClipMask = std::shared_ptr<const std::vector<std::uint8_t>>;

enum class ClipCombine { And, Or, Xor, Diff, Copy };

class Canvas {
public:
    Canvas(int width, int height, std::uint64_t workBudget);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    ArgbImage take() { return std::move(image_); }

    // False once the work allowed for this playback is used up; the players
    // stop there so that any file finishes in bounded time.
    bool hasBudget() const { return budget_ > 0; }
    void charge(std::uint64_t work) { budget_ = work >= budget_ ? 0 : budget_ - work; }

    void setRasterOp(RasterOp op) { op_ = op; }
    const ClipMask& clip() const { return clip_; }
    void setClip(ClipMask clip) { clip_ = std::move(clip); }
    // Combines the clip with the area `shape` covers; an empty shape with
    // Copy removes the clip.
    void combineClip(const Shape& shape, FillRule rule, ClipCombine how);

    // colour is 0x00RRGGBB.
    void fill(const Shape& shape, FillRule rule, std::uint32_t colour);
    // A pen of `width` device pixels; below two, one-pixel lines that leave
    // out each segment's last pixel, as the platform draws thin pens.
    void stroke(const Shape& shape, double width, std::uint32_t colour);
    // Paints `src` (straight ARGB) through the inverse of `toDevice`, which
    // maps source pixel coordinates to device coordinates; nearest neighbour.
    void drawImage(const ArgbImage& src, const Affine& toDevice);
    // Blends a coverage map of `colour` at (x, y); used for text.
    void blendCoverage(int x, int y, int w, int h, const std::uint8_t* coverage, std::uint32_t colour);
    // Border fill (`surfaceFill` false) stops at `colour`; surface fill spreads
    // over pixels of `colour`.
    void floodFill(int x, int y, std::uint32_t colour, bool surfaceFill, std::uint32_t brush);

    // One pixel, raster operation and clip applied.
    void plot(int x, int y, std::uint32_t colour);

private:
    void span(int y, int x0, int x1, std::uint32_t colour);
    void scanShape(const Shape& shape, FillRule rule, std::vector<std::uint8_t>* mask, std::uint32_t colour);
    // Outlines of more points than this are stroked a batch at a time.
    static constexpr std::size_t kStrokeBatch = 4096;
    void strokeInBatches(const Shape& shape, double r, const std::vector<PointF>& disc, std::uint32_t colour);
    void thinLine(PointF a, PointF b, std::uint32_t colour);
    bool clipped(std::size_t index) const { return clip_ && !(*clip_)[index]; }

    ArgbImage image_;
    ClipMask clip_;
    RasterOp op_ = RasterOp::CopyPen;
    std::uint64_t budget_;
};

}  // namespace pictures::metafile
