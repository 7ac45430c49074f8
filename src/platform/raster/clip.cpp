// SPDX-License-Identifier: GPL-3.0-or-later
#include "clip.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace raster {

namespace {

// Row y of `a` and `b` combined by `how` into `out`: a sweep over the runs'
// edges, with whether each side is inside between them.
void combineRow(const ClipArea::Run* a, const ClipArea::Run* aEnd, const ClipArea::Run* b,
                const ClipArea::Run* bEnd, ClipCombine how, int y, ClipArea& out) {
    const auto inside = [how](bool inA, bool inB) {
        switch (how) {
        case ClipCombine::And: return inA && inB;
        case ClipCombine::Or: return inA || inB;
        case ClipCombine::Xor: return inA != inB;
        case ClipCombine::Diff: return inA && !inB;
        case ClipCombine::Copy: return inB;
        }
        return false;
    };
    // An exhausted side reports this value as its next edge, so the other side's edges are taken
    // first.
    constexpr std::int32_t kPast = std::numeric_limits<std::int32_t>::max();
    bool inA = false, inB = false, in = false;
    std::int32_t start = 0;
    while (a != aEnd || b != bEnd) {
        const std::int32_t nextA = a != aEnd ? (inA ? a->right : a->left) : kPast;
        const std::int32_t nextB = b != bEnd ? (inB ? b->right : b->left) : kPast;
        const std::int32_t x = std::min(nextA, nextB);
        // Both sides are tested against the same x, so edges that coincide flip together: Xor of
        // [0,10) and [4,10) emits [0,4) at x = 4, and at 10 both flags drop with no change in the
        // result.
        if (nextA == x) {
            if (inA) ++a;
            inA = !inA;
        }
        if (nextB == x) {
            if (inB) ++b;
            inB = !inB;
        }
        const bool now = inside(inA, inB);
        // Once both sides run out, inA and inB are false and each rule yields false, so the last
        // open run has already been closed inside the loop.
        if (now == in) continue;
        if (now) start = x;
        else out.add(y, start, x);
        in = now;
    }
}

}  // namespace

ClipMask combineClip(const ClipMask& current, ClipArea area, ClipCombine how) {
    if (how == ClipCombine::Copy) return std::make_shared<const ClipArea>(std::move(area));
    ClipArea out(area.width(), area.height());
    // A current clip of another size is treated like no clip at all, so Diff then gives everything
    // outside `area`.
    const bool sameSize = current && current->width() == area.width() && current->height() == area.height();
    // Without a clip every pixel may be drawn.
    const ClipArea::Run whole{0, area.width()};
    // Rows go upwards because ClipArea::add needs them in increasing order.
    for (int y = 0; y < area.height(); ++y) {
        const ClipArea::Run* a = sameSize ? current->begin(y) : &whole;
        const ClipArea::Run* aEnd = sameSize ? current->end(y) : &whole + 1;
        combineRow(a, aEnd, area.begin(y), area.end(y), how, y, out);
    }
    return std::make_shared<const ClipArea>(std::move(out));
}

}  // namespace raster
