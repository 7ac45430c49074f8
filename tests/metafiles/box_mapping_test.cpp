// SPDX-License-Identifier: GPL-3.0-or-later
// Where a box's far edges land under a mapping. The enhanced form stores a
// box with its far edges inside it: the outline's far pixels are where the
// stored corner's device position rounds to, however the mapping scales,
// not one logical unit on from it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "metafile_bytes.h"
#include "pictures/metafile/metafile.h"

namespace {

using namespace metafiletest;

constexpr int kSide = 48;
constexpr int kSetWindowExt = 9, kSetViewportExt = 11, kSetMapMode = 17, kRectangle = 43, kEllipse = 42;

// The columns of row `y` that are not white.
std::vector<int> inkedColumns(const Bytes& body, int y) {
    const Bytes bytes = emfShowing(body, kSide, kSide);
    auto m = pictures::readMetafile(bytes.data(), bytes.size());
    EXPECT_TRUE(m.ok());
    if (!m.ok()) return {};
    const pictures::ArgbImage img = pictures::playMetafile(m.value());
    std::vector<int> out;
    for (int x = 0; x < img.width; ++x) {
        const std::uint32_t p = img.pixels[std::size_t(y * img.width + x)];
        if ((p >> 24) != 0 && (p & 0xFFFFFF) != 0xFFFFFF) out.push_back(x);
    }
    return out;
}

TEST(BoxMapping, FarEdgesAreOneDevicePixelInFromWhereTheFigureEnds) {
    const struct {
        int window, viewport;  // extents of the mapping
        int type;
        std::vector<int> columns;  // of row 20, through the box's middle
    } cases[] = {
        // Unscaled, the box 5..42 ends at 42.
        {100, 100, kRectangle, {5, 42}},
        {100, 100, kEllipse, {5, 42}},
        // 42 logical units are 27.72 device pixels: the far edge is at 28.
        {100, 66, kRectangle, {3, 28}},
    };
    for (const auto& c : cases) {
        Bytes b;
        record(b, kSetMapMode, {8});
        record(b, kSetWindowExt, {c.window, c.window});
        record(b, kSetViewportExt, {c.viewport, c.viewport});
        record(b, c.type, {5, 5, 42, 42});
        EXPECT_EQ(inkedColumns(b, 20), c.columns) << c.window << " to " << c.viewport;
    }
}

// A wide inside-frame pen keeps a box's outline inside the box; an
// ordinary pen of the same width straddles the box's edge.
TEST(BoxMapping, InsideFramePenStaysInsideTheBox) {
    for (int style : {0, 6}) {
        Bytes b;
        record(b, 38, {1, style, 7, 0, 0});  // a black pen 7 wide
        record(b, 37, {1});
        record(b, kRectangle, {10, 10, 37, 37});
        const std::vector<int> columns = inkedColumns(b, 24);
        ASSERT_FALSE(columns.empty());
        if (style == 6) {
            EXPECT_EQ(columns.front(), 10) << "inside frame: the left edge";
            EXPECT_EQ(columns.back(), 37) << "inside frame: the right edge";
        } else {
            EXPECT_LT(columns.front(), 10) << "centred pen: past the left edge";
            EXPECT_GT(columns.back(), 37) << "centred pen: past the right edge";
        }
    }
}

// An old-form file's own viewport replaces the mapping its placeable header
// set up: the picture keeps the header's size, the drawing is scaled.
TEST(BoxMapping, OldFormViewportRecordsReplaceTheHeadersMapping) {
    for (bool ownViewport : {false, true}) {
        Bytes body;
        wmfRecord(body, 0x0103, {8});  // anisotropic
        wmfRecord(body, 0x020C, {48, 48});
        if (ownViewport) wmfRecord(body, 0x020E, {24, 24});
        wmfRecord(body, 0x041B, {40, 40, 4, 4});  // bottom, right, top, left
        const Bytes bytes = wmfShowing(body, kSide, kSide);
        auto m = pictures::readMetafile(bytes.data(), bytes.size());
        ASSERT_TRUE(m.ok()) << m.error();
        const pictures::ArgbImage img = pictures::playMetafile(m.value());
        ASSERT_EQ(img.width, kSide);
        std::vector<int> columns;
        for (int x = 0; x < img.width; ++x) {
            const std::uint32_t p = img.pixels[std::size_t(10 * img.width + x)];
            if ((p >> 24) != 0 && (p & 0xFFFFFF) != 0xFFFFFF) columns.push_back(x);
        }
        const std::vector<int> want = ownViewport ? std::vector<int>{2, 19} : std::vector<int>{4, 39};
        EXPECT_EQ(columns, want) << (ownViewport ? "with" : "without") << " the file's viewport";
    }
}

}  // namespace
