// SPDX-License-Identifier: GPL-3.0-or-later
// Region records: FillRgn paints a region's rectangles with the brush it
// names and PaintRgn with the selected one; both leave the selected brush
// as it was. The rectangles are logical and end before their far corner.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "metafile_bytes.h"
#include "pictures/metafile/metafile.h"

namespace {

using namespace metafiletest;

constexpr int kSide = 32;
constexpr int kRectangle = 43, kSelectObject = 37, kCreateBrush = 39, kFillRgn = 71, kPaintRgn = 74;
constexpr std::int32_t kNullPen = std::int32_t(0x80000008u), kBlackBrush = std::int32_t(0x80000004u);

std::vector<std::uint32_t> play(const Bytes& body) {
    const Bytes bytes = emfShowing(body, kSide, kSide);
    auto m = pictures::readMetafile(bytes.data(), bytes.size());
    if (!m.ok()) ADD_FAILURE() << m.error();
    if (!m.ok()) return {};
    const pictures::ArgbImage img = pictures::playMetafile(m.value());
    std::vector<std::uint32_t> out;
    for (std::uint32_t p : img.pixels) out.push_back((p >> 24) == 0 ? 0xFFFFFFu : p & 0xFFFFFFu);
    return out;
}

// A region record: bounds and size, then `brush` for FillRgn, then the
// region's header and its rectangles (2..10 x 2..6 and 20..24 x 4..30).
void region(Bytes& b, int type, std::int32_t brush) {
    std::vector<std::int32_t> p = {0, 0, kSide, kSide, 32 + 2 * 16};
    if (type == kFillRgn) p.push_back(brush);
    for (std::int32_t v : {32, 1, 2, 32, 2, 2, 24, 30}) p.push_back(v);
    for (std::int32_t v : {2, 2, 10, 6, 20, 4, 24, 30}) p.push_back(v);
    record(b, type, p);
}

TEST(Region, FillAndPaintCoverTheRectanglesWithTheirBrush) {
    for (int type : {kFillRgn, kPaintRgn}) {
        Bytes b;
        record(b, kSelectObject, {kNullPen});
        record(b, kCreateBrush, {1, 0, 0x0000FF, 0});  // red
        record(b, kSelectObject, {1});
        region(b, type, kBlackBrush);
        // The brush selected before is still the one selected.
        record(b, kRectangle, {26, 26, 31, 31});
        const std::vector<std::uint32_t> shown = play(b);
        ASSERT_EQ(shown.size(), std::size_t(kSide * kSide));
        const std::uint32_t ink = type == kFillRgn ? 0x000000u : 0xFF0000u;
        const char* name = type == kFillRgn ? "FillRgn" : "PaintRgn";
        EXPECT_EQ(shown[2 * kSide + 2], ink) << name << ": first corner";
        EXPECT_EQ(shown[5 * kSide + 9], ink) << name << ": last pixel of the first rectangle";
        EXPECT_EQ(shown[6 * kSide + 9], 0xFFFFFFu) << name << ": below it";
        EXPECT_EQ(shown[29 * kSide + 23], ink) << name << ": last pixel of the second";
        EXPECT_EQ(shown[10 * kSide + 15], 0xFFFFFFu) << name << ": between them";
        EXPECT_EQ(shown[28 * kSide + 28], 0xFF0000u) << name << ": the box after it";
    }
}

}  // namespace
