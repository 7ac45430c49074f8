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
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "pixel_fill.h"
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

// A stretch [from, to] of row y where fillable pixels may start.
struct Pending {
    int y;
    int from;
    int to;
};

class BorderFill {
public:
    BorderFill(Surface& surface, Colour border, bool stopUnlike = false)
        : surface_(surface),
          stopUnlike_(stopUnlike),
          brush_(surface.brushPixel()),
          border_(toPixel(border) & 0x00FFFFFFu),
          filled_(surface.width(), surface.height()) {}

    Rect run(Point start) {
        stack_.push_back(Pending{start.y, start.x, start.x});
        while (!stack_.empty()) {
            const Pending p = stack_.back();
            stack_.pop_back();
            scan(p);
        }
        return changed_;
    }

private:
    bool isBorder(std::uint32_t pixel) const { return ((pixel & 0x00FFFFFFu) == border_) != stopUnlike_; }

    bool fillable(int x, int y) const { return !filled_.test(x, y) && !isBorder(surface_.row(y)[x]); }

    // The first pixel of [x, end) in `row` that has the border colour, or end.
    // Most of a large fill's time goes here, so blocks of pixels are compared
    // four at a time without an early exit.
    int nextBorder(const std::uint32_t* row, int x, int end) const {
        typedef std::uint32_t Pixels4 __attribute__((vector_size(16)));
        constexpr int kBlock = 16;
        const Pixels4 mask = {0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu};
        const Pixels4 border = {border_, border_, border_, border_};
        const std::uint32_t turn = stopUnlike_ ? ~0u : 0u;
        const Pixels4 flip = {turn, turn, turn, turn};
        for (; x + kBlock <= end; x += kBlock) {
            Pixels4 hits = {0, 0, 0, 0};
            for (int i = 0; i < kBlock; i += 4) {
                Pixels4 p;
                std::memcpy(&p, row + x + i, sizeof p);
                hits |= (Pixels4)((p & mask) == border) ^ flip;
            }
            if ((hits[0] | hits[1] | hits[2] | hits[3]) != 0) break;
        }
        while (x < end && !isBorder(row[x])) ++x;
        return x;
    }

    void fillRun(std::uint32_t* run, int count) const {
        paintLongRun(surface_, run, static_cast<std::size_t>(count), brush_);
    }

    // The end of the fillable run that starts at x: the first pixel after it.
    int runEnd(int x, int y) const {
        const int width = surface_.width();
        const std::uint32_t* row = surface_.row(y);
        while (x < width) {
            const int stop = filled_.nextFilled(x, y, std::min(width, (x | 63) + 1));
            const int border = nextBorder(row, x, stop);
            if (border < stop || stop < ((x | 63) + 1)) return border;
            x = stop;
        }
        return width;
    }

    // Fills every run that has a pixel in [p.from, p.to]. Only a run through
    // p.from can reach left of the stretch: any other starts right after a
    // pixel that cannot be filled.
    void scan(const Pending& p) {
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
            const int right = runEnd(x + 1, p.y) - 1;
            fillRun(surface_.row(p.y) + left, right - left + 1);
            changed_.unite(Rect{left, p.y, right + 1, p.y + 1});
            filled_.set(p.y, left, right);
            if (p.y > 0) stack_.push_back(Pending{p.y - 1, left, right});
            if (p.y + 1 < surface_.height()) stack_.push_back(Pending{p.y + 1, left, right});
            x = right + 2;
        }
    }

    Surface& surface_;
    bool stopUnlike_;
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
