// SPDX-License-Identifier: GPL-3.0-or-later
// Border fill: every pixel 4-connected to the start that is not the border
// colour takes the brush. Surface fill is the same walk with the test turned
// round: it stops at every pixel that is not the surface colour.
//
// The brush may leave a pixel looking exactly as it did (the brush colour
// already present, or the inverted brush in not-copy mode), so whether a pixel
// is done cannot be read from its colour. A bitmap of the picture records the
// filled pixels instead; it is also what lets a run of done pixels be skipped
// a word at a time. The fill works on horizontal runs with an explicit stack of
// runs still to look at, so neither recursion depth nor the stack grows beyond
// what the picture holds.
//
// A large fill is bound by memory: each pixel has to be read for the border
// test and written with the brush. Both happen in one pass over a run, a
// block of 32 pixels at a time, so a block is written while it is still in
// the cache. A block that already holds the brush is not written at all: its
// cache lines stay clean and cost nothing on the way back to memory, and a
// run that changed nothing is left out of the rectangle to repaint.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "processor.h"
#include "span_painter.h"
#include "surface.h"

namespace raster {

namespace {

class FilledMap {
public:
    // calloc: a large map comes as fresh zero pages, not cleared a second time.
    FilledMap(int width, int height)
        : wordsPerRow_((static_cast<std::size_t>(width) + 63) / 64),
          bits_(static_cast<std::uint64_t*>(std::calloc(std::max<std::size_t>(wordsPerRow_ * height, 1), 8)),
                &std::free) {
        if (!bits_) throw std::bad_alloc();
    }

    bool test(int x, int y) const { return (word(x, y) >> (x & 63)) & 1u; }

    // The first filled pixel in [x, end) of row y, or end.
    int nextFilled(int x, int y, int end) const {
        while (x < end) {
            const std::uint64_t w = word(x, y) >> (x & 63);
            if (w != 0) return std::min(end, x + __builtin_ctzll(w));
            x = (x | 63) + 1;
        }
        return end;
    }

    // Whether the 64 pixels of x's word are all filled.
    bool wholeWordFilled(int x, int y) const { return word(x, y) == ~std::uint64_t(0); }

    void set(int y, int from, int to) {
        std::uint64_t* row = &bits_[static_cast<std::size_t>(y) * wordsPerRow_];
        int x = from;
        while (x <= to) {
            const int bit = x & 63;
            const int count = std::min(64 - bit, to - x + 1);
            const std::uint64_t mask = count == 64 ? ~std::uint64_t(0) : ((std::uint64_t(1) << count) - 1) << bit;
            row[x >> 6] |= mask;
            x += count;
        }
    }

private:
    std::uint64_t word(int x, int y) const { return bits_[static_cast<std::size_t>(y) * wordsPerRow_ + (x >> 6)]; }

