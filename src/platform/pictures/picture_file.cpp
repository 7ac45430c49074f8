// SPDX-License-Identifier: GPL-3.0-or-later
// Loading, saving and showing pictures: the file name's extension picks the
// reader; the picture's own kind picks the writer.
#include "picture_file.h"

#include <algorithm>
#include <cctype>

#include "pictures/dib/bmp_codec.h"
#include "file_io.h"
#include "pictures/icon/ico_codec.h"
#include "pictures/metafile/metafile.h"

namespace pictures {

namespace {

// The text after the last dot of the file name; folders' dots do not count.
std::string extensionOf(const std::string& fileName) {
    const auto slash = fileName.find_last_of('/');
    // With no slash the whole string is the name. Otherwise the name starts just past the last
    // slash, and that position decides which dots count.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = fileName.find_last_of('.');
    // A dot before the name belongs to a folder: in "a.b/pic" the name starts at 4 and the last
    // dot is at 1, so the extension is empty. A name ending in a dot gives an empty one too.
    if (dot == std::string::npos || dot < nameStart) return {};
    return fileName.substr(dot + 1);
}

std::string lowerCase(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 0x7F can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A bitmap is read a piece at a time: its pixels are most of what it costs.
Result<Picture> readBitmap(const std::string& fileName) {
    auto file = FileSource::open(fileName);
    if (!file) return Result<Picture>::failure(file.error());
    auto surface = readBmp(file.value().bytes());
    if (!surface) return Result<Picture>::failure(surface.error());
    return Picture::fromBitmap(surface.take());
}

// Expects a kind from pictureKindOf other than "bmp", which loadPicture has already handled.
// Everything but "ico" goes to the metafile reader, which is not told whether the name said emf or
// wmf.
Result<Picture> readAs(const std::string& kind, const FileBytes& file) {
    const std::uint8_t* data = file.data.get();
    if (kind == "ico") {
        auto icon = readIcon(data, file.size);
        if (!icon) return Result<Picture>::failure(icon.error());
        return Picture::fromIcon(icon.take());
    }
    auto metafile = readMetafile(data, file.size);
    if (!metafile) return Result<Picture>::failure(metafile.error());
    return Picture::fromMetafile(metafile.take());
}

}  // namespace

Result<std::string> pictureKindOf(const std::string& fileName) {
    const std::string extension = extensionOf(fileName);
    // The spelling in the name is kept apart for the error text: "photo.JPG" is reported as
    // (.JPG), not (.jpg).
    std::string kind = lowerCase(extension);
    if (kind != "bmp" && kind != "ico" && kind != "emf" && kind != "wmf") {
        return Result<std::string>::failure("Unknown picture file extension (." + extension + ")");
    }
    return kind;
}

Result<Picture> loadPicture(const std::string& fileName) {
    // The extension is settled before the file is opened, so an unknown one gives its own error
    // even when the file does not exist.
    auto picked = pictureKindOf(fileName);
    if (!picked) return Result<Picture>::failure(picked.error());
    const std::string kind = picked.take();
    if (kind == "bmp") return readBitmap(fileName);
    auto file = readWholeFile(fileName);
    if (!file) return Result<Picture>::failure(file.error());
    return readAs(kind, file.value());
}

Result<void> savePicture(const Picture& picture, const std::string& fileName) {
    switch (picture.kind()) {
    case Picture::Kind::Empty: return {};
    case Picture::Kind::Bitmap:
        return writeFileSafely(fileName, [&](const ByteSink& sink) { return writeBmp(*picture.bitmap(), sink); });
    case Picture::Kind::Icon: {
        const auto& bytes = picture.icon()->fileBytes;
        return writeFileSafely(fileName, [&](const ByteSink& sink) { return sink(bytes.data(), bytes.size()); });
    }
    case Picture::Kind::Metafile: {
        const Metafile& m = *picture.metafile();
        // Only enhanced to placeable is ever a change of form. A placeable metafile saved as
        // "a.emf" stays placeable, while an enhanced one saved as "a.WMF" is converted.
        const bool placeable = lowerCase(extensionOf(fileName)) == "wmf" || m.form == Metafile::Form::Placeable;
        const auto bytes = encodeMetafile(m, placeable ? Metafile::Form::Placeable : Metafile::Form::Enhanced);
        return writeFileSafely(fileName, [&](const ByteSink& sink) { return sink(bytes.data(), bytes.size()); });
    }
    }
    return {};
}

ArgbImage renderPicture(const Picture& picture) {
    switch (picture.kind()) {
    case Picture::Kind::Bitmap: {
        const raster::Surface& s = *picture.bitmap();
        ArgbImage image;
        image.width = s.width();
        image.height = s.height();
        // The cast makes the product a std::size_t one; multiplying two ints could overflow first.
        image.pixels.resize(std::size_t(s.width()) * s.height());
        const std::uint32_t* src = s.bits();
        // Reads the surface as one unbroken run of width times height pixels. The top byte is
        // forced to opaque, so 0x00123456 becomes 0xFF123456.
        std::transform(src, src + image.pixels.size(), image.pixels.begin(),
                       [](std::uint32_t p) { return p | 0xFF000000u; });
        return image;
    }
    case Picture::Kind::Icon: return picture.icon()->shown;
    case Picture::Kind::Metafile: return playMetafile(*picture.metafile());
    case Picture::Kind::Empty: break;
    }
    // An empty picture ends here, as an image of 0 by 0 with no pixels.
    return {};
}

}  // namespace pictures
