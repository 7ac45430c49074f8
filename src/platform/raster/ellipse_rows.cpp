#include "ellipse_rows.h"

#include <cmath>

namespace raster::detail {

namespace {

// Products of two squares of 32-bit values need 128 bits.
__extension__ typedef unsigned __int128 Wide;

std::uint64_t isqrt(std::uint64_t q) {
    auto x = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(q)));
    while (x > 0 && static_cast<Wide>(x) * x > q) --x;
    while (static_cast<Wide>(x + 1) * (x + 1) <= q) ++x;
    return x;
}

// The largest v in [0, max] with v's parity such that c * v² < m, or -1.
std::int64_t largestBelow(std::uint64_t c, Wide m, std::uint32_t parity, std::uint32_t max) {
    if (m == 0) return -1;
    std::int64_t v = max;
    if (c != 0) {
        const Wide q = (m - 1) / c;
        if (q < static_cast<Wide>(max) * max) v = static_cast<std::int64_t>(isqrt(static_cast<std::uint64_t>(q)));
    }
    if ((v & 1) != static_cast<std::int64_t>(parity & 1)) --v;
    return v;
}

}  // namespace

EllipseRow QuarterEllipse::row(std::uint32_t y) const {
    const std::uint64_t a2 = static_cast<std::uint64_t>(a_) * a_;
    const std::uint64_t b2 = static_cast<std::uint64_t>(b_) * b_;
    const Wide ab = static_cast<Wide>(a2) * b2;
    const std::uint32_t pa = a_ & 1;
    const std::uint32_t pb = b_ & 1;
    EllipseRow r;

    // This row's own choice: the largest X whose midpoint test towards X - 2
    // (with the implicit value's bias of one) still lies inside.
    r.side = pa;
    const Wide rowBound = static_cast<Wide>(a2) * (b2 - static_cast<std::uint64_t>(y) * y);
    if (a_ >= 1 && rowBound > b2) {
        const std::int64_t m = largestBelow(b2, rowBound - b2, pa ^ 1u, a_ - 1);
        if (m >= 0) r.side = m + 1;
    }

    // Columns choose row y or an outer one while b²X² < a²b² - a²((y-1)² + 1).
    auto columnsReaching = [&](std::uint32_t row) -> std::int64_t {
        if (row == pb) return a_;
        const std::uint64_t k = static_cast<std::uint64_t>(row - 1) * (row - 1) + 1;
        const Wide t = static_cast<Wide>(a2) * k;
        return ab > t ? largestBelow(b2, ab - t, pa, a_) : -1;
    };
    r.runHi = columnsReaching(y);
    if (static_cast<std::uint64_t>(y) + 2 > b_) {
        r.runLo = pa;
    } else {
        const std::int64_t beyond = columnsReaching(y + 2);
        r.runLo = beyond < 0 ? pa : beyond + 2;
    }
    return r;
}

}  // namespace raster::detail
