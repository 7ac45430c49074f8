// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "raster/surface.h"

namespace pictures {

// Straight (not premultiplied) 0xAARRGGBB pixels, the layout of
// QImage::Format_ARGB32; row-major, no padding.
struct ArgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// An icon file as read: its bytes are kept whole so that it can be written
// back with every image it had; `shown` is the one image the program shows.
struct Icon {
    std::vector<std::uint8_t> fileBytes;
    int imageCount = 0;
    int shownIndex = 0;
    ArgbImage shown;
};

// A metafile as read. Its records are kept as read; `form` says which of the
// two file forms they are in.
struct Metafile {
    enum class Form { Enhanced, Placeable };
    Form form = Form::Enhanced;
    std::vector<std::uint8_t> bytes;  // whole EMF file, or whole placeable WMF file
    int width = 0;                     // shown size in pixels at 96 dpi
    int height = 0;
};

// What the picture control holds: nothing, a bitmap (the only kind with a
// drawing canvas), an icon or a metafile.
class Picture {
public:
    enum class Kind { Empty, Bitmap, Icon, Metafile };

    Picture() = default;
    // A copy has pixels of its own: drawing on one leaves the other as it was.
    Picture(const Picture& other);
    Picture& operator=(const Picture& other);
    Picture(Picture&&) noexcept = default;
    Picture& operator=(Picture&&) noexcept = default;

    static Picture fromBitmap(std::unique_ptr<raster::Surface> surface);
    static Picture fromIcon(Icon icon);
    static Picture fromMetafile(Metafile metafile);

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    int width() const;
    int height() const;

    raster::Surface* bitmap() { return bitmap_.get(); }
    const raster::Surface* bitmap() const { return bitmap_.get(); }
    const Icon* icon() const { return icon_.get(); }
    const Metafile* metafile() const { return metafile_.get(); }

private:
    Kind kind_ = Kind::Empty;
    std::unique_ptr<raster::Surface> bitmap_;
    // Never changed once read, so copies share them.
    std::shared_ptr<const Icon> icon_;
    std::shared_ptr<const Metafile> metafile_;
};

}  // namespace pictures
