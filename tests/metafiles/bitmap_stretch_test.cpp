// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmaps of metafiles stretched onto device pixels: which source pixels
// each device pixel shows in each stretch mode, mirroring, and the raster
// operation with what is already there; alpha blends of premultiplied
// bitmaps; blits through a mask.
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


// ALPHABLEND of a `w` x `h` top-down 32-bit bitmap (0xAARRGGBB, colours
// premultiplied) at (10, 5), `destW` x `destH` pixels, with the source's
// alpha and the constant alpha `constant`.
Bytes alphaBlend(const std::vector<std::uint32_t>& pixels, int w, int h, int destW, int destH, int constant) {
    Bytes b;
    record(b, 114, {0, 0, 0, 0, 10, 5, destW, destH, std::int32_t((1u << 24) | (unsigned(constant) << 16)), 0, 0,
                    0x3F800000, 0, 0, 0x3F800000, 0, 0, 0, 0, 108, 40, 148, std::int32_t(pixels.size() * 4), w, h});
    for (std::int32_t v : {40, w, -h}) put32(b, std::uint32_t(v));
    put16(b, 1), put16(b, 32);
    for (int i = 0; i < 6; ++i) put32(b, 0);
    for (std::uint32_t p : pixels) put32(b, p);
    set32(b, 4, std::uint32_t(b.size()));
    return b;
}

TEST(MetafileBitmap, AlphaBlendTakesItsOwnSourcePixels) {
    // Shrunk from 5 x 5 onto 3 x 3, the rows come from the top: the source
    // row nearest to each device row's top edge (0, 2, 3); the columns are
    // counted the same way from the right (1, 2, 4). Red says the column,
    // green the row.
    std::vector<std::uint32_t> grid;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) grid.push_back(0xFF000000u | std::uint32_t(x * 0x30) << 16 | std::uint32_t(y * 0x30) << 8);
    const Bytes bytes = emf(alphaBlend(grid, 5, 5, 3, 3, 255));
    auto m = pictures::readMetafile(bytes.data(), bytes.size());
    ASSERT_TRUE(m.ok());
    const pictures::ArgbImage img = pictures::playMetafile(m.value());
    const int cols[] = {1, 2, 4}, rows[] = {0, 2, 3};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(img.pixels[std::size_t(5 + j) * img.width + 10 + i],
                      0xFF000000u | std::uint32_t(cols[i] * 0x30) << 16 | std::uint32_t(rows[j] * 0x30) << 8)
                << i << ", " << j;
}

TEST(MetafileBitmap, AlphaBlendOfPremultipliedSource) {
    // Over a white row: a half-covered dark red keeps half the white, and
    // the constant alpha scales the source, colour and coverage alike.
    const struct {
        std::uint32_t source;
        int constant;
        std::uint32_t shown;
    } cases[] = {
        {0xFF102030, 255, 0x102030},
        {0x80400000, 255, 0xBF7F7F},
        {0xFF800000, 0x80, 0xBF7F7F},
    };
    for (const auto& c : cases) {
        Bytes body;
        stretchRow(body, {W}, 10, 1, kSrcCopy);
        const Bytes blend = alphaBlend({c.source}, 1, 1, 1, 1, c.constant);
        body.insert(body.end(), blend.begin(), blend.end());
        EXPECT_EQ(playRow(body, 1), std::vector<std::uint32_t>{c.shown}) << std::hex << c.source;
    }
}


TEST(MetafileBitmap, SetDiBitsToDeviceIsPlacedButNotScaled) {
    // Logical units of two pixels: the bitmap's corner goes where (3, 2)
    // maps, (6, 4), and its two pixels stay two pixels.
    Bytes body;
    record(body, 17, {8});      // SETMAPMODE, anisotropic
    record(body, 9, {1, 1});    // SETWINDOWEXTEX
    record(body, 11, {2, 2});   // SETVIEWPORTEXTEX
    const std::size_t start = body.size();
    record(body, 80, {0, 0, 0, 0, 3, 2, 0, 0, 2, 1, 76, 40, 116, 8, 0, 0, 1});
    for (std::int32_t v : {40, 2, 1}) put32(body, std::uint32_t(v));
    put16(body, 1), put16(body, 24);
    for (int i = 0; i < 6; ++i) put32(body, 0);
    for (std::uint8_t v : {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00}) body.push_back(v);  // red, green
    set32(body, start + 4, std::uint32_t(body.size() - start));
    const Bytes bytes = emf(body);
    auto m = pictures::readMetafile(bytes.data(), bytes.size());
    ASSERT_TRUE(m.ok());
    const pictures::ArgbImage img = pictures::playMetafile(m.value());
    auto at = [&](int x, int y) {
        const std::uint32_t p = img.pixels[std::size_t(y) * img.width + x];
        return (p >> 24) == 0 ? W : p & 0xFFFFFFu;
    };
    EXPECT_EQ(at(6, 4), R);
    EXPECT_EQ(at(7, 4), G);
    EXPECT_EQ(at(8, 4), W);
    EXPECT_EQ(at(6, 5), W);
}


