#include "surface.h"

#include <algorithm>
#include <limits>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

#include "pixel_fill.h"
#include "span_painter.h"

namespace raster {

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
    if (count > (std::numeric_limits<std::size_t>::max() - kHugePage) / 4) throw std::bad_alloc();
    const std::size_t bytes = static_cast<std::size_t>(count == 0 ? 1 : count) * 4;
    // Deliberately not cleared: callers that overwrite every pixel (decoders)
    // should not pay for touching the memory twice.
    void* p = nullptr;
    if (bytes >= 2 * kHugePage) {
        p = std::aligned_alloc(kHugePage, (bytes + kHugePage - 1) / kHugePage * kHugePage);
        if (p != nullptr) madvise(p, bytes, MADV_HUGEPAGE);
    } else {
        p = std::malloc(bytes);
    }
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<std::uint32_t*>(p);
}

}  // namespace

void Surface::FreePixels::operator()(std::uint32_t* p) const { std::free(p); }

Surface::Surface(int width, int height, Fill fill)
    : width_(width), height_(height), pixels_(allocatePixels(width, height)) {
    if (fill == Fill::White) {
        fillPixels(pixels_.get(), static_cast<std::size_t>(width_) * height_, toPixel(0x00FFFFFFu));
    }
}

void Surface::resetCanvasState() {
    penColour_ = 0;
    penWidth_ = 1;
    penMode_ = PenMode::Copy;
    brushColour_ = 0x00FFFFFFu;
    position_ = Point{};
}

std::uint32_t Surface::penPixel() const {
    return toPixel(penMode_ == PenMode::NotCopy ? ~penColour_ & 0x00FFFFFFu : penColour_);
}

std::uint32_t Surface::brushPixel() const {
    return toPixel(penMode_ == PenMode::NotCopy ? ~brushColour_ & 0x00FFFFFFu : brushColour_);
}

Colour Surface::pixel(Point p) const {
    if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_) return kInvalidColour;
    return fromPixel(row(p.y)[p.x]);
}

Rect Surface::setPixel(Point p, Colour c) {
    SpanPainter painter(*this, toPixel(c & 0x00FFFFFFu));
    painter.plot(p.x, p.y);
    return painter.changed();
}

}  // namespace raster
