/*
 * Turns outlines, pen strokes, images, coverage maps and flood fills into ARGB pixels. Fills and
 * wide strokes meet in one scanline routine, which either paints runs directly or marks them in a
 * byte mask; the clip and long strokes use the mask form. The pixels and the masks share one
 * index, y * width + x, so they must keep the same size. Drawing draws down a work budget, and the
 * scan and image loops stop at a row once it is gone, leaving the figure partly drawn. Fills,
 * lines and flood fills obey the raster operation, while images and coverage maps are
 * alpha-blended and ignore it.
 */
#include "metafile_canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pictures::metafile {
namespace {

// Coordinates are clamped to this before any integer conversion, so that a
// hostile transform cannot overflow; it is far outside any canvas.
constexpr double kFar = 1e7;
// A power of two, so adding it to a row number within the clamped range is exact.
constexpr double kNudge = 1.0 / 64;

// NaN and the infinities become 0 rather than the limit: std::clamp would let NaN through, and
// converting that to an integer is undefined.
double clampFar(double v) {
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, -kFar, kFar);
}

// Works on the 24 colour bits alone, so a pixel that is still transparent takes part as black.
// XorPen with a white pen over 0xFF00FF00 gives 0xFFFF00FF, and doing it again restores the green.
std::uint32_t applyOp(RasterOp op, std::uint32_t dst, std::uint32_t pen) {
    const std::uint32_t d = dst & 0xFFFFFFu, p = pen & 0xFFFFFFu;
    std::uint32_t r = p;
    switch (op) {
    case RasterOp::Black: r = 0; break;
    case RasterOp::NotMergePen: r = ~(d | p); break;
    case RasterOp::MaskNotPen: r = d & ~p; break;
    case RasterOp::NotCopyPen: r = ~p; break;
    case RasterOp::MaskPenNot: r = p & ~d; break;
    case RasterOp::Not: r = ~d; break;
    case RasterOp::XorPen: r = d ^ p; break;
    case RasterOp::NotMaskPen: r = ~(d & p); break;
    case RasterOp::MaskPen: r = d & p; break;
    case RasterOp::NotXorPen: r = ~(d ^ p); break;
    // Returns the whole pixel, alpha included, so an untouched pixel stays transparent; the other
    // operations make it opaque.
    case RasterOp::Nop: return dst;
    case RasterOp::MergeNotPen: r = d | ~p; break;
    case RasterOp::CopyPen: r = p; break;
    case RasterOp::MergePenNot: r = p | ~d; break;
    case RasterOp::MergePen: r = d | p; break;
    case RasterOp::White: r = 0xFFFFFFu; break;
    }
    // The complements above also set the top byte, so it is masked off before full alpha is put
    // in.
    return 0xFF000000u | (r & 0xFFFFFFu);
}

// Straight-alpha "source over destination".
std::uint32_t blendOver(std::uint32_t dst, std::uint32_t rgb, unsigned alpha) {
    if (alpha >= 255) return 0xFF000000u | (rgb & 0xFFFFFFu);
    // Besides saving work, this keeps oa above zero for the division below.
    if (alpha == 0) return dst;
    const double sa = alpha / 255.0, da = (dst >> 24) / 255.0;
    // Over a transparent pixel da is 0, so oa equals sa and the source colour comes through
    // undimmed. Over opaque black, red 255 at alpha 128 gives oa = 1 and a red channel of 128.
    const double oa = sa + da * (1 - sa);
    std::uint32_t out = std::uint32_t(std::lround(oa * 255)) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double s = (rgb >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        const double c = (s * sa + d * da * (1 - sa)) / oa;
        out |= std::uint32_t(std::clamp(std::lround(c), 0L, 255L)) << shift;
    }
    return out;
}

// Stored with y0 < y1 whatever way the outline ran; dir keeps the original direction, 1 for
// downwards and -1 for upwards, for the winding count.
struct Edge {
    double x0, y0, x1, y1;
    int dir;
};

