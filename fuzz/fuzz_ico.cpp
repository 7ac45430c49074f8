// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an icon file, PNG-compressed images included.
#include <cstddef>
#include <cstdint>

#include "fuzz_limit.h"
#include "pictures/icon/ico_codec.h"

// 64 x 64 pixels: the 256-pixel seeds are refused, but the smaller ones reach
// the same decoders, and 65,536-pixel PNG rows made runs 25 times slower.
extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::limitPictures(12) ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto icon = pictures::readIcon(data, size);
    if (icon && icon.value().shown.pixels.size() !=
                    static_cast<std::size_t>(icon.value().shown.width) * icon.value().shown.height) {
        __builtin_trap();  // the shown image must hold exactly its declared pixels
    }
    return 0;
}
