// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmaps of metafiles stretched onto device pixels: which source pixels
// each device pixel shows in each stretch mode, mirroring, and the raster
// operation with what is already there.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "metafile_bytes.h"
#include "pictures/metafile/metafile.h"

namespace {

using namespace metafiletest;

constexpr std::uint32_t kSrcCopy = 0x00CC0020, kSrcPaint = 0x00EE0086, kSrcAnd = 0x008800C6;
constexpr int kAndScans = 1, kOrScans = 2, kDeleteScans = 3;

// STRETCHDIBITS of a one-row 24-bit bitmap of `row` (0x00RRGGBB) onto row 5,
// from `x` and `destWidth` pixels wide (negative mirrors it).
void stretchRow(Bytes& b, const std::vector<std::uint32_t>& row, int x, int destWidth, std::uint32_t rop) {
    const int w = int(row.size());
    const std::size_t at = b.size();
    Bytes bits;
    for (std::uint32_t c : row) bits.push_back(std::uint8_t(c)), bits.push_back(std::uint8_t(c >> 8)),
        bits.push_back(std::uint8_t(c >> 16));
    while (bits.size() % 4) bits.push_back(0);
    record(b, 81, {0, 0, 0, 0, x, 5, 0, 0, w, 1, 80, 40, 120, std::int32_t(bits.size()), 0, std::int32_t(rop),
                   destWidth, 1});
    for (std::int32_t v : {40, w, 1}) put32(b, std::uint32_t(v));
    put16(b, 1), put16(b, 24);
    for (int i = 0; i < 6; ++i) put32(b, 0);
    b.insert(b.end(), bits.begin(), bits.end());
    set32(b, at + 4, std::uint32_t(b.size() - at));
}

// The colours of row 5 from x = 10 on, 0x00RRGGBB, undrawn pixels as white.
std::vector<std::uint32_t> playRow(const Bytes& body, int count) {
    const Bytes bytes = emf(body);
    auto m = pictures::readMetafile(bytes.data(), bytes.size());
    EXPECT_TRUE(m.ok());
    if (!m.ok()) return {};
    const pictures::ArgbImage img = pictures::playMetafile(m.value());
    std::vector<std::uint32_t> out;
    for (int x = 10; x < 10 + count; ++x) {
        const std::uint32_t p = img.pixels[std::size_t(5) * img.width + x];
        out.push_back((p >> 24) == 0 ? 0xFFFFFFu : p & 0xFFFFFFu);
    }
    return out;
}

constexpr std::uint32_t K = 0x000000, W = 0xFFFFFF, R = 0xFF0000, G = 0x00FF00, B = 0x0000FF;

TEST(MetafileBitmap, StretchModesPickOrCombineTheSourcePixels) {
    const std::vector<std::uint32_t> source = {R, G, B, K, W, R};
    const struct {
        const char* name;
        int mode, destWidth;
        std::vector<std::uint32_t> shown;
    } cases[] = {
        {"same size", kAndScans, 6, {R, G, B, K, W, R}},
        {"doubled: each twice", kAndScans, 12, {R, R, G, G, B, B, K, K, W, W, R, R}},
        // Device centres fall at 0.75, 2.25, 3.75 and 5.25 of the source.
        {"shrunk, one kept", kDeleteScans, 4, {R, B, K, R}},
        // Source centres fall at 0.33, 1, 1.67, 2.33, 3 and 3.67 of the
        // device; one on a border counts to the pixel before it.
        {"shrunk by AND", kAndScans, 4, {R & G, B, K, R}},
        {"shrunk by OR", kOrScans, 4, {R | G, B, W, R}},
        {"mirrored", kAndScans, -6, {R, W, K, B, G, R}},
    };
    for (const auto& c : cases) {
        Bytes body;
        record(body, 21, {c.mode});  // SETSTRETCHBLTMODE
        // A mirrored bitmap lies left of its reference point.
        const int count = c.destWidth < 0 ? -c.destWidth : c.destWidth;
        stretchRow(body, source, c.destWidth < 0 ? 10 + count : 10, c.destWidth, kSrcCopy);
        EXPECT_EQ(playRow(body, count), c.shown) << c.name;
    }
}

TEST(MetafileBitmap, RasterOperationMeetsWhatIsThere) {
    // A blue row under a bitmap of black, white and red, then the bitmap
    // ORed and ANDed onto it.
    const std::vector<std::uint32_t> under = {B, B, B}, top = {K, W, R};
    const struct {
        std::uint32_t rop;
        std::vector<std::uint32_t> shown;
    } cases[] = {
        {kSrcCopy, {K, W, R}},
        {kSrcPaint, {B, W, R | B}},
        {kSrcAnd, {K, B, 0}},
    };
    for (const auto& c : cases) {
        Bytes body;
        stretchRow(body, under, 10, 3, kSrcCopy);
        stretchRow(body, top, 10, 3, c.rop);
        EXPECT_EQ(playRow(body, 3), c.shown) << std::hex << c.rop;
    }
}

}  // namespace