// Where an active edge meets the current sample row, with the direction of that edge.
struct Crossing {
    double x;
    int dir;
};

// The shoelace sum, closing the outline from its last point to its first. With y growing
// downwards, a positive result means clockwise on the screen: (0,0), (1,0), (1,1), (0,1) gives 1.
double signedArea(const std::vector<PointF>& pts) {
    double a = 0;
    for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
        const PointF& p = pts[i];
        const PointF& q = pts[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

// Gives every outline piece the same orientation, so that overlapping
// pieces add up under the winding rule instead of cancelling.
void addOriented(Shape& out, std::vector<PointF> pts) {
    if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    out.push_back(Contour{std::move(pts), true});
}

// The corners of a pen's round end around (0, 0), worked out once a stroke.
std::vector<PointF> discOffsets(double r) {
    // About one corner for each pixel of diameter: a radius of 10 gives 20, a radius of 1 is
    // raised to 8, and 48 is the ceiling however wide the pen.
    const int n = std::clamp(int(r * 2), 8, 48);
    std::vector<PointF> offsets;
    offsets.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * i / n;
        offsets.push_back({r * std::cos(t), r * std::sin(t)});
    }
    return offsets;
}

void addDisc(Shape& out, PointF c, const std::vector<PointF>& offsets) {
    std::vector<PointF> pts;
    pts.reserve(offsets.size());
    for (const PointF& o : offsets) pts.push_back({c.x + o.x, c.y + o.y});
    addOriented(out, std::move(pts));
}

// Adds the band of half-width r around the line from a to b, without end caps; the discs at the
// points supply those.
void addSegment(Shape& out, PointF a, PointF b, double r) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    // A zero length has no direction to divide by, and the negated test turns NaN away too. The
    // disc already covers such a point.
    if (!(len > 0)) return;
    // The unit normal scaled to r: from (0, 0) to (10, 0) with r = 2 it is (0, 2), so the band
    // spans y from -2 to 2.
    const double nx = -dy / len * r, ny = dx / len * r;
    addOriented(out, {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
}

// Bits needed to write n: the depth of sorting n items.
int bitLength(std::size_t n) {
    int bits = 0;
    // Gives 0 for 0 and 4 for 8, so callers add 1 to keep the charge for a non-empty list at least
    // its length.
    for (; n != 0; n >>= 1) ++bits;
    return bits;
}

}  // namespace

// Negative sizes become 0, which leaves an empty canvas on which the bounds tests reject every
// pixel. Pixels start fully transparent and there is no clip.
Canvas::Canvas(int width, int height, std::uint64_t workBudget) : budget_(workBudget) {
    image_.width = std::max(0, width);
    image_.height = std::max(0, height);
    image_.pixels.assign(std::size_t(image_.width) * image_.height, 0u);
}

// Takes any coordinates and drops those off the canvas. It charges nothing, so a caller that loops
// over it has to charge for itself.
void Canvas::plot(int x, int y, std::uint32_t colour) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    const std::size_t i = std::size_t(y) * width() + x;
    if (clipped(i)) return;
    image_.pixels[i] = applyOp(op_, image_.pixels[i], colour);
}

// Paints x0 to x1 with both ends included. The run is cut to the canvas before it is charged, so
// the parts outside cost nothing.
void Canvas::span(int y, int x0, int x1, std::uint32_t colour) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width() - 1);
    if (y < 0 || y >= height() || x0 > x1) return;
    charge(std::uint64_t(x1 - x0 + 1));
    std::uint32_t* row = image_.pixels.data() + std::size_t(y) * width();
    const std::uint8_t* clipRow = clip_ ? clip_->data() + std::size_t(y) * width() : nullptr;
    for (int x = x0; x <= x1; ++x)
        if (!clipRow || clipRow[x]) row[x] = applyOp(op_, row[x], colour);
}

