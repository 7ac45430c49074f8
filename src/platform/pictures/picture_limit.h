// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The largest picture any reader makes or any metafile shows, in pixels.
// The program keeps the default; a harness that runs the readers millions of
// times lowers it so that no single input spends its time filling a gigabyte.
namespace pictures {

// 2^28 pixels: 1 GiB of canvas.
inline constexpr std::uint64_t kDefaultMaxPixels = std::uint64_t(1) << 28;

std::uint64_t maxPicturePixels();
// Values above the default are taken as the default: sizes elsewhere are
// held in int and 32-bit file fields on that assumption.
void setMaxPicturePixels(std::uint64_t pixels);

}  // namespace pictures
