#pragma once

#include <cmath>
#include <vector>

// Plain geometry shared by the metafile players, the rasteriser and the
// old-form writer.
namespace pictures::metafile {

struct PointF {
    double x = 0;
    double y = 0;
};

// x' = a*x + c*y + e, y' = b*x + d*y + f: the layout of the enhanced form's
// transform records.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    PointF map(PointF p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // Applies `this` after `first`.
    Affine after(const Affine& first) const {
        return {a * first.a + c * first.b, b * first.a + d * first.b,
                a * first.c + c * first.d, b * first.c + d * first.d,
                a * first.e + c * first.f + e, b * first.e + d * first.f + f};
    }
    double determinant() const { return a * d - b * c; }
    // How much a length grows on average; used for pen widths and font sizes.
    double scale() const { return std::sqrt(std::fabs(determinant())); }
    bool isFinite() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
               std::isfinite(e) && std::isfinite(f);
    }
    bool hasRotation() const { return b != 0 || c != 0; }
};

// One figure of a shape or a path, in device pixels.
struct Contour {
    std::vector<PointF> points;
    bool closed = false;
};

using Shape = std::vector<Contour>;

enum class FillRule { EvenOdd, Winding };

}  // namespace pictures::metafile
