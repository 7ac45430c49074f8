// SPDX-License-Identifier: GPL-3.0-or-later
// Raster operations of played figures. Office programs clip a gradient to a
// shape without a clip: they draw the gradient's rings with XOR, paint the
// shape black through AND, and draw the rings with XOR again, so that
// outside the shape the two passes cancel to the background.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "metafile_bytes.h"
#include "pictures/metafile/metafile.h"
#include "played_on_white.h"

namespace {

using namespace metafiletest;

constexpr int kSide = 48;
constexpr int kXorPen = 7, kMaskPen = 9, kCopyPen = 13;
constexpr std::uint32_t kNoPen = 0xFFFFFFFFu;

struct Pt {
    int x, y;
};

// A polygon round the picture's centre: `corners` points on a circle.
std::vector<Pt> circle(double radius, int corners) {
    std::vector<Pt> pts;
    for (int i = 0; i < corners; ++i) {
        const double a = 2 * M_PI * (i + 0.5) / corners;
        pts.push_back({int(std::lround(kSide / 2.0 + radius * std::cos(a))),
                       int(std::lround(kSide / 2.0 + radius * std::sin(a)))});
    }
    return pts;
}

// The same drawing written in either metafile form: a pen and a brush
// replaced in their slots before each figure.
class Script {
public:
    explicit Script(bool enhanced) : enhanced_(enhanced) {
        if (!enhanced_) {
            // The old form has no stock objects: the two slots are filled first.
            wmfRecord(body_, 0x02FA, {5, 0, 0, 0, 0});
            wmfRecord(body_, 0x02FC, {0, 0, 0, 0});
        }
    }

    void rasterOp(int op) {
        if (enhanced_) record(body_, 20, {op});
        else wmfRecord(body_, 0x0104, {std::int16_t(op)});
    }
    // kNoPen selects a null pen.
    void pen(std::uint32_t colour) {
        const int style = colour == kNoPen ? 5 : 0;
        const std::uint32_t c = colour == kNoPen ? 0 : colour;
        if (enhanced_) {
            record(body_, 40, {1});
            record(body_, 38, {1, style, 0, 0, std::int32_t(c)});
            record(body_, 37, {1});
        } else {
            wmfRecord(body_, 0x01F0, {0});
            wmfRecord(body_, 0x02FA, {std::int16_t(style), 0, 0, std::int16_t(c & 0xFFFF), std::int16_t(c >> 16)});
            wmfRecord(body_, 0x012D, {0});
        }
    }
    void brush(std::uint32_t colour) {
        if (enhanced_) {
            record(body_, 40, {2});
            record(body_, 39, {2, 0, std::int32_t(colour), 0});
            record(body_, 37, {2});
        } else {
            wmfRecord(body_, 0x01F0, {1});
            wmfRecord(body_, 0x02FC, {0, std::int16_t(colour & 0xFFFF), std::int16_t(colour >> 16), 0});
            wmfRecord(body_, 0x012D, {1});
        }
    }
    void polygon(const std::vector<Pt>& pts) {
        if (enhanced_) {
            std::vector<std::int32_t> params = {0, 0, kSide, kSide, std::int32_t(pts.size())};
            for (Pt p : pts) params.push_back(p.x), params.push_back(p.y);
            record(body_, 3, params);
        } else {
            std::vector<std::int16_t> params = {std::int16_t(pts.size())};
            for (Pt p : pts) params.push_back(std::int16_t(p.x)), params.push_back(std::int16_t(p.y));
            wmfRecord(body_, 0x0324, params);
        }
    }

    // An ellipse in the box of the picture's centre and `radius`.
    void ellipse(int radius) {
        const int l = kSide / 2 - radius, r = kSide / 2 + radius;
        if (enhanced_) record(body_, 42, {l, l, r, r});
        else wmfRecord(body_, 0x0418, {std::int16_t(r), std::int16_t(r), std::int16_t(l), std::int16_t(l)});
    }

    // A rectangle whose record holds the pixels from (l, t) to (r, b).
    void rectangle(int l, int t, int r, int b) {
        if (enhanced_) record(body_, 43, {l, t, r, b});
        else wmfRecord(body_, 0x041B, {std::int16_t(b + 1), std::int16_t(r + 1), std::int16_t(t), std::int16_t(l)});
    }

