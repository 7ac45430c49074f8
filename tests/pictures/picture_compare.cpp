// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_compare.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "reference_picture.h"

namespace picturetest {

namespace {

using pictures::ArgbImage;

// Shift 24 picks alpha, 16 red, 8 green and 0 blue, so channel(0xFF445566, 8) is 0x55. The signed
// result lets callers subtract two channels without wrapping.
int channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

using reference::Picture;

reference::Pixels pixelsOf(const ArgbImage& image) { return {image.pixels.data(), image.width, image.height}; }

std::string hex(std::uint32_t p) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", p);
    return text;
}

// Counts every compared pixel but keeps the text of the first difference only, so the message
// stays short however many pixels differ.
struct Tally {
    long compared = 0;
    long differing = 0;
    std::string first;
    void count(bool same, int x, int y, std::uint32_t ours, std::uint32_t reference) {
        ++compared;
        if (same) return;
        if (differing++ == 0) {
            first = " first at (" + std::to_string(x) + "," + std::to_string(y) + "): ours " + hex(ours) +
                    ", reference " + hex(reference);
        }
    }
    // Needs no differing pixel at all. When nothing was compared, as with a wholly transparent
    // reference, the result is a match.
    Comparison result() const {
        return {differing == 0, std::to_string(differing) + " of " + std::to_string(compared) + " pixels differ;" + first};
    }
};

// Channels count up from blue, so 3 leaves alpha out and 4 takes it in.
bool within(std::uint32_t a, std::uint32_t b, int tolerance, int channels) {
    for (int c = 0; c < channels; ++c) {
        if (std::abs(channel(a, 8 * c) - channel(b, 8 * c)) > tolerance) return false;
    }
    return true;
}

// A translucent reference pixel allows any colour between it over black and
// it over white; ours is tried over both.
bool translucentMatches(std::uint32_t ours, std::uint32_t reference) {
    const int ra = channel(reference, 24), oa = channel(ours, 24);
    for (int shift = 0; shift < 24; shift += 8) {
        // With reference alpha 128 and red 255, low is 128 and high 255. An opaque red of 200 is
        // the same over black and white and fits; 100 does not. The extra level on both sides
        // below absorbs the rounding of the integer divisions.
        const int low = channel(reference, shift) * ra / 255, high = low + 255 - ra;
        const int overBlack = channel(ours, shift) * oa / 255, overWhite = overBlack + 255 - oa;
        if (overBlack < low - 1 || overBlack > high + 1 || overWhite < low - 1 || overWhite > high + 1) return false;
    }
    return true;
}

// Both pictures must have the same size, since `shown` is indexed with the reference's
// coordinates; compareWithReference checks this first.
Comparison comparePixels(const ArgbImage& shown, const Picture& ref, Rule rule) {
    Tally tally;
    for (int y = 0; y < ref.height; ++y) {
        for (int x = 0; x < ref.width; ++x) {
            const std::uint32_t r = ref.pixels().at(x, y), o = shown.pixels[std::size_t(y) * shown.width + x];
            const int alpha = channel(r, 24);
            if (alpha == 0) continue;
            bool same;
            // An opaque icon pixel must agree in alpha too, within one level. The bitmap rules
            // ignore alpha, and only 16-bit files get a level of tolerance.
            if (rule == Rule::Icon) same = alpha == 255 ? within(o, r, 1, 4) : translucentMatches(o, r);
            else same = within(o, r, rule == Rule::Bitmap16 ? 1 : 0, 3);
            tally.count(same, x, y, o, r);
        }
    }
    return tally.result();
}

struct Rgb {
    int r = 255, g = 255, b = 255;
};

// Alpha 0 gives pure white whatever the colour bits hold; black at alpha 128 gives 127.
Rgb overWhite(std::uint32_t p) {
    const int a = channel(p, 24);
    auto mix = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
    return {mix(channel(p, 16)), mix(channel(p, 8)), mix(channel(p, 0))};
}

// Average colours of 4-pixel cells of the reference grid; `pixel(x, y)` is
// read over the source's own size, scaled onto that grid.
template <class Pixel>
std::vector<Rgb> cells(int cols, int rows, int refW, int refH, int srcW, int srcH, Pixel pixel) {
    std::vector<Rgb> out(std::size_t(cols) * rows);
    for (int cy = 0; cy < rows; ++cy) {
        for (int cx = 0; cx < cols; ++cx) {
            const int x0 = cx * 4 * srcW / refW, y0 = cy * 4 * srcH / refH;
            // A source smaller than the grid could give an empty range: 2 columns against a
            // reference 16 wide put cell 0 at 0 to 0. The max makes it read one column. The min
            // clips the last cell when the width is no multiple of 4.
            const int x1 = std::max(x0 + 1, std::min(cx * 4 + 4, refW) * srcW / refW);
            const int y1 = std::max(y0 + 1, std::min(cy * 4 + 4, refH) * srcH / refH);
            long r = 0, g = 0, b = 0, n = 0;
            for (int y = y0; y < std::min(y1, srcH); ++y) {
                for (int x = x0; x < std::min(x1, srcW); ++x, ++n) {
                    const Rgb c = overWhite(pixel(x, y));
                    r += c.r, g += c.g, b += c.b;
                }
            }
            if (n > 0) out[std::size_t(cy) * cols + cx] = {int(r / n), int(g / n), int(b / n)};
        }
    }
    return out;
}

bool isWhite(const Rgb& c) { return c.r >= 250 && c.g >= 250 && c.b >= 250; }
bool near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= 64 && std::abs(a.g - b.g) <= 64 && std::abs(a.b - b.b) <= 64;
}