// Samples each pixel just past its integer coordinate; an edge from y0 to y1
// covers the rows y0 <= y < y1 and a run covers x0 <= x < x1, so shapes that
// share an edge neither overlap nor leave a gap. The small offset keeps an
// edge that a scale of 0.9999 or 1.0001 moves off an integer on the side it
// was meant to be.
void Canvas::scanShape(const Shape& shape, FillRule rule, std::vector<std::uint8_t>* mask,
                       std::uint32_t colour) {
    std::vector<Edge> edges;
    // Starts the wrong way round, so that the first edge kept sets both limits.
    double top = kFar, bottom = -kFar;
    for (const Contour& c : shape) {
        const std::size_t n = c.points.size();
        // A single point encloses nothing. An open contour is still filled, since the index below
        // wraps from its last point to its first.
        if (n < 2) continue;
        for (std::size_t i = 0; i < n; ++i) {
            PointF a = c.points[i], b = c.points[(i + 1) % n];
            a = {clampFar(a.x), clampFar(a.y)};
            b = {clampFar(b.x), clampFar(b.y)};
            // A horizontal edge never crosses a sample row, and its zero height would be the
            // divisor of the slope further down.
            if (a.y == b.y) continue;
            const int dir = a.y < b.y ? 1 : -1;
            if (dir < 0) std::swap(a, b);
            edges.push_back({a.x, a.y, b.x, b.y, dir});
            top = std::min(top, a.y);
            bottom = std::max(bottom, b.y);
        }
    }
    charge(edges.size() * (1 + bitLength(edges.size())));
    if (edges.empty()) return;
    // Sorted by upper end, so that one forward pass through next brings each edge in when its
    // first row comes up.
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });

    // The first row is the smallest y with y + 1/64 >= top, and endRow is exclusive. A shape from
    // 10 to 20 gives ceil(9.98) = 10 and ceil(19.98) = 20, so rows 10 to 19 are scanned.
    const int firstRow = std::max(0, int(std::ceil(top - kNudge)));
    const int endRow = std::min(height(), int(std::ceil(bottom - kNudge)));
    std::vector<const Edge*> active;
    std::vector<Crossing> xs;
    std::size_t next = 0;
    for (int y = firstRow; y < endRow && hasBudget(); ++y) {
        const double sy = y + kNudge;
        while (next < edges.size() && edges[next].y0 <= sy) active.push_back(&edges[next++]);
        // An edge that ends at or above the sample row is dropped here, which makes its lower end
        // exclusive. Edges shorter than the row spacing may enter and leave in the same pass.
        active.erase(std::remove_if(active.begin(), active.end(), [sy](const Edge* e) { return e->y1 <= sy; }),
                     active.end());
        xs.clear();
        for (const Edge* e : active)
            xs.push_back({e->x0 + (sy - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0), e->dir});
        std::sort(xs.begin(), xs.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        // Sorting costs a factor of the count's log, here and above: a wide
        // pen's strokes can keep hundreds of edges on every row.
        charge(xs.size() * (1 + bitLength(xs.size())) + 1);
        // Counts edge directions from the left. Two overlapping pieces of equal orientation cross
        // as 1, 1, -1, -1, giving 1, 2, 1, so all three gaps are inside under the winding rule,
        // while even-odd leaves the middle one out.
        int winding = 0;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            winding += xs[i].dir;
            const bool inside = rule == FillRule::Winding ? winding != 0 : (i % 2) == 0;
            if (!inside) continue;
            // Crossings at 3 and 7 give ceil(2.98) = 3 and ceil(6.98) - 1 = 6, four pixels. A run
            // that contains no sample point ends with x1 < x0 and is skipped in both branches.
            const int x0 = int(std::ceil(xs[i].x - kNudge)), x1 = int(std::ceil(xs[i + 1].x - kNudge)) - 1;
            if (!mask) {
                span(y, x0, x1, colour);
            } else {
                // The mask records bare coverage, without clip or raster operation. Only 1 is ever
                // written, so scans into the same mask add up to their union.
                const int l = std::max(x0, 0), r = std::min(x1, width() - 1);
                if (l <= r) std::fill_n(mask->data() + std::size_t(y) * width() + l, r - l + 1, 1);
            }
        }
    }
}

