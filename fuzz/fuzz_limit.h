#pragma once

#include <cstdint>

#include "pictures/picture_limit.h"

namespace fuzz {

// Targets run with pictures far smaller than the program's 2^28 pixels: a few
// bytes may declare the largest picture, and clearing megabytes under the
// sanitizers costs an input milliseconds while trying no other code. Each
// target picks the smallest limit that still takes every seed picture whole.
inline bool limitPictures(unsigned log2Pixels) {
    pictures::setMaxPicturePixels(std::uint64_t(1) << log2Pixels);
    return true;
}

}  // namespace fuzz
