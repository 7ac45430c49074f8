#pragma once

#include <cstdint>

#include "pictures/picture_limit.h"

// Every target runs with pictures of at most 2^22 pixels, not the program's
// 2^28: a few bytes may declare the largest picture, and filling a gigabyte
// under the sanitizers costs an input seconds while trying no other code.
// Set before any input is read, at static initialisation.
inline const bool kFuzzPictureLimitSet = [] {
    pictures::setMaxPicturePixels(std::uint64_t(1) << 22);
    return true;
}();
