// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "pixel_fill.h"
#include "surface.h"
#include "surface_ink.h"

namespace raster {

// Pixel writes of every figure go through these; see detail::Ink.
inline void paintRun(Surface& s, std::uint32_t* at, std::size_t count, std::uint32_t value) {
    if (detail::Ink::writesPlainly(s))
        fillPixels(at, count, value);
    else
        detail::Ink::writeMixed(s, at, count, value);
}
inline void paintLongRun(Surface& s, std::uint32_t* at, std::size_t count, std::uint32_t value) {
    if (detail::Ink::writesPlainly(s))
        fillLongRun(at, count, value);
    else
        detail::Ink::writeMixed(s, at, count, value);
}
inline void paintPixel(Surface& s, std::uint32_t* at, std::uint32_t value) {
    if (detail::Ink::writesPlainly(s))
        *at = value;
    else
        detail::Ink::writeMixed(s, at, 1, value);
}

// The columns and rows that rows written straight into a surface covered,
// for callers that report the changed rectangle once rather than per run.
// Runs are added top to bottom and already clipped.
struct Covered {
    std::int64_t left = 0, right = -1, top = 0, bottom = -1;

    bool empty() const { return bottom < top; }
    void add(std::int64_t y, std::int64_t from, std::int64_t to) {
        if (empty()) {
            left = from;
            right = to;
            top = y;
        }
        left = std::min(left, from);
        right = std::max(right, to);
        bottom = y;
    }
    Rect rect() const {
        return Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right) + 1,
                    static_cast<int>(bottom) + 1};
    }
};

// Writes clipped horizontal runs of one stored pixel value into a surface and
// keeps the rectangle it touched. Coordinates are 64-bit so that callers can
// pass unclipped values computed from 32-bit input without overflow.
class SpanPainter {
public:
    SpanPainter(Surface& surface, std::uint32_t pixel) : surface_(surface), pixel_(pixel) {
        detail::Ink::begin(surface_);
    }

    void setPixelValue(std::uint32_t pixel) {
        pixel_ = pixel;
        detail::Ink::begin(surface_);
    }
    std::uint32_t pixelValue() const { return pixel_; }

    // Inclusive run x0..x1 on row y; x0 > x1 paints nothing.
    void span(std::int64_t y, std::int64_t x0, std::int64_t x1) {
        if (y < 0 || y >= surface_.height()) return;
        if (x0 < 0) x0 = 0;
        if (x1 >= surface_.width()) x1 = surface_.width() - 1;
        if (x0 > x1) return;
        std::uint32_t* row = surface_.row(static_cast<int>(y));
        paintRun(surface_, row + x0, static_cast<std::size_t>(x1 - x0 + 1), pixel_);
        include(static_cast<int>(x0), static_cast<int>(y), static_cast<int>(x1) + 1,
                static_cast<int>(y) + 1);
    }

    void plot(std::int64_t x, std::int64_t y) {
        if (x < 0 || y < 0 || x >= surface_.width() || y >= surface_.height()) return;
        paintPixel(surface_, surface_.row(static_cast<int>(y)) + x, pixel_);
        include(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x) + 1,
                static_cast<int>(y) + 1);
    }

    // Empty when nothing was painted.
    Rect changed() const { return left_ < right_ ? Rect{left_, top_, right_, bottom_} : Rect{}; }
    Surface& surface() { return surface_; }

    // Adds a rectangle, inside the picture and not empty, that a caller
    // writing pixels itself changed.
    void markChanged(const Rect& r) { include(r.left, r.top, r.right, r.bottom); }

private:
    // Lines and outlines add one short run after another, so this is kept
    // to four minimums and maximums without a test for the first run: the
    // bounds start inverted and the first run sets them.
    void include(int l, int t, int r, int b) {
        left_ = std::min(left_, l);
        top_ = std::min(top_, t);
        right_ = std::max(right_, r);
        bottom_ = std::max(bottom_, b);
    }

    Surface& surface_;
    std::uint32_t pixel_;
    int left_ = std::numeric_limits<int>::max();
    int top_ = std::numeric_limits<int>::max();
    int right_ = std::numeric_limits<int>::min();
    int bottom_ = std::numeric_limits<int>::min();
};

// SpanPainter::span for one loop's runs, with the pixel value, the picture's
// size and the touched rectangle kept in the loop's registers and handed to
// the painter once, when this goes out of scope. A figure that adds a short
// run a row (a wide line's body, a pen's round end) spends as much on the
// painter's bounds in memory as on the pixels, and its stores of them queue
// behind the pixels'.
class LocalSpans {
public:
    explicit LocalSpans(SpanPainter& painter)
        : painter_(painter), surface_(painter.surface()), pixels_(surface_.row(0)),
          width_(surface_.width()), height_(surface_.height()), pixel_(painter.pixelValue()),
          plain_(detail::Ink::writesPlainly(surface_)) {}
    ~LocalSpans() {
        if (left_ <= right_)
            painter_.markChanged(Rect{static_cast<int>(left_), static_cast<int>(top_), static_cast<int>(right_) + 1,
                                      static_cast<int>(bottom_) + 1});
    }
    LocalSpans(const LocalSpans&) = delete;
    LocalSpans& operator=(const LocalSpans&) = delete;

    // As SpanPainter::span.
    void span(std::int64_t y, std::int64_t x0, std::int64_t x1) {
        if (y < 0 || y >= height_) return;
        if (x0 < 0) x0 = 0;
        if (x1 >= width_) x1 = width_ - 1;
        if (x0 > x1) return;
        std::uint32_t* at = pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x0;
        const auto count = static_cast<std::size_t>(x1 - x0 + 1);
        if (plain_)
            fillPixels(at, count, pixel_);
        else
            detail::Ink::writeMixed(surface_, at, count, pixel_);
        left_ = std::min(left_, x0);
        right_ = std::max(right_, x1);
        top_ = std::min(top_, y);
        bottom_ = std::max(bottom_, y);
    }

private:
    SpanPainter& painter_;
    Surface& surface_;
    std::uint32_t* pixels_;
    std::int64_t width_;
    std::int64_t height_;
    std::uint32_t pixel_;
    bool plain_;
    std::int64_t left_ = std::numeric_limits<std::int64_t>::max();
    std::int64_t top_ = std::numeric_limits<std::int64_t>::max();
    std::int64_t right_ = std::numeric_limits<std::int64_t>::min();
    std::int64_t bottom_ = std::numeric_limits<std::int64_t>::min();
};

}  // namespace raster
