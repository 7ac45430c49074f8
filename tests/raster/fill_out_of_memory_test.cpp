// SPDX-License-Identifier: GPL-3.0-or-later
// A fill whose record of filled pixels cannot be made fails with
// std::bad_alloc; the picture's next fill must make it again rather than
// take the part that was made for whole. Its own executable: operator new
// is replaced here to fail one chosen allocation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "raster/surface.h"

namespace {

// The size of the allocation to refuse, and how many of that size to let
// through first; 0 when none is refused.
std::size_t refusedSize = 0;
int passesBeforeRefusal = 0;

}  // namespace

void* operator new(std::size_t size) {
    if (refusedSize != 0 && size == refusedSize && passesBeforeRefusal-- == 0) {
        refusedSize = 0;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A one-pixel-wide picture, so that the record's notes for each row (an int
// for its first set word, one for its last, a byte for a whole row) are
// told apart by size from the rest. Each is refused in turn.
TEST(BorderFill, AFillThatRanOutOfMemoryLeavesTheNextOneWhole) {
    constexpr int kHeight = 40009;
    const struct {
        const char* what;
        std::size_t size;
        int passes;
    } refusals[] = {
        {"first words", kHeight * sizeof(int), 0},
        {"last words", kHeight * sizeof(int), 1},
        {"whole rows", kHeight, 0},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        raster::Surface s(1, kHeight);
        s.setBrushColour(0x0000FF);
        refusedSize = refusal.size;
        passesBeforeRefusal = refusal.passes;
        EXPECT_THROW(s.floodFillBorder({0, 0}, 0x000000), std::bad_alloc);
        refusedSize = 0;
        const raster::Rect changed = s.floodFillBorder({0, kHeight - 1}, 0x000000);
        EXPECT_EQ(changed.bottom - changed.top, kHeight);
        EXPECT_EQ(s.pixel({0, 0}), 0x0000FFu);
    }
}

}  // namespace
