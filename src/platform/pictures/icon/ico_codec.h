// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pictures/picture.h"
#include "pictures/result.h"

namespace pictures {

inline const std::string kIconNotValid = "Icon image is not valid";

// Reads an icon file, keeping its bytes so that it is written back whole.
// The image shown is the largest (width times height), then the deepest
// (bits a pixel), then the first. Errors: kIconNotValid, "Stream read error".
Result<Icon> readIcon(const std::uint8_t* data, std::size_t size);

// The image readIcon would show, found in the file's bytes and measured by
// its header but not decoded. Errors as readIcon's.
struct IconImage {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    bool isPng = false;
    int index = 0;
    int count = 0;
};
Result<IconImage> findShownIconImage(const std::uint8_t* data, std::size_t size);

}  // namespace pictures
