// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "pictures/picture_limit.h"

namespace fuzz {

// Targets run with pictures far smaller than the program's 2^28 pixels: a few
// bytes may declare the largest picture, and clearing or decoding megabytes
// under the sanitizers costs an input milliseconds while trying no other
// code. Each target's limit is measured: as low as keeps the seeds reaching
// the code they reach under the program's limit.
inline bool limitPictures(unsigned log2Pixels) {
    pictures::setMaxPicturePixels(std::uint64_t(1) << log2Pixels);
    return true;
}

}  // namespace fuzz
