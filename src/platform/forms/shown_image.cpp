// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/shown_image.h"

#include <memory>

#include "pictures/metafile/metafile.h"

namespace forms {

QImage shownImage(const pictures::Picture& picture) {
    // RGB32 makes Qt ignore each pixel's top byte, so a bitmap draws opaque whatever that byte
    // holds; an icon's top byte is used as alpha.
    if (const raster::Surface* bitmap = picture.bitmap())
        return wrapPixels(bitmap->bits(), bitmap->width(), bitmap->height(), QImage::Format_RGB32);
    if (const pictures::Icon* icon = picture.icon())
        return wrapPixels(icon->shown.pixels.data(), icon->shown.width, icon->shown.height, QImage::Format_ARGB32);
    const pictures::Metafile* metafile = picture.metafile();
    if (!metafile)
        return {};
    auto played = std::make_unique<raster::Surface>(pictures::playMetafileSurface(*metafile));
    if (played->width() <= 0 || played->height() <= 0)
        return {};
    raster::Surface* owned = played.get();
    QImage image(reinterpret_cast<uchar*>(owned->bits()), owned->width(), owned->height(),
                 static_cast<qsizetype>(owned->bytesPerLine()), QImage::Format_ARGB32,
                 [](void* surface) { delete static_cast<raster::Surface*>(surface); }, owned);
    // The image's cleanup function deletes the surface when the last QImage sharing it goes;
    // without this release the surface would be freed on return, under the image.
    played.release();
    return image;
}

QImage wrapPixels(const std::uint32_t* pixels, int width, int height, QImage::Format format) {
    if (pixels == nullptr || width <= 0 || height <= 0)
        return {};
    // Rows are four bytes a pixel, so a width of 3 gives 12. Through the const pointer Qt copies
    // the pixels before it writes to the image.
    return QImage(reinterpret_cast<const uchar*>(pixels), width, height, static_cast<qsizetype>(width) * 4, format);
}

}  // namespace forms
