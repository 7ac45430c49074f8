// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface's border fill of a whole picture beside memset of the
// same bytes, at every size from the start-up picture to the largest the
// program takes, timed in turns in one run so that both see the same machine:
// on a shared machine the other programs' use of memory moves every figure,
// and the fastest of many turns is the steadiest. Two fills: one that changes
// every pixel (white to red, as the fill test does) and one that paints the
// colour already there (清除影像 on a clear picture). Each size is filled
// a few times before the turns are timed, so that what is timed is a fill of
// a picture the program has been working on, not the first touch of memory.
//
// border_fill_timing [TURNS] [SIDE|WxH ...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "raster/surface.h"

namespace {

constexpr raster::Colour kRed = 0x0000FF;
constexpr raster::Colour kWhite = 0xFFFFFF;
constexpr raster::Colour kAbsentBorder = 0x000000;
constexpr int kWarmUp = 2;

struct Size {
    int width;
    int height;
};

// The picture made at start-up, then squares up to 2^28 pixels.
const Size kSizes[] = {{683, 456}, {1024, 1024}, {2048, 2048}, {4096, 4096}, {8192, 8192}, {16384, 16384}};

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

struct Result {
    Size size;
    Figures memsetTimes, changingFill, unchangedFill;
    double nanosecondsPerPixel(const Figures& f) const {
        return f.median() * 1e6 / (static_cast<double>(size.width) * size.height);
    }
};

// Small pictures get more turns, so that each size is timed over about as
// many bytes as the 4096 x 4096 picture's turns are.
int turnsFor(Size size, int turns) {
    const double pixels = static_cast<double>(size.width) * size.height;
    const double scaled = turns * (4096.0 * 4096.0) / pixels;
    return static_cast<int>(std::clamp(scaled, static_cast<double>(std::max(5, turns / 4)), turns * 50.0));
}

Result measure(Size size, int turns) {
    Result r{size, {}, {}, {}};
    raster::Surface s(size.width, size.height);
    const std::size_t bytes = s.bytesPerLine() * static_cast<std::size_t>(s.height());
    volatile std::uint32_t sink = 0;
    for (int i = -kWarmUp; i < turns; ++i) {
        // memset to 0xFF leaves every pixel white.
        const double m = millisecondsOf([&] { std::memset(s.bits(), 0xFF, bytes); });
        sink = sink + s.bits()[bytes / 8];
        s.setBrushColour(kWhite);
        const double same = millisecondsOf([&] { s.floodFillBorder({10, 0}, kAbsentBorder); });
        s.setBrushColour(kRed);
        const double changing = millisecondsOf([&] { s.floodFillBorder({10, 0}, kAbsentBorder); });
        sink = sink + s.bits()[bytes / 8];
        if (i < 0) continue;
        r.memsetTimes.times.push_back(m);
        r.unchangedFill.times.push_back(same);
        r.changingFill.times.push_back(changing);
    }
    return r;
}

bool parseSize(const char* text, Size& size) {
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    long h = w;
    if (*end == 'x') h = std::strtol(end + 1, &end, 10);
    if (*end != '\0' || w < 11 || h < 1 || w * h > (1L << 28)) return false;
    size = Size{static_cast<int>(w), static_cast<int>(h)};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int turns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::vector<Size> sizes;
    for (int i = 2; i < argc; ++i) {
        Size size{};
        if (!parseSize(argv[i], size)) {
            std::fprintf(stderr, "border_fill_timing: %s is not a size from 11 x 1 to 2^28 pixels\n", argv[i]);
            return 1;
        }
        sizes.push_back(size);
    }
    if (sizes.empty()) sizes.assign(std::begin(kSizes), std::end(kSizes));

    std::vector<Result> results;
    std::printf("milliseconds: fastest, median\n");
    std::printf("%-13s %6s %17s %17s %17s\n", "size", "turns", "memset", "fill, all change", "fill, same colour");
    for (const Size& size : sizes) {
        const int n = turnsFor(size, turns);
        results.push_back(measure(size, n));
        const Result& r = results.back();
        std::printf("%5d x %-5d %6d %8.4f %8.4f %8.4f %8.4f %8.4f %8.4f\n", size.width, size.height, n,
                    r.memsetTimes.best(), r.memsetTimes.median(), r.changingFill.best(), r.changingFill.median(),
                    r.unchangedFill.best(), r.unchangedFill.median());
        std::fflush(stdout);
    }
    std::printf("\nratio over memset (fastest, median), and the fill's median nanoseconds a pixel:\n");
    std::printf("%-13s %17s %17s %10s\n", "size", "fill, all change", "fill, same colour", "ns/pixel");
    for (const Result& r : results) {
        std::printf("%5d x %-5d %8.2f %8.2f %8.2f %8.2f %10.3f\n", r.size.width, r.size.height,
                    r.changingFill.best() / r.memsetTimes.best(), r.changingFill.median() / r.memsetTimes.median(),
                    r.unchangedFill.best() / r.memsetTimes.best(), r.unchangedFill.median() / r.memsetTimes.median(),
                    r.nanosecondsPerPixel(r.changingFill));
    }
    // The fill's cost a pixel against the 8192 x 8192 picture's, when both were timed.
    const auto find = [&](int side) -> const Result* {
        for (const Result& r : results)
            if (r.size.width == side && r.size.height == side) return &r;
        return nullptr;
    };
    if (const Result* base = find(8192)) {
        if (const Result* largest = find(16384)) {
            std::printf("\nper pixel, 16384 x 16384 over 8192 x 8192 (median): fill, all change %.2f; memset %.2f\n",
                        largest->nanosecondsPerPixel(largest->changingFill) /
                            base->nanosecondsPerPixel(base->changingFill),
                        largest->nanosecondsPerPixel(largest->memsetTimes) /
                            base->nanosecondsPerPixel(base->memsetTimes));
        }
    }
    return 0;
}
