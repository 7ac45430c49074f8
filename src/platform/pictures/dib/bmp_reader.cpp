// SPDX-License-Identifier: GPL-3.0-or-later
// BMP files: the 14-byte file header ("BM", file size, reserved words and the
// offset of the bits), then a DIB. The size and reserved fields are skipped:
// writers fill them inconsistently. Rejected ("Bitmap image is not valid"):
// other signatures (bitmap arrays "BA" among them), a bits offset inside the
// file header, and whatever the DIB header reader rejects. Uncompressed bits
// shorter than the header announces, and RLE codes that end before the end
// of the picture, are a "Stream read error", found before any pixel memory
// is taken.
#include <algorithm>

#include "bmp_codec.h"

namespace pictures {

namespace {

constexpr std::size_t kFileHeader = 14;

bool isRle(const dib::Layout& l) {
    return l.compression == dib::Compression::Rle8 || l.compression == dib::Compression::Rle4;
}

}  // namespace

Result<BmpDecoder> BmpDecoder::open(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || data[0] != 'B' || data[1] != 'M') return Result<BmpDecoder>::failure(dib::kBitmapNotValid);
    if (size < kFileHeader) return Result<BmpDecoder>::failure(kStreamReadError);
    ByteReader header(data, size);
    header.seek(10);
    const std::uint32_t bitsOffset = header.u32();
    if (bitsOffset < kFileHeader) return Result<BmpDecoder>::failure(dib::kBitmapNotValid);
    const std::size_t infoEnd = std::min<std::size_t>(bitsOffset, size);
    auto layout = dib::parseLayout(data + kFileHeader, infoEnd - kFileHeader, DibImage::Plain);
    if (!layout) return Result<BmpDecoder>::failure(layout.error());
    if (bitsOffset > size) return Result<BmpDecoder>::failure(kStreamReadError);

    BmpDecoder d;
    d.layout_ = layout.value();
    d.bits_ = data + bitsOffset;
    d.bitsSize_ = size - bitsOffset;
    if (isRle(d.layout_) ? !dib::checkRle(d.layout_, d.bits_, d.bitsSize_).ok()
                         : dib::uncompressedBitsNeeded(d.layout_) > d.bitsSize_) {
        return Result<BmpDecoder>::failure(kStreamReadError);
    }
    return d;
}

Result<void> BmpDecoder::decodeInto(raster::Surface& surface) const {
    if (surface.width() != layout_.width || surface.height() != layout_.height)
        return Result<void>::failure(dib::kBitmapNotValid);
    const std::size_t stride = static_cast<std::size_t>(surface.width());
    if (auto done = dib::decodePixels(layout_, bits_, bitsSize_, {surface.bits(), stride}, 0xFF000000u); !done)
        return done;
    if (layout_.hasAlpha) {
        // The picture has no transparency: a bitmap's alpha is dropped.
        std::uint32_t* p = surface.bits();
        const std::size_t count = stride * static_cast<std::size_t>(surface.height());
        for (std::size_t i = 0; i < count; ++i) p[i] |= 0xFF000000u;
    }
    return {};
}

Result<std::unique_ptr<raster::Surface>> readBmp(const std::uint8_t* data, std::size_t size) {
    using Out = Result<std::unique_ptr<raster::Surface>>;
    auto decoder = BmpDecoder::open(data, size);
    if (!decoder) return Out::failure(decoder.error());
    // The size is within the picture limit, so a failure to hold it is memory
    // running short, not a broken file: std::bad_alloc goes to the caller.
    auto surface = std::make_unique<raster::Surface>(decoder.value().width(), decoder.value().height(),
                                                     raster::Surface::Fill::Uninitialised);
    if (auto done = decoder.value().decodeInto(*surface); !done) return Out::failure(done.error());
    return Out(std::move(surface));
}

}  // namespace pictures