// True when cell (cx, cy) of `a` is near some cell of `b` at most one cell away.
bool nearShifted(const std::vector<Rgb>& a, const std::vector<Rgb>& b, int cols, int rows, int cx, int cy) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = cx + dx, y = cy + dy;
            if (x < 0 || y < 0 || x >= cols || y >= rows) continue;
            if (near(a[std::size_t(cy) * cols + cx], b[std::size_t(y) * cols + x])) return true;
        }
    }
    return false;
}

// The sizes may differ, because both pictures are averaged onto the reference's grid of cells.
Comparison compareCoarse(const ArgbImage& shown, const Picture& ref) {
    if (shown.width <= 0 || shown.height <= 0) return {false, "nothing shown"};
    // Rounded up so that a partial cell at the edge counts: a width of 10 gives 3 columns.
    const int cols = (ref.width + 3) / 4, rows = (ref.height + 3) / 4;
    const auto theirs = cells(cols, rows, ref.width, ref.height, ref.width, ref.height,
                              [&](int x, int y) { return ref.pixels().at(x, y); });
    const auto ours = cells(cols, rows, ref.width, ref.height, shown.width, shown.height,
                            [&](int x, int y) { return shown.pixels[std::size_t(y) * shown.width + x]; });
    long considered = 0, agreeing = 0;
    for (int cy = 0; cy < rows; ++cy) {
        for (int cx = 0; cx < cols; ++cx) {
            const std::size_t i = std::size_t(cy) * cols + cx;
            // Shared white background is left out, or a mostly empty picture would pass on it
            // alone.
            if (isWhite(ours[i]) && isWhite(theirs[i])) continue;
            ++considered;
            // Both directions are needed: where ours lacks a thin line, our white cell still finds
            // white beside it in the reference, but the reference's line cell finds nothing near
            // it in ours.
            if (nearShifted(ours, theirs, cols, rows, cx, cy) && nearShifted(theirs, ours, cols, rows, cx, cy)) ++agreeing;
        }
    }
    // Four fifths in whole numbers: 8 of 10 cells pass (40 >= 40), 7 fail (35 < 40). Two blank
    // pictures agree.
    const bool ok = considered == 0 || agreeing * 5 >= considered * 4;
    return {ok, std::to_string(agreeing) + " of " + std::to_string(considered) + " cells agree"};
}

}  // namespace

Comparison compareWithReference(const ArgbImage& shown, const std::string& referencePath, Rule rule) {
    const auto ref = reference::readPicture(referencePath);
    if (!ref) return {false, "cannot read " + referencePath};
    // Comes before the size check, which would refuse a metafile shown at another size than its
    // reference.
    if (rule == Rule::Metafile) return compareCoarse(shown, *ref);
    if (shown.width != ref->width || shown.height != ref->height) {
        return {false, "size " + std::to_string(shown.width) + "x" + std::to_string(shown.height) + ", reference " +
                           std::to_string(ref->width) + "x" + std::to_string(ref->height)};
    }
    return comparePixels(shown, *ref, rule);
}

void keepFailure(const ArgbImage& shown, const std::string& referencePath, const std::string& name) {
    // Transparent reference pixels are not compared; the rest are marked past one level.
    const auto same = [](std::uint32_t ours, std::uint32_t ref) {
        return channel(ref, 24) == 0 || within(ours, ref, 1, 3);
    };
    // An unreadable reference becomes an empty picture, so the shown one is still handed on.
    const Picture ref = reference::readPicture(referencePath).value_or(Picture{});
    reference::keepFailure(name, pixelsOf(shown), ref.pixels(), same);
}

}  // namespace picturetest
