// SPDX-License-Identifier: GPL-3.0-or-later
#include "coarse_compare.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace metafiletest {
namespace {

using Cell = std::array<int, 3>;
constexpr int kCell = 4;
constexpr int kTolerance = 64;

// Blends each channel over white in integers and leaves the top byte zero: a black pixel at alpha
// 128 gives 255 * 127 / 255 = 127.
std::uint32_t onWhite(std::uint32_t p) {
    const unsigned a = p >> 24;
    std::uint32_t out = 0;
    for (int s = 0; s <= 16; s += 8) {
        const unsigned c = (p >> s) & 0xFF;
        out |= ((c * a + 255 * (255 - a)) / 255) << s;
    }
    return out;
}

// Walks the target size, not the image's own, and takes the nearest source pixel, so two images of
// different sizes yield grids that can be compared cell by cell. With a source 20 wide and a
// target 10 wide, x = 5 reads column 10.
std::vector<Cell> cells(const pictures::ArgbImage& img, int width, int height, int cw, int ch) {
    std::vector<Cell> out(std::size_t(cw) * ch, Cell{0, 0, 0});
    std::vector<int> counts(out.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int sx = x * img.width / width, sy = y * img.height / height;
            const std::uint32_t p = onWhite(img.pixels[std::size_t(sy) * img.width + sx]);
            const std::size_t c = std::size_t(y / kCell) * cw + x / kCell;
            out[c][0] += (p >> 16) & 0xFF;
            out[c][1] += (p >> 8) & 0xFF;
            out[c][2] += p & 0xFF;
            ++counts[c];
        }
    // Cells at the right and bottom edges may hold fewer than 16 pixels, so each sum is divided by
    // its own count: a width of 10 makes three columns, the last 2 pixels wide.
    for (std::size_t i = 0; i < out.size(); ++i)
        for (int& v : out[i]) v /= std::max(1, counts[i]);
    return out;
}

bool close(const Cell& a, const Cell& b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > kTolerance) return false;
    return true;
}

// The tolerance applies here too, so faint marks count as blank: 4 black pixels among 16 white
// ones average 191, just 64 below 255.
bool white(const Cell& c) { return close(c, Cell{255, 255, 255}); }

}  // namespace

double coarseAgreement(const pictures::ArgbImage& actual, const pictures::ArgbImage& expected) {
    const int w = expected.width, h = expected.height;
    if (w <= 0 || h <= 0 || actual.width <= 0 || actual.height <= 0) return 0;
    const int cw = (w + kCell - 1) / kCell, ch = (h + kCell - 1) / kCell;
    const std::vector<Cell> a = cells(actual, w, h, cw, ch), e = cells(expected, w, h, cw, ch);
    auto near = [&](const std::vector<Cell>& other, int x, int y, const Cell& c) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < cw && ny < ch && close(other[std::size_t(ny) * cw + nx], c)) return true;
            }
        return false;
    };
    int considered = 0, agreed = 0;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            const std::size_t i = std::size_t(y) * cw + x;
            if (white(a[i]) && white(e[i])) continue;
            ++considered;
            // The match must hold both ways. Checking one side alone would let a cell pass
            // although the other picture's content there has no counterpart.
            if (near(e, x, y, a[i]) && near(a, x, y, e[i])) ++agreed;
        }
    return considered ? double(agreed) / considered : 1.0;
}

}  // namespace metafiletest