    std::size_t wordsPerRow_;
    std::unique_ptr<std::uint64_t[], void (*)(void*)> bits_;
};

// A stretch [from, to] of row y where fillable pixels may start, found from
// a run just filled in row `parent` (-1 for the start) that spans exactly
// the stretch.
struct Pending {
    int y;
    int from;
    int to;
    int parent;
};

// What one pass over a run did: where it stopped (the first pixel of the
// border colour, or the end it was given) and whether it changed any pixel.
struct Painted {
    int end;
    bool changed;
};

constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

// Paints `brush` over [x, end) of `row` up to the first pixel whose colour
// bits are `border`, one pixel at a time.
inline Painted paintPixels(std::uint32_t* row, int x, int end, std::uint32_t brush, std::uint32_t border,
                           bool changed) {
    for (; x < end && (row[x] & kColourBits) != border; ++x) {
        if (row[x] != brush) {
            row[x] = brush;
            changed = true;
        }
    }
    return Painted{x, changed};
}

// As paintPixels, blocks of 32 pixels at a time with the vectors every x86-64
// has, four pixels a vector.
Painted paintRunPortable(std::uint32_t* row, int x, int end, std::uint32_t brush, std::uint32_t border) {
    typedef std::uint32_t Pixels4 __attribute__((vector_size(16)));
    constexpr int kBlock = 32;
    const Pixels4 mask = {kColourBits, kColourBits, kColourBits, kColourBits};
    const Pixels4 borders = {border, border, border, border};
    const Pixels4 brushes = {brush, brush, brush, brush};
    bool changed = false;
    for (; x + kBlock <= end; x += kBlock) {
        Pixels4 hits = {0, 0, 0, 0};
        Pixels4 differs = {0, 0, 0, 0};
        for (int i = 0; i < kBlock; i += 4) {
            Pixels4 p;
            std::memcpy(&p, row + x + i, sizeof p);
            hits |= (Pixels4)((p & mask) == borders);
            differs |= p ^ brushes;
        }
        if ((hits[0] | hits[1] | hits[2] | hits[3]) != 0) break;
        if ((differs[0] | differs[1] | differs[2] | differs[3]) != 0) {
            for (int i = 0; i < kBlock; i += 4) std::memcpy(row + x + i, &brushes, sizeof brushes);
            changed = true;
        }
    }
    return paintPixels(row, x, end, brush, border, changed);
}

#if defined(__x86_64__)
// As paintRunPortable, eight pixels a vector.
__attribute__((target("avx2"))) Painted paintRunAvx2(std::uint32_t* row, int x, int end, std::uint32_t brush,
                                                     std::uint32_t border) {
    constexpr int kBlock = 32;
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(kColourBits));
    const __m256i borders = _mm256_set1_epi32(static_cast<int>(border));
    const __m256i brushes = _mm256_set1_epi32(static_cast<int>(brush));
    bool changed = false;
    for (; x + kBlock <= end; x += kBlock) {
        __m256i* block = reinterpret_cast<__m256i*>(row + x);
        const __m256i p0 = _mm256_loadu_si256(block);
        const __m256i p1 = _mm256_loadu_si256(block + 1);
        const __m256i p2 = _mm256_loadu_si256(block + 2);
        const __m256i p3 = _mm256_loadu_si256(block + 3);
        const __m256i hits = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi32(_mm256_and_si256(p0, mask), borders),
                            _mm256_cmpeq_epi32(_mm256_and_si256(p1, mask), borders)),
            _mm256_or_si256(_mm256_cmpeq_epi32(_mm256_and_si256(p2, mask), borders),
                            _mm256_cmpeq_epi32(_mm256_and_si256(p3, mask), borders)));
        if (!_mm256_testz_si256(hits, hits)) break;
        const __m256i differs = _mm256_or_si256(_mm256_or_si256(_mm256_xor_si256(p0, brushes), _mm256_xor_si256(p1, brushes)),
                                                _mm256_or_si256(_mm256_xor_si256(p2, brushes), _mm256_xor_si256(p3, brushes)));
        if (!_mm256_testz_si256(differs, differs)) {
            _mm256_storeu_si256(block, brushes);
            _mm256_storeu_si256(block + 1, brushes);
            _mm256_storeu_si256(block + 2, brushes);
            _mm256_storeu_si256(block + 3, brushes);
            changed = true;
        }
    }
    return paintPixels(row, x, end, brush, border, changed);
}
#endif

Painted paintUntilBorder(std::uint32_t* row, int x, int end, std::uint32_t brush, std::uint32_t border) {
#if defined(__x86_64__)
    if (processorHasAvx2()) return paintRunAvx2(row, x, end, brush, border);
#endif
    return paintRunPortable(row, x, end, brush, border);
}

class BorderFill {
public:
    BorderFill(Surface& surface, Colour border, bool stopUnlike = false)
        : surface_(surface),
          stopUnlike_(stopUnlike),
          // The vector path writes pixels itself: only for a border fill
          // without a clip or a raster operation in force.
          plain_(detail::Ink::writesPlainly(surface) && !stopUnlike),
          brush_(surface.brushPixel()),
          border_(toPixel(border) & kColourBits),
          filled_(surface.width(), surface.height()) {}