TEST(MetafileBitmap, MaskBltUsesTheMaskToChooseTheOperation) {
    // Source red, green; mask set, clear. Three pixels wide over blue, the
    // mask repeats and the third pixel finds no source.
    constexpr std::uint32_t kBlackBackground = 0x00CC0020, kKeepBackground = 0xAACC0020;
    const struct {
        std::uint32_t rop;
        std::vector<std::uint32_t> shown;
    } cases[] = {
        {kBlackBackground, {R, K, B}},
        {kKeepBackground, {R, B, B}},
    };
    for (const auto& c : cases) {
        Bytes body;
        stretchRow(body, {B, B, B}, 10, 3, kSrcCopy);
        const std::size_t start = body.size();
        record(body, 78, {0, 0, 0, 0, 10, 5, 3, 1, std::int32_t(c.rop), 0, 0, 0x3F800000, 0, 0, 0x3F800000, 0, 0,
                          0, 0, 128, 40, 168, 8, 0, 0, 0, 176, 48, 224, 4});
        for (std::int32_t v : {40, 2, 1}) put32(body, std::uint32_t(v));
        put16(body, 1), put16(body, 24);
        for (int i = 0; i < 6; ++i) put32(body, 0);
        for (std::uint8_t v : {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00}) body.push_back(v);
        for (std::int32_t v : {40, 2, 1}) put32(body, std::uint32_t(v));
        put16(body, 1), put16(body, 1);
        for (int i = 0; i < 6; ++i) put32(body, 0);
        put32(body, 0x000000), put32(body, 0xFFFFFF);
        put32(body, 0x80);
        set32(body, start + 4, std::uint32_t(body.size() - start));
        EXPECT_EQ(playRow(body, 3), c.shown) << std::hex << c.rop;
    }
}


TEST(MetafileBitmap, PlgBltFillsTheBoxToTheFourthCorner) {
    // Red, green onto the points (10, 5), (14, 5), (10, 6): four pixels,
    // two of each; through a mask of set, clear the clear half is black.
    for (bool masked : {false, true}) {
        Bytes body;
        const std::size_t start = body.size();
        record(body, 79, {0, 0, 0, 0, 10, 5, 14, 5, 10, 6, 0, 0, 2, 1, 0x3F800000, 0, 0, 0x3F800000, 0, 0, 0, 0, 140,
                          40, 180, 8, 0, 0, 0, masked ? 188 : 0, masked ? 48 : 0, masked ? 236 : 0, masked ? 4 : 0});
        for (std::int32_t v : {40, 2, 1}) put32(body, std::uint32_t(v));
        put16(body, 1), put16(body, 24);
        for (int i = 0; i < 6; ++i) put32(body, 0);
        for (std::uint8_t v : {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00}) body.push_back(v);
        if (masked) {
            for (std::int32_t v : {40, 2, 1}) put32(body, std::uint32_t(v));
            put16(body, 1), put16(body, 1);
            for (int i = 0; i < 6; ++i) put32(body, 0);
            put32(body, 0x000000), put32(body, 0xFFFFFF);
            put32(body, 0x80);
        }
        set32(body, start + 4, std::uint32_t(body.size() - start));
        const std::vector<std::uint32_t> shown = masked ? std::vector<std::uint32_t>{R, R, K, K, W}
                                                        : std::vector<std::uint32_t>{R, R, G, G, W};
        EXPECT_EQ(playRow(body, 5), shown) << (masked ? "masked" : "plain");
    }
}

}  // namespace