    // A bitmap operation without a source bitmap over the box at (x, y); in
    // the old form a PatBlt, or with `blit` the short form without a bitmap
    // of that blit record (0x0940, 0x0B41, 0x0922, 0x0B23).
    void patBlt(int x, int y, int w, int h, std::uint32_t rop, std::uint16_t blit = 0) {
        if (!enhanced_ && blit != 0) {
            std::vector<std::int16_t> p = {std::int16_t(rop & 0xFFFF), std::int16_t(rop >> 16)};
            if (blit == 0x0B41 || blit == 0x0B23) p.insert(p.end(), {1, 1});  // the source's size
            p.insert(p.end(), {0, 0, 0, std::int16_t(h), std::int16_t(w), std::int16_t(y), std::int16_t(x)});
            wmfRecord(body_, blit, p);
        } else if (enhanced_) {
            record(body_, 76, {0, 0, kSide, kSide, x, y, w, h, std::int32_t(rop), 0, 0, 0x3F800000, 0, 0,
                               0x3F800000, 0, 0, 0, 0, 0, 0, 0, 0});
        } else {
            wmfRecord(body_, 0x061D, {std::int16_t(rop & 0xFFFF), std::int16_t(rop >> 16), std::int16_t(h),
                                      std::int16_t(w), std::int16_t(y), std::int16_t(x)});
        }
    }

