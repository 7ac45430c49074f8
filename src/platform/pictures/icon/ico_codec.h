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

}  // namespace pictures
