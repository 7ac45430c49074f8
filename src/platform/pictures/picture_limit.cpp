// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_limit.h"

#include <algorithm>
#include <atomic>

namespace pictures {
namespace {
// Holds one process-wide pixel limit, starting at the default and capped there; relaxed ordering
// suffices because no other data depends on it.
std::atomic<std::uint64_t> limit{kDefaultMaxPixels};
}

std::uint64_t maxPicturePixels() { return limit.load(std::memory_order_relaxed); }

void setMaxPicturePixels(std::uint64_t pixels) {
    limit.store(std::min(pixels, kDefaultMaxPixels), std::memory_order_relaxed);
}

}  // namespace pictures
