// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/shown_image.h"

#include <cstring>
#include <new>

namespace forms {

// Copies row by row into an image with its own pixels, independent of the source. Source rows are
// packed, four bytes a pixel: at width 100, row 2 starts at pixel 200.
QImage toQImage(const pictures::ArgbImage& argb) {
    if (argb.width <= 0 || argb.height <= 0)
        return {};
    QImage image(argb.width, argb.height, QImage::Format_ARGB32);
    if (image.isNull())
        throw std::bad_alloc();
    for (int y = 0; y < argb.height; ++y)
        std::memcpy(image.scanLine(y), argb.pixels.data() + static_cast<std::size_t>(y) * argb.width,
                    static_cast<std::size_t>(argb.width) * 4);
    return image;
}

}  // namespace forms