void Canvas::fill(const Shape& shape, FillRule rule, std::uint32_t colour) {
    scanShape(shape, rule, nullptr, colour);
}

// Builds a new mask instead of editing the current one, which saved states may still hold.
void Canvas::combineClip(const Shape& shape, FillRule rule, ClipCombine how) {
    if (how == ClipCombine::Copy && shape.empty()) {
        clip_.reset();
        return;
    }
    const std::size_t n = std::size_t(width()) * height();
    auto covered = std::make_shared<std::vector<std::uint8_t>>(n, 0);
    scanShape(shape, rule, covered.get(), 0);
    charge(n);
    if (how != ClipCombine::Copy) {
        for (std::size_t i = 0; i < n; ++i) {
            // No clip counts as everything allowed, so Diff against it gives the area outside the
            // shape. Both operands are 0 or 1 when masks come from here, and the bitwise operators
            // keep them so.
            const std::uint8_t old = clip_ ? (*clip_)[i] : 1, s = (*covered)[i];
            switch (how) {
            case ClipCombine::And: (*covered)[i] = old & s; break;
            case ClipCombine::Or: (*covered)[i] = old | s; break;
            case ClipCombine::Xor: (*covered)[i] = old ^ s; break;
            case ClipCombine::Diff: (*covered)[i] = old & !s; break;
            case ClipCombine::Copy: break;
            }
        }
    }
    clip_ = std::move(covered);
}

// Rounds both ends to pixels, then takes one step along the longer axis for each pixel, so the
// line has no gaps.
void Canvas::thinLine(PointF a, PointF b, std::uint32_t colour) {
    const long x0 = std::lround(clampFar(a.x)), y0 = std::lround(clampFar(a.y));
    const long x1 = std::lround(clampFar(b.x)), y1 = std::lround(clampFar(b.y));
    const long dx = x1 - x0, dy = y1 - y0;
    const long steps = std::max(std::labs(dx), std::labs(dy));
    // Only the part of the line that can reach the canvas is walked.
    long first = 0, last = steps;
    // Only a line much longer than the canvas is trimmed: each end moves inwards by a sixty-fourth
    // of what remains, or one step, while it lies outside the margin.
    if (steps > 4L * (width() + height())) {
        const double margin = 2.0 * (width() + height());
        auto inRange = [&](long i) {
            const double x = x0 + double(dx) * i / steps, y = y0 + double(dy) * i / steps;
            return x > -margin && y > -margin && x < margin && y < margin;
        };
        while (first < last && !inRange(first)) first += std::max(1L, (last - first) / 64);
        while (last > first && !inRange(last)) last -= std::max(1L, (last - first) / 64);
    }
    charge(std::uint64_t(last - first) + 1);
    // i still counts from the line's real start, so trimming does not change the rounding. A line
    // of no length has first equal to last and draws nothing.
    for (long i = first; i < last; ++i) {
        const long x = x0 + (steps ? (dx * i + (dx >= 0 ? steps / 2 : -steps / 2)) / steps : 0);
        // Adding half of steps with the sign of the slope rounds to nearest in both directions:
        // with dy = 3, steps = 10 and i = 2 it is (6 + 5) / 10 = 1, and with dy = -3 it is -1.
        const long y = y0 + (steps ? (dy * i + (dy >= 0 ? steps / 2 : -steps / 2)) / steps : 0);
        if (x >= 0 && y >= 0 && x < width() && y < height()) plot(int(x), int(y), colour);
    }
}

