// SPDX-License-Identifier: GPL-3.0-or-later
// Icon files: a 6-byte header (reserved 0, type 1, image count), 16-byte
// directory entries (size, colours, planes, bit count, bytes, offset), then
// each image as a DIB with its AND mask or as a PNG file.
//
// Read: every entry's own header, to choose the image shown; that image's
// pixels. The directory's size, colour and depth bytes are skipped: the
// images' headers say the same more reliably (a size byte of 0 means 256).
// Rejected ("Icon image is not valid"): a reserved word not 0, any type but
// 1 (cursors are type 2), no images, an image that is neither a DIB the
// bitmap reader accepts (RLE excluded) nor a PNG file.
// "Stream read error": the directory or an image running past the end of
// the file, or an image's data ending before its header says.
#include <cstring>

#include "pictures/byte_reader.h"
#include "pictures/dib/dib.h"
#include "pictures/dib/dib_layout.h"
#include "ico_codec.h"
#include "pictures/png/png_decoder.h"

namespace pictures {

namespace {

constexpr std::uint16_t kIconType = 1;

struct Entry {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    bool isPng = false;
    std::uint64_t area = 0;
    int depth = 0;
};

std::string iconError(const std::string& error) {
    return error == kStreamReadError ? kStreamReadError : kIconNotValid;
}

bool startsWithPng(const std::uint8_t* data, std::size_t size) {
    return size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0;
}

int pngChannels(int colourType) {
    switch (colourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

// The size and bits a pixel from an image's own header.
Result<void> measure(Entry& e) {
    if (e.isPng) {
        if (e.size < 33 || std::memcmp(e.data + 12, "IHDR", 4) != 0) return Result<void>::failure(kIconNotValid);
        const std::uint8_t* p = e.data + 16;
        const std::uint64_t w = std::uint64_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        const std::uint64_t h = std::uint64_t(p[4]) << 24 | p[5] << 16 | p[6] << 8 | p[7];
        e.area = w * h;
        e.depth = p[8] * pngChannels(p[9]);
        return {};
    }
    auto layout = dib::parseLayout(e.data, e.size, DibImage::IconWithMask);
    if (!layout) return Result<void>::failure(iconError(layout.error()));
    const dib::Layout& l = layout.value();
    if (l.compression == dib::Compression::Rle8 || l.compression == dib::Compression::Rle4)
        return Result<void>::failure(kIconNotValid);
    if (l.infoBytes > e.size) return Result<void>::failure(kStreamReadError);
    e.area = std::uint64_t(l.width) * std::uint64_t(l.height);
    e.depth = l.bitCount;
    return {};
}

Result<ArgbImage> decodeEntry(const Entry& e) {
    if (e.isPng) return decodePng(e.data, e.size, kIconNotValid);
    const std::size_t infoBytes = static_cast<std::size_t>(dib::parseLayout(e.data, e.size, DibImage::IconWithMask).value().infoBytes);
    auto image = decodeDib(e.data, infoBytes, e.data + infoBytes, e.size - infoBytes, DibOptions{DibImage::IconWithMask});
    if (!image) return Result<ArgbImage>::failure(iconError(image.error()));
    return image;
}

Result<IconImage> findShown(const std::uint8_t* data, std::size_t size) {
    ByteReader r(data, size);
    if (r.u16() != 0 || r.u16() != kIconType) return Result<IconImage>::failure(kIconNotValid);
    const int count = r.u16();
    if (count == 0) return Result<IconImage>::failure(kIconNotValid);
    r.take(std::size_t(count) * 16);
    r.seek(6);
    Entry shown;
    int shownIndex = -1;
    for (int i = 0; i < count; ++i) {
        r.skip(8);
        const std::uint64_t bytes = r.u32();
        const std::uint64_t offset = r.u32();
        if (offset + bytes > size) return Result<IconImage>::failure(kStreamReadError);
        Entry e{data + offset, static_cast<std::size_t>(bytes)};
        e.isPng = startsWithPng(e.data, e.size);
        if (auto done = measure(e); !done) return Result<IconImage>::failure(done.error());
        if (shownIndex < 0 || e.area > shown.area || (e.area == shown.area && e.depth > shown.depth)) {
            shown = e;
            shownIndex = i;
        }
    }
    return IconImage{shown.data, shown.size, shown.isPng, shownIndex, count};
}

Result<Icon> read(const std::uint8_t* data, std::size_t size) {
    auto found = findShown(data, size);
    if (!found) return Result<Icon>::failure(found.error());
    const IconImage& shown = found.value();
    Entry e{shown.data, shown.size};
    e.isPng = shown.isPng;
    auto image = decodeEntry(e);
    if (!image) return Result<Icon>::failure(image.error());
    Icon icon;
    icon.fileBytes.assign(data, data + size);
    icon.imageCount = shown.count;
    icon.shownIndex = shown.index;
    icon.shown = image.take();
    return icon;
}

}  // namespace

Result<IconImage> findShownIconImage(const std::uint8_t* data, std::size_t size) {
    try {
        return findShown(data, size);
    } catch (const StreamEnded&) {
        return Result<IconImage>::failure(kStreamReadError);
    }
}

Result<Icon> readIcon(const std::uint8_t* data, std::size_t size) {
    try {
        return read(data, size);
    } catch (const StreamEnded&) {
        return Result<Icon>::failure(kStreamReadError);
    }
}

}  // namespace pictures