    Rect run(Point start) {
        stack_.push_back(Pending{start.y, start.x, start.x, -1});
        while (!stack_.empty()) {
            const Pending p = stack_.back();
            stack_.pop_back();
            scan(p);
        }
        return changed_;
    }

private:
    bool isBorder(std::uint32_t pixel) const { return ((pixel & kColourBits) == border_) != stopUnlike_; }

    bool fillable(int x, int y) const { return !filled_.test(x, y) && !isBorder(surface_.row(y)[x]); }

    // Fills every run that has a pixel in [p.from, p.to]. Only a run through
    // p.from can reach left of the stretch: any other starts right after a
    // pixel that cannot be filled.
    void scan(const Pending& p) {
        const int width = surface_.width();
        std::uint32_t* row = surface_.row(p.y);
        int x = p.from;
        while (x <= p.to) {
            if (filled_.wholeWordFilled(x, p.y)) {
                x = (x | 63) + 1;
                continue;
            }
            if (!fillable(x, p.y)) {
                ++x;
                continue;
            }
            int left = x;
            if (x == p.from)
                while (left > 0 && fillable(left - 1, p.y)) --left;
            // A filled pixel ends the run as the border does.
            const int stop = filled_.nextFilled(x, p.y, width);
            int right;
            bool changed = true;
            if (plain_) {
                const Painted leftPart = paintPixels(row, left, x, brush_, border_, false);
                const Painted rightPart = paintUntilBorder(row, x, stop, brush_, border_);
                right = rightPart.end - 1;
                changed = leftPart.changed || rightPart.changed;
            } else {
                int end = x + 1;
                while (end < stop && !isBorder(row[end])) ++end;
                right = end - 1;
                paintLongRun(surface_, row + left, static_cast<std::size_t>(right - left + 1), brush_);
            }
            if (changed) changed_.unite(Rect{left, p.y, right + 1, p.y + 1});
            filled_.set(p.y, left, right);
            if (p.y > 0) pushNeighbour(p, p.y - 1, left, right);
            if (p.y + 1 < surface_.height()) pushNeighbour(p, p.y + 1, left, right);
            x = right + 2;
        }
    }

    // Queues the stretch [left, right] of row y, found from the run
    // [left, right] of row p.y. In the row the stretch p came from, the
    // pixels of [p.from, p.to] are already filled: only the parts of the
    // run that reach beyond them need a look. Without this, a large fill
    // would walk every row a second time.
    void pushNeighbour(const Pending& p, int y, int left, int right) {
        if (y != p.parent) {
            stack_.push_back(Pending{y, left, right, p.y});
            return;
        }
        if (left < p.from) stack_.push_back(Pending{y, left, p.from - 1, p.y});
        if (right > p.to) stack_.push_back(Pending{y, p.to + 1, right, p.y});
    }

    Surface& surface_;
    bool stopUnlike_;
    bool plain_;
    std::uint32_t brush_;
    Rect changed_;
    std::uint32_t border_;
    FilledMap filled_;
    std::vector<Pending> stack_;
};

}  // namespace

Rect Surface::floodFillBorder(Point start, Colour border) {
    if (start.x < 0 || start.y < 0 || start.x >= width_ || start.y >= height_) return Rect{};
    if ((row(start.y)[start.x] & 0x00FFFFFFu) == (toPixel(border) & 0x00FFFFFFu)) return Rect{};
    return BorderFill(*this, border).run(start);
}

Rect Surface::floodFillSurface(Point start, Colour colour) {
    if (start.x < 0 || start.y < 0 || start.x >= width_ || start.y >= height_) return Rect{};
    if ((row(start.y)[start.x] & 0x00FFFFFFu) != (toPixel(colour) & 0x00FFFFFFu)) return Rect{};
    return BorderFill(*this, colour, true).run(start);
}

}  // namespace raster