void Canvas::stroke(const Shape& shape, double width, std::uint32_t colour) {
    // Written as a negation so that a NaN width also takes the thin path.
    if (!(width >= 2)) {
        for (const Contour& c : shape) {
            const std::size_t n = c.points.size();
            // Each segment leaves its last pixel to the next one, so a corner is painted once;
            // under XorPen a second time would erase it.
            for (std::size_t i = 0; i + 1 < n && hasBudget(); ++i) thinLine(c.points[i], c.points[i + 1], colour);
            if (c.closed && n > 1) thinLine(c.points[n - 1], c.points[0], colour);
            if (n == 1) plot(int(std::lround(clampFar(c.points[0].x))), int(std::lround(clampFar(c.points[0].y))), colour);
        }
        return;
    }
    const double r = std::min(width, kFar) / 2;
    std::size_t total = 0;
    for (const Contour& c : shape) total += c.points.size();
    const std::vector<PointF> disc = discOffsets(r);
    if (total > kStrokeBatch) {
        strokeInBatches(shape, r, disc, colour);
        return;
    }
    // All bands and discs go into one shape and are scanned together, so pixels where they overlap
    // take the raster operation once.
    Shape pieces;
    for (const Contour& c : shape) {
        const std::size_t n = c.points.size();
        for (std::size_t i = 0; i < n; ++i) {
            // A disc at every point rounds both the joins and the ends.
            addDisc(pieces, c.points[i], disc);
            if (i + 1 < n) addSegment(pieces, c.points[i], c.points[i + 1], r);
        }
        // With two points the closing band would only repeat the first.
        if (c.closed && n > 2) addSegment(pieces, c.points[n - 1], c.points[0], r);
        charge(n * 16);
        if (!hasBudget()) return;
    }
    scanShape(pieces, FillRule::Winding, nullptr, colour);
}

// The pieces of a long outline, a disc and a band for every point, would
// take some fifty edges a point if held at once: they are scanned a batch
// at a time into a coverage mask, which is then painted once, so that each
// pixel still takes the colour once whatever the raster operation.
void Canvas::strokeInBatches(const Shape& shape, double r, const std::vector<PointF>& disc,
                             std::uint32_t colour) {
    std::vector<std::uint8_t> covered(std::size_t(width()) * height(), 0);
    charge(covered.size());
    for (const Contour& c : shape) {
        const std::size_t n = c.points.size();
        for (std::size_t first = 0; first < n; first += kStrokeBatch) {
            const std::size_t end = std::min(n, first + kStrokeBatch);
            charge((end - first) * 16);
            // Nothing has been painted yet, so running out here drops the whole stroke.
            if (!hasBudget()) return;
            Shape pieces;
            for (std::size_t i = first; i < end; ++i) {
                addDisc(pieces, c.points[i], disc);
                // The band from a batch's last point reaches the first point of the next batch, so
                // the seams are covered.
                if (i + 1 < n) addSegment(pieces, c.points[i], c.points[i + 1], r);
            }
            if (end == n && c.closed && n > 2) addSegment(pieces, c.points[n - 1], c.points[0], r);
            scanShape(pieces, FillRule::Winding, &covered, 0);
        }
    }
    for (int y = 0; y < height(); ++y) {
        const std::uint8_t* row = covered.data() + std::size_t(y) * width();
        for (int x = 0; x < width();) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width() && row[x]) ++x;
            // Going through span applies the clip and the raster operation, which the mask left
            // out.
            span(y, start, x - 1, colour);
        }
    }
}

