// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an icon file, PNG-compressed images included; its preview is
// the shown image scaled, or fails with the same error.
#include <cstddef>
#include <cstdint>

#include "fuzz_limit.h"
#include "pictures/icon/ico_codec.h"
#include "pictures/preview/picture_preview.h"

// 64 x 64 pixels: the 256-pixel seeds are refused, but the smaller ones reach
// the same decoders, and 65,536-pixel PNG rows made runs 25 times slower.
extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::limitPictures(12) ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto icon = pictures::readIcon(data, size);
    if (icon && icon.value().shown.pixels.size() !=
                    static_cast<std::size_t>(icon.value().shown.width) * icon.value().shown.height) {
        __builtin_trap();  // the shown image must hold exactly its declared pixels
    }
    const int box = 8 + (size > 0 ? data[size - 1] % 150 : 0);
    auto preview = pictures::previewIcon(data, size, box, box);
    if (icon.ok() != preview.ok()) __builtin_trap();
    if (!icon) {
        if (preview.error() != icon.error()) __builtin_trap();
        return 0;
    }
    const pictures::ArgbImage& shown = icon.value().shown;
    const pictures::PreviewSize fitted = pictures::previewSize(shown.width, shown.height, box, box);
    if (pictures::scaleNearest(shown, fitted.width, fitted.height).pixels != preview.value().pixels) __builtin_trap();
    return 0;
}
