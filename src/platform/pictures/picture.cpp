// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

namespace pictures {

// Builds, copies and measures a picture whose kind_ tells which of three pointers is filled. The
// factories set kind_ and its pointer together; width() and height() switch on kind_ and
// dereference that pointer unchecked, so the two must stay in step. Copying duplicates the bitmap
// but shares the icon or metafile.
Picture::Picture(const Picture& other)
    : kind_(other.kind_),
      bitmap_(other.bitmap_ ? std::make_unique<raster::Surface>(other.bitmap_->copy()) : nullptr),
      icon_(other.icon_),
      metafile_(other.metafile_) {}

Picture& Picture::operator=(const Picture& other) {
    // The temporary is an rvalue, so this picks the move assignment instead of recursing, and a
    // copy that throws leaves the target unchanged.
    if (this != &other) *this = Picture(other);
    return *this;
}

Picture Picture::fromBitmap(std::unique_ptr<raster::Surface> surface) {
    Picture p;
    p.kind_ = Kind::Bitmap;
    p.bitmap_ = std::move(surface);
    return p;
}

Picture Picture::fromIcon(Icon icon) {
    Picture p;
    p.kind_ = Kind::Icon;
    p.icon_ = std::make_shared<const Icon>(std::move(icon));
    return p;
}

Picture Picture::fromMetafile(Metafile metafile) {
    Picture p;
    p.kind_ = Kind::Metafile;
    p.metafile_ = std::make_shared<const Metafile>(std::move(metafile));
    return p;
}

int Picture::width() const {
    switch (kind_) {
    case Kind::Bitmap: return bitmap_->width();
    case Kind::Icon: return icon_->shown.width;
    case Kind::Metafile: return metafile_->width;
    case Kind::Empty: break;
    }
    return 0;
}

int Picture::height() const {
    switch (kind_) {
    case Kind::Bitmap: return bitmap_->height();
    case Kind::Icon: return icon_->shown.height;
    case Kind::Metafile: return metafile_->height;
    case Kind::Empty: break;
    }
    return 0;
}

}  // namespace pictures