    std::vector<std::uint32_t> play() const {
        return playedOnWhite(enhanced_ ? emfShowing(body_, kSide, kSide) : wmfShowing(body_, kSide, kSide));
    }

private:
    bool enhanced_;
    Bytes body_;
};

enum class Rings { Polygons, Ellipses };

// The rings of a radial gradient from the whole square inwards, each in a
// colour of its own, with a pen of the ring's colour or none.
void gradient(Script& s, Rings figures, bool outlined) {
    const std::uint32_t colours[] = {0x00C06030, 0x0040A020, 0x002080C0, 0x00FF4040, 0x00808000};
    const std::vector<Pt> rings[] = {{{0, 0}, {kSide, 0}, {kSide, kSide}, {0, kSide}},
                                     circle(22, 24), circle(16, 20), circle(10, 16), circle(4, 8)};
    for (int i = 0; i < 5; ++i) {
        s.pen(outlined ? colours[i] : kNoPen);
        s.brush(colours[i]);
        if (figures == Rings::Ellipses && i > 0) s.ellipse(28 - 6 * i);
        else s.polygon(rings[i]);
    }
}

const std::vector<Pt> kMask = circle(19, 32);

TEST(MetafileRasterOp, XorGradientMaskedByAndShowsOnlyInsideTheMask) {
    for (bool enhanced : {true, false})
        for (Rings figures : {Rings::Polygons, Rings::Ellipses})
        for (bool outlined : {false, true}) {
            const std::string name = std::string(enhanced ? "enhanced" : "old form") +
                                     (figures == Rings::Ellipses ? ", ellipses" : "") + (outlined ? ", outlined" : "");
            Script masked(enhanced);
            masked.rasterOp(kXorPen);
            gradient(masked, figures, outlined);
            masked.rasterOp(kMaskPen);
            masked.pen(kNoPen);
            masked.brush(0);
            masked.polygon(kMask);
            masked.rasterOp(kXorPen);
            gradient(masked, figures, outlined);

            // The mask on its own, and the gradient drawn once over it.
            Script mask(enhanced), expected(enhanced);
            for (Script* s : {&mask, &expected}) {
                s->rasterOp(kCopyPen);
                s->pen(kNoPen);
                s->brush(0);
                s->polygon(kMask);
            }
            expected.rasterOp(kXorPen);
            gradient(expected, figures, outlined);

            const std::vector<std::uint32_t> shown = masked.play(), inside = mask.play(), want = expected.play();
            ASSERT_EQ(shown.size(), std::size_t(kSide * kSide)) << name;
            int wrong = 0;
            for (std::size_t i = 0; i < shown.size(); ++i)
                wrong += shown[i] != (inside[i] == 0 ? want[i] : 0xFFFFFFu);
            EXPECT_EQ(wrong, 0) << name << ": pixels that are neither the background nor the gradient";
            EXPECT_EQ(shown[0], 0xFFFFFFu) << name << ": corner";
            EXPECT_NE(shown[kSide / 2 * kSide + kSide / 2], 0xFFFFFFu) << name << ": centre";
        }
}

// A rectangle's inside reaches under its outline's top and left edges, as
// without a pen, and the outline is mixed over it there: under XOR those
// edges hold brush and pen, the bottom and right ones the pen alone.
TEST(MetafileRasterOp, XorRectangleFillsUnderTheOutlinesNearEdges) {
    for (bool enhanced : {true, false}) {
        const char* name = enhanced ? "enhanced" : "old form";
        Script s(enhanced);
        s.rasterOp(kXorPen);
        s.pen(0x0000FF);    // red
        s.brush(0x00FF00);  // green
        s.rectangle(8, 8, 23, 23);
        const std::vector<std::uint32_t> shown = s.play();
        ASSERT_EQ(shown.size(), std::size_t(kSide * kSide)) << name;
        const auto at = [&](int x, int y) { return shown[std::size_t(y) * kSide + x]; };
        const std::uint32_t white = 0xFFFFFF, pen = 0xFF0000, brush = 0x00FF00;
        EXPECT_EQ(at(15, 15), white ^ brush) << name << ": inside";
        for (int i : {8, 15, 22}) {
            EXPECT_EQ(at(8, i), white ^ brush ^ pen) << name << ": left edge at " << i;
            EXPECT_EQ(at(i, 8), white ^ brush ^ pen) << name << ": top edge at " << i;
        }
        for (int i : {8, 15, 23}) {
            EXPECT_EQ(at(23, i), white ^ pen) << name << ": right edge at " << i;
            EXPECT_EQ(at(i, 23), white ^ pen) << name << ": bottom edge at " << i;
        }
        EXPECT_EQ(at(24, 24), white) << name << ": past the box";
    }
}

// Both forms paint a box without a source as the operation's truth table
// combines brush and picture; the pen plays no part, and an operation that
// reads the source has none to read and leaves the box alone.
TEST(MetafileRasterOp, BoxWithoutSourceBitmapIsPaintedAsItsOperationSays) {
    const struct {
        std::uint32_t rop, inside;  // as shown: 0xRRGGBB
    } cases[] = {
        {0x00F00021, 0xFF0000},  // the brush
        {0x00000042, 0x000000},  // black
        {0x00FF0062, 0xFFFFFF},  // white
        {0x00AA0029, 0x808080},  // the picture as it is
        {0x00550009, 0x7F7F7F},  // the picture inverted
        {0x005A0049, 0x7F8080},  // brush XOR picture
        {0x000F0001, 0x00FFFF},  // the brush inverted
        {0x00A000C9, 0x800000},  // brush AND picture
        {0x00CC0020, 0x808080},  // the source: there is none
        {0x00660046, 0x808080},  // source XOR picture: likewise
    };
    // The enhanced form's blit, the old form's PatBlt and its four blits.
    const std::uint16_t forms[] = {0, 0, 0x0940, 0x0B41, 0x0922, 0x0B23};
    for (std::size_t form = 0; form < std::size(forms); ++form)
        for (const auto& c : cases) {
            const bool enhanced = form == 0;
            const std::string name = std::string(enhanced ? "enhanced" : "old form") + " record " +
                                     std::to_string(forms[form]) + ", operation " + std::to_string(c.rop);
            Script s(enhanced);
            s.pen(kNoPen);
            s.brush(0x808080);
            s.polygon({{0, 0}, {kSide, 0}, {kSide, kSide}, {0, kSide}});
            s.pen(0x00FF00);
            s.brush(0x0000FF);  // red
            s.patBlt(8, 8, 16, 16, c.rop, forms[form]);
            const std::vector<std::uint32_t> shown = s.play();
            ASSERT_EQ(shown.size(), std::size_t(kSide * kSide)) << name;
            EXPECT_EQ(shown[8 * kSide + 8], c.inside) << name << ": first pixel";
            EXPECT_EQ(shown[23 * kSide + 23], c.inside) << name << ": last pixel";
            EXPECT_EQ(shown[24 * kSide + 24], 0x808080u) << name << ": past the box";
            EXPECT_EQ(shown[7 * kSide + 8], 0x808080u) << name << ": above the box";
        }
}

}  // namespace
