// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface.h"

#include <algorithm>
#include <limits>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

#include "pixel_fill.h"

namespace raster {

// Grows this rectangle to the smallest one holding both. Empty ones are set aside first, so that
// their coordinates cannot stretch the result.
void Rect::unite(const Rect& other) {
    if (other.isEmpty()) return;
    if (isEmpty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

namespace {

// Large pictures are asked for in huge pages: a fresh picture's first touch
// of its memory costs a page fault every 4 KiB otherwise, which takes longer
// than decoding or clearing the pixels themselves.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::uint32_t* allocatePixels(int width, int height) {
    if (width < 0 || height < 0) throw std::bad_alloc();
    const std::uint64_t count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // The spare kHugePage leaves room for rounding the size up below without wrapping round.
    if (count > (std::numeric_limits<std::size_t>::max() - kHugePage) / 4) throw std::bad_alloc();
    // A picture without pixels still gets one pixel's memory, so a null pointer can only mean
    // failure.
    const std::size_t bytes = static_cast<std::size_t>(count == 0 ? 1 : count) * 4;
    // Deliberately not cleared: callers that overwrite every pixel (decoders)
    // should not pay for touching the memory twice.
    void* p = nullptr;
    if (bytes >= 2 * kHugePage) {
        // aligned_alloc wants a multiple of the alignment, so 5 MiB becomes 6 MiB. The madvise
        // after it is only a hint: its result is ignored, and ordinary pages serve as well.
        p = std::aligned_alloc(kHugePage, (bytes + kHugePage - 1) / kHugePage * kHugePage);
        if (p != nullptr) madvise(p, bytes, MADV_HUGEPAGE);
    } else {
        p = std::malloc(bytes);
    }
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<std::uint32_t*>(p);
}

}  // namespace

// The memory comes from malloc or aligned_alloc, so it must go back through free and not delete.
void Surface::FreePixels::operator()(std::uint32_t* p) const { std::free(p); }

Surface::Surface(int width, int height, Fill fill)
    : width_(width), height_(height), pixels_(allocatePixels(width, height)) {
    if (fill == Fill::White) {
        fillPixels(pixels_.get(), static_cast<std::size_t>(width_) * height_, toPixel(0x00FFFFFFu));
    }
}

// Carries over the pixels, the colours, the pen's width and mode, and the position. The clip,
// raster operation, hollow flag, dashes and tile are not copied, and new state stays behind unless
// it is added here.
Surface Surface::copy() const {
    Surface out(width_, height_, Fill::Uninitialised);
    std::copy_n(pixels_.get(), static_cast<std::size_t>(width_) * height_, out.pixels_.get());
    out.penColour_ = penColour_;
    out.penWidth_ = penWidth_;
    out.penMode_ = penMode_;
    out.brushColour_ = brushColour_;
    out.position_ = position_;
    return out;
}

void Surface::resetCanvasState() {
    penColour_ = 0;
    penWidth_ = 1;
    penMode_ = PenMode::Copy;
    brushColour_ = 0x00FFFFFFu;
    position_ = Point{};
}

// A tiled pen yields the marker kTileInk instead of a colour, and writeMixed then looks each pixel
// up in the tile. NotCopy inverts the 24 colour bits only: 0x0000FF becomes 0xFFFF00.
std::uint32_t Surface::penPixel() const {
    if (penTiled_ && brushTile_) return kTileInk;
    return toPixel(penMode_ == PenMode::NotCopy ? ~penColour_ & 0x00FFFFFFu : penColour_);
}

std::uint32_t Surface::brushPixel() const {
    // Tested before the tile, so a hollow brush stays hollow even while a tile is set.
    if (brushHollow_) return kNoInk;
    if (brushTile_) return kTileInk;
    return toPixel(penMode_ == PenMode::NotCopy ? ~brushColour_ & 0x00FFFFFFu : brushColour_);
}

namespace {

// The operations whose result does not depend on the destination, as the
// value they write: these keep the plain path.
bool readsDestination(RasterOp op) {
    return !(op == RasterOp::Black || op == RasterOp::NotCopyPen || op == RasterOp::CopyPen ||
             op == RasterOp::White);
}

// The operations work on whole words, and the last line then forces the top byte to 0xFF, whatever
// an inversion did to it. XorPen of 0xFF00FF00 with 0xFFFFFFFF gives 0xFFFF00FF.
std::uint32_t combine(RasterOp op, std::uint32_t d, std::uint32_t p) {
    std::uint32_t r = p;
    switch (op) {
    case RasterOp::Black: r = 0; break;
    case RasterOp::NotMergePen: r = ~(d | p); break;
    case RasterOp::MaskNotPen: r = d & ~p; break;
    case RasterOp::NotCopyPen: r = ~p; break;
    case RasterOp::MaskPenNot: r = p & ~d; break;
    case RasterOp::Not: r = ~d; break;
    case RasterOp::XorPen: r = d ^ p; break;
    case RasterOp::NotMaskPen: r = ~(d & p); break;
    case RasterOp::MaskPen: r = d & p; break;
    case RasterOp::NotXorPen: r = ~(d ^ p); break;
    case RasterOp::Nop: r = d; break;
    case RasterOp::MergeNotPen: r = d | ~p; break;
    case RasterOp::CopyPen: r = p; break;
    case RasterOp::MergePenNot: r = p | ~d; break;
    case RasterOp::MergePen: r = d | p; break;
    case RasterOp::White: r = 0xFFFFFFu; break;
    }
    return 0xFF000000u | (r & 0xFFFFFFu);
}

}  // namespace

void Surface::setBrushHollow(bool hollow) {
    brushHollow_ = hollow;
    updatePlain();
}

void Surface::setRasterOp(RasterOp op) {
    rasterOp_ = op;
    updatePlain();
}

void Surface::setClip(ClipMask clip) {
    // The clip's rows and columns are used as the surface's own, so a mask of another size is
    // dropped, which leaves the surface without a clip.
    clip_ = clip && clip->width() == width_ && clip->height() == height_ ? std::move(clip) : nullptr;
    updatePlain();
}

void Surface::resetPlaybackState() {
    clip_ = nullptr;
    rasterOp_ = RasterOp::CopyPen;
    brushHollow_ = false;
    // The swap gives the memory back, which clear would not. The row range is emptied with it, or
    // beginInk would clear rows that no longer exist.
    std::vector<std::uint64_t>().swap(once_);
    onceTop_ = onceBottom_ = 0;
    updatePlain();
}

// Caches whether a write is a bare store. Its four inputs change in the setters and in
// resetPlaybackState, which must call this afterwards or plain_ goes stale.
void Surface::updatePlain() { plain_ = !brushHollow_ && !brushTile_ && rasterOp_ == RasterOp::CopyPen && !clip_; }

void Surface::setPenDashes(PenDashes dashes) {
    // Lengths must be 1 to 1024 and even in number, or the whole pattern is dropped: {4, 2} gives
    // a period of 6, while {4, 0} and {4, 2, 1} give no lengths and period 0.
    int period = 0;
    for (int len : dashes.lengths) {
        if (len <= 0 || len > 1024) {
            period = 0;
            break;
        }
        period += len;
    }
    if (period == 0 || dashes.lengths.size() % 2 != 0) dashes.lengths.clear(), period = 0;
    penDashes_ = std::move(dashes);
    dashPeriod_ = period;
}

void Surface::setBrushTile(SharedBrushTile tile) {
    // writeTiled takes remainders by the tile's width and height and indexes its pixels unchecked,
    // so zero sizes and a wrong pixel count are refused here.
    const bool usable = tile && tile->width > 0 && tile->height > 0 &&
                        tile->pixels.size() == static_cast<std::size_t>(tile->width) * tile->height;
    brushTile_ = usable ? std::move(tile) : nullptr;
    updatePlain();
}

// Forgets which pixels have been marked, so that the next ink may combine with them again. Only
// rows in [onceTop_, onceBottom_) are cleared, which keeps small figures cheap on a large picture.
void Surface::beginInk() {
    if (onceTop_ >= onceBottom_) return;
    std::fill(once_.begin() + static_cast<std::ptrdiff_t>(onceTop_ * onceWords_),
              once_.begin() + static_cast<std::ptrdiff_t>(onceBottom_ * onceWords_), 0);
    onceTop_ = onceBottom_ = 0;
}

std::uint64_t* Surface::onceRow(int y) {
    if (once_.empty()) {
        // One bit a pixel, each row rounded up to whole words: a width of 100 takes 2 words. The
        // bits are allocated at the first operation that needs them.
        onceWords_ = (static_cast<std::size_t>(width_) + 63) / 64;
        once_.assign(onceWords_ * static_cast<std::size_t>(height_), 0);
    }
    // The range must take in the row before any bit in it is set, since beginInk clears nothing
    // outside the range.
    if (onceTop_ >= onceBottom_) {
        onceTop_ = y;
        onceBottom_ = y + 1;
    } else {
        onceTop_ = std::min(onceTop_, y);
        onceBottom_ = std::max(onceBottom_, y + 1);
    }
    return once_.data() + static_cast<std::size_t>(y) * onceWords_;
}

namespace {

// Marks pixel x of a row's bits; false when it was marked already.
inline bool markOnce(std::uint64_t* bits, std::size_t x) {
    // Column 70 is bit 6 of word 1. The marks keep overlapping runs from combining twice, where a
    // second XorPen would undo the first.
    std::uint64_t& word = bits[x >> 6];
    const std::uint64_t bit = std::uint64_t(1) << (x & 63);
    if (word & bit) return false;
    word |= bit;
    return true;
}

// Calls write(from, to) for the pieces [from, to) of the run of `count`
// pixels from column x0 of row y that the clip keeps; the whole run when
// there is no clip.
template <class Write>
inline void writeInsideClip(const ClipArea* clip, int y, std::int64_t x0, std::size_t count, const Write& write) {
    if (!clip) {
        write(0, count);
        return;
    }
    const std::int64_t x1 = x0 + static_cast<std::int64_t>(count);
    // Stopping at the first clip run that starts at or past x1 relies on the runs being in order
    // from left to right. For x0 = 10, count = 20 and a clip run [15, 40), write gets the offsets
    // 5 and 20.
    for (const ClipArea::Run* r = clip->begin(y); r != clip->end(y) && r->left < x1; ++r) {
        const std::int64_t from = std::max<std::int64_t>(r->left, x0), to = std::min<std::int64_t>(r->right, x1);
        if (from < to) write(static_cast<std::size_t>(from - x0), static_cast<std::size_t>(to - x0));
    }
}

}  // namespace

void Surface::writeMixed(std::uint32_t* at, std::size_t count, std::uint32_t value) {
    // A value whose top byte is 0 stands for no ink and leaves the pixels alone.
    if ((value & 0xFF000000u) == 0 || rasterOp_ == RasterOp::Nop || count == 0) return;
    // The position is worked out from the pointer, so `at` must point into this surface's pixels.
    // At width 100, index 250 is row 2, column 50.
    const std::size_t first = static_cast<std::size_t>(at - pixels_.get());
    if (value == kTileInk && brushTile_) {
        writeTiled(at, count, first);
        return;
    }
    // A run never wraps to the next row, so its row is that of its start.
    const int y = static_cast<int>(first / static_cast<std::size_t>(width_));
    const std::int64_t x0 = static_cast<std::int64_t>(first % static_cast<std::size_t>(width_));
    const bool reads = readsDestination(rasterOp_);
    std::uint64_t* once = reads ? onceRow(y) : nullptr;
    // Used only when the operation ignores the destination, so the 0 passed for it has no effect.
    const std::uint32_t plainValue = combine(rasterOp_, 0, value);
    // Pixels [from, to) of the run.
    const auto write = [&](std::size_t from, std::size_t to) {
        if (!reads) {
            std::fill(at + from, at + to, plainValue);
            return;
        }
        for (std::size_t i = from; i < to; ++i) {
            if (markOnce(once, static_cast<std::size_t>(x0) + i)) at[i] = combine(rasterOp_, at[i], value);
        }
    };
    writeInsideClip(clip_.get(), y, x0, count, write);
}

void Surface::writeTiled(std::uint32_t* at, std::size_t count, std::size_t first) {
    const BrushTile& tile = *brushTile_;
    const int y = static_cast<int>(first / static_cast<std::size_t>(width_));
    const std::int64_t x0 = static_cast<std::int64_t>(first % static_cast<std::size_t>(width_));
    // The tile is anchored at the surface's top left corner and not at the run, so separate runs
    // of a figure line up.
    const std::uint32_t* tileRow = tile.pixels.data() + static_cast<std::size_t>(y % tile.height) * tile.width;
    std::uint64_t* once = readsDestination(rasterOp_) ? onceRow(y) : nullptr;
    // Pixels [from, to) of the run, each from its cell of the tile.
    const auto write = [&](std::size_t from, std::size_t to) {
        // Only the start needs a division; the loop wraps tx by comparison. With a tile 8 wide and
        // x0 = 10, tx starts at 2 and returns to 0 after 7.
        int tx = static_cast<int>((x0 + static_cast<std::int64_t>(from)) % tile.width);
        for (std::size_t i = from; i < to; ++i, tx = tx + 1 == tile.width ? 0 : tx + 1) {
            const std::uint32_t v = tileRow[tx];
            // An empty cell is passed over before marking, so its pixel stays open to later ink.
            if ((v & 0xFF000000u) == 0) continue;
            if (once && !markOnce(once, static_cast<std::size_t>(x0) + i)) continue;
            at[i] = combine(rasterOp_, at[i], v);
        }
    };
    writeInsideClip(clip_.get(), y, x0, count, write);
}

Colour Surface::pixel(Point p) const {
    // Reading outside the picture is answered with kInvalidColour instead of touching memory
    // beyond the pixels.
    if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_) return kInvalidColour;
    return fromPixel(row(p.y)[p.x]);
}

Rect Surface::setPixel(Point p, Colour c) {
    // Neither the pen mode nor the raster operation applies; the clip does.
    if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_) return Rect{};
    if (clip_ && !clip_->contains(p.x, p.y)) return Rect{};
    // The colour's top byte is dropped before conversion. The returned rectangle is half-open, one
    // pixel wide and high.
    pixels_[static_cast<std::size_t>(p.y) * width_ + p.x] = toPixel(c & 0x00FFFFFFu);
    return Rect{p.x, p.y, p.x + 1, p.y + 1};
}

}  // namespace raster
