// SPDX-License-Identifier: GPL-3.0-or-later
// Properties of the filled figures that the reference pictures cannot show:
// clipping leaves the visible pixels unchanged, extreme coordinates draw
// promptly and sensibly, and the reported rectangle covers every change.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "raster/clip_area.h"
#include "raster/ellipse_rows.h"
#include "raster/surface.h"

namespace {

using raster::Point;
using raster::Rect;
using raster::Surface;

struct Figure {
    std::string name;
    std::function<Rect(Surface&, int dx, int dy)> draw;
};

void setUpPens(Surface& s, int penWidth) {
    s.setPenColour(0x000080);
    s.setPenWidth(penWidth);
    s.setBrushColour(0x40C0FF);
}

std::vector<Figure> figuresCrossingEdges() {
    return {
        {"rectangle", [](Surface& s, int dx, int dy) { return s.rectangle(-10 + dx, 5 + dy, 30 + dx, 60 + dy); }},
        {"roundRect", [](Surface& s, int dx, int dy) { return s.roundRect(70 + dx, -9 + dy, 40 + dx, 30 + dy, 17, 12); }},
        {"ellipse", [](Surface& s, int dx, int dy) { return s.ellipse(-25 + dx, -20 + dy, 90 + dx, 75 + dy); }},
        {"small ellipse", [](Surface& s, int dx, int dy) { return s.ellipse(55 + dx, 40 + dy, 71 + dx, 53 + dy); }},
        // About as narrow as the wide pen, so that its outline is swept.
        {"narrow ellipse", [](Surface& s, int dx, int dy) { return s.ellipse(-3 + dx, 10 + dy, 3 + dx, 60 + dy); }},
        {"narrow roundRect", [](Surface& s, int dx, int dy) { return s.roundRect(50 + dx, -20 + dy, 54 + dx, 30 + dy, 30, 30); }},
        {"polygon", [](Surface& s, int dx, int dy) {
             const Point p[] = {{-20 + dx, 10 + dy}, {80 + dx, -5 + dy}, {30 + dx, 70 + dy}, {40 + dx, 20 + dy}};
             return s.polygon(p, 4);
         }},
    };
}

// A figure drawn on a larger picture and cut out must equal the same figure
// drawn on the small picture, where it is clipped at every edge.
TEST(Shapes, ClippingLeavesVisiblePixelsUnchanged) {
    constexpr int kW = 64, kH = 48, kMargin = 100;
    for (int penWidth : {1, 4}) {
        for (const Figure& f : figuresCrossingEdges()) {
            Surface small(kW, kH), big(kW + 2 * kMargin, kH + 2 * kMargin);
            setUpPens(small, penWidth);
            setUpPens(big, penWidth);
            f.draw(small, 0, 0);
            f.draw(big, kMargin, kMargin);
            int differing = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) differing += small.row(y)[x] != big.row(y + kMargin)[x + kMargin];
            EXPECT_EQ(differing, 0) << f.name << " with pen " << penWidth;
        }
    }
}

std::uint32_t brushOf(const Surface& s) { return raster::toPixel(s.brushColour()); }

bool allPixels(const Surface& s, std::uint32_t value) {
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.row(y)[x] != value) return false;
    return true;
}

