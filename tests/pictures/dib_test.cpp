// SPDX-License-Identifier: GPL-3.0-or-later
// Small DIBs whose pixels are known: colour tables shorter than the depth,
// row order, bit field widening, and the pixels RLE codes skip.
#include <gtest/gtest.h>

#include "pictures/dib/bmp_codec.h"
#include "pictures/dib/dib.h"
#include "test_bytes.h"

namespace {

using namespace testbytes;

struct DibCase {
    std::string name;
    DibHeader header;
    Bytes table;  // masks and colour table, between the header and the bits
    Bytes bits;
    std::vector<std::uint32_t> pixels;  // top row first, as decodeDib gives them
};

Bytes entry(std::uint32_t rgb) { return {std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16), 0}; }

const std::vector<DibCase> kCases = {
    {"IndexBeyondShortPaletteIsBlack", {2, 1, 8, 0, 40, 2}, entry(0x112233) + entry(0x445566), {1, 5, 0, 0},
     {0xFF445566, 0xFF000000}},
    {"BottomUpRowsComeLastFirst", {1, 2, 24}, {}, {1, 2, 3, 0, 4, 5, 6, 0}, {0xFF060504, 0xFF030201}},
    {"TopDownRowsComeInOrder", {1, -2, 24}, {}, {1, 2, 3, 0, 4, 5, 6, 0}, {0xFF030201, 0xFF060504}},
    {"Bits565WidenToFullWhite", {2, 1, 16, 3}, Bytes{0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0},
     {0xFF, 0xFF, 0x1F, 0x00}, {0xFFFFFFFF, 0xFF0000FF}},
    {"Rle8DeltaAndEndOfLineSkipPixels", {3, 2, 8, 1, 40, 2}, entry(0xFF0000) + entry(0x00FF00),
     {1, 1, 0, 0, 0, 2, 2, 0, 1, 0, 0, 1}, {0x00000000, 0x00000000, 0xFFFF0000, 0xFF00FF00, 0x00000000, 0x00000000}},
    {"Rle4RunAlternatesItsTwoColours", {3, 1, 4, 2, 40, 2}, entry(0xFF0000) + entry(0x00FF00), {3, 0x01, 0, 1},
     {0xFFFF0000, 0xFF00FF00, 0xFFFF0000}},
    {"RleRunPastTheRightEdgeIsCut", {2, 2, 8, 1, 40, 1}, entry(0x0000FF), {5, 0, 0, 1},
     {0x00000000, 0x00000000, 0xFF0000FF, 0xFF0000FF}},
    {"Rle8DeltaToALaterRowSkipsTheRowsBetween", {3, 3, 8, 1, 40, 1}, entry(0x0000FF), {0, 2, 1, 1, 1, 0, 0, 1},
     {0, 0, 0, 0, 0xFF0000FF, 0, 0, 0, 0}},
    {"RleDeltaPastTheLastRowEndsThePicture", {2, 2, 8, 1, 40, 1}, entry(0x0000FF), {1, 0, 0, 2, 0, 9},
     {0, 0, 0xFF0000FF, 0}},
};

bool isRle(const DibCase& c) { return c.header.compression == 1 || c.header.compression == 2; }

class KnownDib : public testing::TestWithParam<DibCase> {};

TEST_P(KnownDib, DecodesToItsPixels) {
    const DibCase& c = GetParam();
    const Bytes info = dibHeader(c.header) + c.table;
    auto image = pictures::decodeDib(info.data(), info.size(), c.bits.data(), c.bits.size());
    ASSERT_TRUE(image.ok()) << image.error();
    EXPECT_EQ(image.value().pixels, c.pixels);
}

// A bitmap file shows skipped pixels as black: the canvas has no transparency.
// Its pixel memory starts uninitialised, so a skipped pixel left unwritten shows.
TEST(KnownDib, BitmapFileShowsSkippedPixelsBlack) {
    for (const DibCase& c : kCases) {
        if (!isRle(c)) continue;
        const Bytes file = bmpFile(c.header, c.table + c.bits, static_cast<std::uint32_t>(c.table.size()));
        auto surface = pictures::readBmp(file.data(), file.size());
        ASSERT_TRUE(surface.ok()) << c.name << ": " << surface.error();
        const raster::Surface& s = *surface.value();
        std::vector<std::uint32_t> shown(s.bits(), s.bits() + std::size_t(s.width()) * s.height());
        std::vector<std::uint32_t> expected = c.pixels;
        for (std::uint32_t& p : expected) p |= 0xFF000000u;
        EXPECT_EQ(shown, expected) << c.name;
    }
}

void PrintTo(const DibCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Dibs, KnownDib, testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

}  // namespace
