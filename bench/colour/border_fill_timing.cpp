// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface's border fill of a whole 4096 x 4096 picture beside
// memset of the same bytes, timed in turns in one run so that both see the
// same machine: on a shared machine the other programs' use of memory moves
// every figure, and the fastest of many turns is the steadiest. Two fills:
// one that changes every pixel (white to red, as the fill test does) and one
// that paints the colour already there (清除影像 on a clear picture).
//
// border_fill_timing [TURNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "raster/surface.h"

namespace {

constexpr int kSide = 4096;
constexpr raster::Colour kRed = 0x0000FF;
constexpr raster::Colour kWhite = 0xFFFFFF;
constexpr raster::Colour kAbsentBorder = 0x000000;

template <class F>
double millisecondsOf(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Figures {
    std::vector<double> times;
    double best() const { return *std::min_element(times.begin(), times.end()); }
    double median() const {
        std::vector<double> t = times;
        std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
        return t[t.size() / 2];
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int turns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    raster::Surface s(kSide, kSide);
    const std::size_t bytes = s.bytesPerLine() * static_cast<std::size_t>(s.height());
    volatile std::uint32_t sink = 0;
    Figures memsetTimes, changingFill, unchangedFill;
    for (int i = 0; i < turns; ++i) {
        // memset to 0xFF leaves every pixel white.
        memsetTimes.times.push_back(millisecondsOf([&] { std::memset(s.bits(), 0xFF, bytes); }));
        sink = sink + s.bits()[bytes / 8];
        s.setBrushColour(kWhite);
        unchangedFill.times.push_back(millisecondsOf([&] { s.floodFillBorder({10, 0}, kAbsentBorder); }));
        s.setBrushColour(kRed);
        changingFill.times.push_back(millisecondsOf([&] { s.floodFillBorder({10, 0}, kAbsentBorder); }));
        sink = sink + s.bits()[bytes / 8];
    }
    std::printf("%d turns, 4096 x 4096 pixels, milliseconds: fastest, median\n", turns);
    std::printf("%-34s %8.2f %8.2f\n", "memset", memsetTimes.best(), memsetTimes.median());
    std::printf("%-34s %8.2f %8.2f\n", "border fill, every pixel changes", changingFill.best(), changingFill.median());
    std::printf("%-34s %8.2f %8.2f\n", "border fill, same colour", unchangedFill.best(), unchangedFill.median());
    std::printf("ratio over memset (fastest, median):\n");
    std::printf("%-34s %8.2f %8.2f\n", "border fill, every pixel changes", changingFill.best() / memsetTimes.best(),
                changingFill.median() / memsetTimes.median());
    std::printf("%-34s %8.2f %8.2f\n", "border fill, same colour", unchangedFill.best() / memsetTimes.best(),
                unchangedFill.median() / memsetTimes.median());
    return 0;
}