// Figures as large as the coordinates allow: the picture lies deep inside,
// so it takes the brush everywhere; the outline is far outside.
TEST(Shapes, ExtremeCoordinatesCoverThePictureWithTheBrush) {
    const std::vector<std::pair<std::string, std::function<void(Surface&)>>> figures = {
        {"ellipse", [](Surface& s) { s.ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
        {"reversed ellipse", [](Surface& s) { s.ellipse(INT_MAX, INT_MAX, INT_MIN, INT_MIN); }},
        {"rectangle", [](Surface& s) { s.rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
        {"roundRect", [](Surface& s) { s.roundRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX); }},
        {"wide ellipse", [](Surface& s) {
             s.setPenWidth(1 << 30);
             s.ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
         }},
        {"polygon", [](Surface& s) {
             const Point p[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
             s.polygon(p, 4);
         }},
    };
    for (const auto& [name, draw] : figures) {
        Surface s(40, 30);
        setUpPens(s, 1);
        draw(s);
        EXPECT_TRUE(allPixels(s, brushOf(s))) << name;
    }
}

// An ellipse 2^31 wide whose left end passes through the picture: the outline
// reaches column 0 on the rows next to its middle, the brush lies right of it.
TEST(Shapes, HugeEllipseEdgeCrossesThePicture) {
    Surface s(16, 4);
    setUpPens(s, 1);
    s.ellipse(0, -(1 << 30), INT_MAX, 1 << 30);
    EXPECT_EQ(s.row(0)[0], s.penPixel());
    EXPECT_EQ(s.row(0)[1], brushOf(s));
    EXPECT_EQ(s.row(0)[15], brushOf(s));
}

// A clip that keeps every pixel: drawing then takes the general path.
raster::ClipMask wholePicture(int width, int height) {
    auto area = std::make_shared<raster::ClipArea>(width, height);
    for (int y = 0; y < height; ++y) area->add(y, 0, width);
    return area;
}

// A figure wholly inside the picture is worked out row by row as it is
// painted, with 64-bit searches on radii below 2^16 and 128-bit ones above;
// under a clip that keeps every pixel it takes the general path instead, and
// both must give the same pixels: small figures of both parities, the tools'
// corners, and figures longer than 2^16 either way.
TEST(Shapes, WholeFiguresMatchTheGeneralPath) {
    struct Case {
        int width, height;
        bool round;
        int left, top, right, bottom;
    };
    std::vector<Case> cases = {{70010, 8, false, 3, 1, 70004, 7}, {8, 70010, false, 1, 3, 7, 70004},
                               {70010, 40, true, 3, 1, 70004, 39}, {400, 300, false, 10, 20, 390, 280},
                               {400, 300, true, 10, 20, 390, 280}};
    for (int w = 2; w < 14; ++w)
        for (int h = 2; h < 14; ++h) cases.push_back({20, 20, (w + h) % 3 == 0, 2, 3, 2 + w, 3 + h});
    for (const Case& c : cases) {
        Surface whole(c.width, c.height), general(c.width, c.height);
        for (Surface* s : {&whole, &general}) {
            setUpPens(*s, 1);
            if (s == &general) s->setClip(wholePicture(c.width, c.height));
            if (c.round)
                s->roundRect(c.left, c.top, c.right, c.bottom, 30, 30);
            else
                s->ellipse(c.left, c.top, c.right, c.bottom);
        }
        const std::size_t n = static_cast<std::size_t>(c.width) * c.height;
        EXPECT_TRUE(std::equal(whole.bits(), whole.bits() + n, general.bits()))
            << (c.round ? "roundRect " : "ellipse ") << c.left << ' ' << c.top << ' ' << c.right << ' ' << c.bottom;
    }
}

// A polygon with a one-pixel pen and plain stores has its outline written
// band by band of rows after the fill; under a clip that keeps every pixel
// it is filled and then outlined edge by edge, and both must give the same
// pixels: edges up, down, flat and steep, points repeated, two points only,
// and corners far outside the picture.
TEST(Shapes, PolygonByBandsMatchesTheGeneralPath) {
    const std::vector<std::vector<Point>> polygons = {
        {{5, 3}, {90, 40}, {20, 75}, {60, 10}, {8, 60}},
        {{50, 2}, {51, 77}, {49, 40}},
        {{3, 30}, {97, 30}, {97, 31}, {3, 70}},
        {{10, 10}, {10, 10}, {80, 70}, {80, 70}, {15, 65}},
        {{7, 71}, {93, 4}},
        {{-4000, -300}, {5000, 40}, {30, 9000}, {45, 20}},
        {{0, 0}, {99, 79}, {0, 79}, {99, 0}},
    };
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        Surface banded(100, 80), general(100, 80);
        for (Surface* s : {&banded, &general}) {
            setUpPens(*s, 1);
            if (s == &general) s->setClip(wholePicture(100, 80));
            s->polygon(polygons[i].data(), polygons[i].size());
        }
        EXPECT_TRUE(std::equal(banded.bits(), banded.bits() + 100 * 80, general.bits())) << "polygon " << i;
    }
    // A dashed pen keeps the outline's dashes.
    Surface dashed(100, 80), general(100, 80);
    for (Surface* s : {&dashed, &general}) {
        setUpPens(*s, 1);
        s->setPenDashes({{5, 3}, 0});
        if (s == &general) s->setClip(wholePicture(100, 80));
        s->polygon(polygons[0].data(), polygons[0].size());
    }
    EXPECT_TRUE(std::equal(dashed.bits(), dashed.bits() + 100 * 80, general.bits())) << "dashed polygon";
}

// Figures work out a run of corner rows together, each row starting its
// search from its neighbour's answer; that must give what each row alone gives,
// on small radii of both parities, where runs are long, and near 2^32.
TEST(Shapes, EllipseRowRunsMatchSingleRows) {
    struct Radii {
        std::uint32_t a, b;
    };
    std::vector<Radii> radii = {{4000000000u, 3}, {3, 4000000000u}, {0xFFFFFFFEu, 0xFFFFFFFFu}, {799, 699},
                                {1u << 31, 1000}};
    for (std::uint32_t a = 0; a < 24; ++a)
        for (std::uint32_t b = 0; b < 24; ++b) radii.push_back({a, b});
    for (const Radii& r : radii) {
        const raster::detail::QuarterEllipse q(r.a, r.b);
        // The whole quarter, or 800 rows inwards from near its flat end.
        const std::uint32_t hi = r.b;
        const std::uint32_t lo = r.b <= 1600 ? (r.b & 1) : r.b - 1600;
        std::vector<raster::detail::EllipseRow> rows((hi - lo) / 2 + 1);
        q.rows(lo, hi, rows.data());
        for (std::uint32_t i = 0; i < rows.size(); ++i) {
            const raster::detail::EllipseRow one = q.row(lo + 2 * i);
            SCOPED_TRACE(testing::Message() << "a " << r.a << " b " << r.b << " y " << lo + 2 * i);
            ASSERT_EQ(rows[i].side, one.side);
            ASSERT_EQ(rows[i].runLo, one.runLo);
            ASSERT_EQ(rows[i].runHi, one.runHi);
        }
    }
}

// The same square as 4 points and as a million points on its edges.
TEST(Shapes, PolygonWithAMillionCollinearPointsMatchesTheSimpleOne) {
    constexpr int kSide = 250000;
    std::vector<Point> many;
    for (int i = 0; i < kSide; ++i) many.push_back({i, 3});
    for (int i = 0; i < kSide; ++i) many.push_back({kSide, 3 + i});
    for (int i = 0; i < kSide; ++i) many.push_back({kSide - i, 3 + kSide});
    for (int i = 0; i < kSide; ++i) many.push_back({0, 3 + kSide - i});
    const Point four[] = {{0, 3}, {kSide, 3}, {kSide, 3 + kSide}, {0, 3 + kSide}};
    Surface a(64, 48), b(64, 48);
    setUpPens(a, 1);
    setUpPens(b, 1);
    a.polygon(many.data(), many.size());
    b.polygon(four, 4);
    EXPECT_EQ(std::vector<std::uint32_t>(a.bits(), a.bits() + 64 * 48),
              std::vector<std::uint32_t>(b.bits(), b.bits() + 64 * 48));
}

// Every pixel an operation changes lies in the rectangle it returns.
TEST(Shapes, ChangedRectangleCoversEveryChangedPixel) {
    const std::vector<std::pair<std::string, std::function<Rect(Surface&)>>> ops = {
        {"rectangle", [](Surface& s) { return s.rectangle(50, 30, 10, 5); }},
        {"wide rectangle", [](Surface& s) {
             s.setPenWidth(7);
             return s.rectangle(10, 5, 50, 30);
         }},
        {"roundRect", [](Surface& s) { return s.roundRect(-5, 8, 40, 70, 30, 22); }},
        {"wide roundRect", [](Surface& s) {
             s.setPenWidth(5);
             return s.roundRect(8, 8, 50, 40, 16, 12);
         }},
        {"ellipse", [](Surface& s) { return s.ellipse(3, 2, 61, 45); }},
        {"wide ellipse", [](Surface& s) {
             s.setPenWidth(9);
             return s.ellipse(20, 10, 40, 30);
         }},
        {"polygon", [](Surface& s) {
             const Point p[] = {{30, -4}, {70, 40}, {5, 20}, {50, 20}, {8, 44}};
             return s.polygon(p, 5);
         }},
        {"flood fill", [](Surface& s) {
             Rect r = s.rectangle(10, 10, 30, 30);
             r.unite(s.floodFillBorder({15, 15}, 0x000080));
             return r;
         }},
    };
    for (bool notCopy : {false, true}) {
        for (const auto& [name, op] : ops) {
            Surface s(64, 48);
            setUpPens(s, 1);
            if (notCopy) s.setPenMode(raster::PenMode::NotCopy);
            const std::vector<std::uint32_t> before(s.bits(), s.bits() + 64 * 48);
            const Rect r = op(s);
            int outside = 0, changed = 0;
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 64; ++x) {
                    if (s.row(y)[x] == before[y * 64 + x]) continue;
                    ++changed;
                    outside += x < r.left || x >= r.right || y < r.top || y >= r.bottom;
                }
            }
            EXPECT_GT(changed, 0) << name;
            EXPECT_EQ(outside, 0) << name << (notCopy ? " (not-copy)" : "");
        }
    }
}

}  // namespace
