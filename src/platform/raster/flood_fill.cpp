// Border fill: every pixel 4-connected to the start that is not the border
// colour takes the brush.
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
#include <vector>

#include "span_painter.h"
#include "surface.h"

namespace raster {

namespace {

class FilledMap {
public:
    FilledMap(int width, int height)
        : wordsPerRow_((static_cast<std::size_t>(width) + 63) / 64),
          bits_(wordsPerRow_ * static_cast<std::size_t>(height), 0) {}

    bool test(int x, int y) const { return (word(x, y) >> (x & 63)) & 1u; }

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
    std::vector<std::uint64_t> bits_;
};

// A stretch [from, to] of row y where fillable pixels may start.
struct Pending {
    int y;
    int from;
    int to;
};

class BorderFill {
public:
    BorderFill(Surface& surface, Colour border)
        : surface_(surface),
          painter_(surface, surface.brushPixel()),
          border_(toPixel(border) & 0x00FFFFFFu),
          filled_(surface.width(), surface.height()) {}

    Rect run(Point start) {
        stack_.push_back(Pending{start.y, start.x, start.x});
        while (!stack_.empty()) {
            const Pending p = stack_.back();
            stack_.pop_back();
            scan(p);
        }
        return painter_.changed();
    }

private:
    bool fillable(int x, int y) const {
        return !filled_.test(x, y) && (surface_.row(y)[x] & 0x00FFFFFFu) != border_;
    }

    // Fills every run that has a pixel in [p.from, p.to]; only the first may
    // reach left of the stretch, as the stretch began at a run's left end or
    // after a pixel that cannot be filled.
    void scan(const Pending& p) {
        const int width = surface_.width();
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
            int right = x;
            while (right + 1 < width && fillable(right + 1, p.y)) ++right;
            painter_.span(p.y, left, right);
            filled_.set(p.y, left, right);
            if (p.y > 0) stack_.push_back(Pending{p.y - 1, left, right});
            if (p.y + 1 < surface_.height()) stack_.push_back(Pending{p.y + 1, left, right});
            x = right + 2;
        }
    }

    Surface& surface_;
    SpanPainter painter_;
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

}  // namespace raster
