// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <cstdint>

#include "pictures/picture.h"

namespace forms {

// A picture as Qt draws it, over the memory that holds its pixels: a
// bitmap's surface and an icon's image are wrapped, valid while the picture
// is; a metafile is played onto a surface of its own that the image keeps.
// Null for an empty picture. Throws std::bad_alloc when memory cannot hold
// a metafile's pixels.
QImage shownImage(const pictures::Picture& picture);

// A QImage over `width` x `height` pixels it does not own, rows packed: no
// copy, valid while they are. Null when there are none.
QImage wrapPixels(const std::uint32_t* pixels, int width, int height, QImage::Format format);

}  // namespace forms