void Canvas::drawImage(const ArgbImage& src, const Affine& toDevice) {
    const double det = toDevice.determinant();
    // A transform that flattens the image to a line or a point has no usable inverse to sample
    // through.
    if (src.width <= 0 || src.height <= 0 || !std::isfinite(det) || std::fabs(det) < 1e-12) return;
    const Affine inv{toDevice.d / det, -toDevice.b / det, -toDevice.c / det, toDevice.a / det,
                     (toDevice.c * toDevice.f - toDevice.d * toDevice.e) / det,
                     (toDevice.b * toDevice.e - toDevice.a * toDevice.f) / det};
    // The bounding box of the four mapped corners limits the rows and columns visited; with
    // rotation it also takes in pixels outside the image, which the test in the loop rejects.
    double l = kFar, t = kFar, r = -kFar, b = -kFar;
    for (PointF p : {PointF{0, 0}, PointF{double(src.width), 0}, PointF{0, double(src.height)},
                     PointF{double(src.width), double(src.height)}}) {
        const PointF d = toDevice.map(p);
        l = std::min(l, clampFar(d.x));
        r = std::max(r, clampFar(d.x));
        t = std::min(t, clampFar(d.y));
        b = std::max(b, clampFar(d.y));
    }
    const int x0 = std::max(0, int(std::floor(l))), x1 = std::min(width(), int(std::ceil(r)));
    const int y0 = std::max(0, int(std::floor(t))), y1 = std::min(height(), int(std::ceil(b)));
    for (int y = y0; y < y1 && hasBudget(); ++y) {
        charge(std::uint64_t(std::max(0, x1 - x0)));
        for (int x = x0; x < x1; ++x) {
            // Sampling half a pixel in keeps an unscaled image one to one: with the identity, x =
            // 5 reads 5.5 and so source column 5.
            const PointF s = inv.map({x + 0.5, y + 0.5});
            // Tested before the conversion to int, which would turn -0.5 into column 0; NaN fails
            // as well.
            if (!(s.x >= 0 && s.y >= 0 && s.x < src.width && s.y < src.height)) continue;
            const std::size_t i = std::size_t(y) * width() + x;
            if (clipped(i)) continue;
            const std::uint32_t p = src.pixels[std::size_t(int(s.y)) * src.width + int(s.x)];
            image_.pixels[i] = blendOver(image_.pixels[i], p, p >> 24);
        }
    }
}

// coverage holds w * h bytes, row after row without padding, and each byte serves as the alpha of
// colour. The part that falls off the canvas is skipped but still charged.
void Canvas::blendCoverage(int x, int y, int w, int h, const std::uint8_t* coverage, std::uint32_t colour) {
    charge(std::uint64_t(std::max(0, w)) * std::max(0, h));
    for (int j = 0; j < h; ++j) {
        const int cy = y + j;
        if (cy < 0 || cy >= height()) continue;
        for (int i = 0; i < w; ++i) {
            const int cx = x + i;
            const std::uint8_t a = coverage[std::size_t(j) * w + i];
            if (cx < 0 || cx >= width() || a == 0) continue;
            const std::size_t k = std::size_t(cy) * width() + cx;
            if (!clipped(k)) image_.pixels[k] = blendOver(image_.pixels[k], colour, a);
        }
    }
}

void Canvas::floodFill(int x, int y, std::uint32_t colour, bool surfaceFill, std::uint32_t brush) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    // The comparison includes alpha, so pixels never drawn on, which are 0, do not count as black.
    const std::uint32_t target = 0xFF000000u | (colour & 0xFFFFFFu);
    const std::size_t n = std::size_t(width()) * height();
    std::vector<std::uint8_t> seen(n, 0);
    charge(n);
    auto fillable = [&](std::size_t i) {
        if (seen[i]) return false;
        const bool isColour = image_.pixels[i] == target;
        return surfaceFill ? isColour : !isColour;
    };
    // An explicit stack, because recursion could go as deep as the canvas has pixels.
    std::vector<std::pair<int, int>> stack{{x, y}};
    std::vector<std::size_t> painted;
    while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        const std::size_t i = std::size_t(py) * width() + px;
        // Neighbours may push the same pixel several times, so it is tested when taken off the
        // stack rather than when put on.
        if (!fillable(i)) continue;
        seen[i] = 1;
        // The clip does not hold back the search: the fill can pass through clipped pixels to
        // reach others, and only the painting leaves them out.
        painted.push_back(i);
        if (px > 0) stack.push_back({px - 1, py});
        if (px + 1 < width()) stack.push_back({px + 1, py});
        if (py > 0) stack.push_back({px, py - 1});
        if (py + 1 < height()) stack.push_back({px, py + 1});
    }
    // Painting after the search keeps the fill from seeing its own colour.
    for (std::size_t i : painted)
        if (!clipped(i)) image_.pixels[i] = applyOp(op_, image_.pixels[i], brush);
}

}  // namespace pictures::metafile
