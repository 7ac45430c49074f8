// SPDX-License-Identifier: GPL-3.0-or-later
// BMP files: the 14-byte file header ("BM", file size, reserved words and the
// offset of the bits), then a DIB. The size and reserved fields are skipped:
// writers fill them inconsistently. Rejected ("Bitmap image is not valid"):
// other signatures (bitmap arrays "BA" among them), a bits offset inside the
// file header, and whatever the DIB header reader rejects. Uncompressed bits
// shorter than the header announces, and RLE codes that end before the end
// of the picture, are a "Stream read error", found before any pixel memory
// is taken. Files are read a band of rows at a time where they are not
// compressed.
#include <algorithm>
#include <vector>

#include "bmp_codec.h"

namespace pictures {

namespace {

constexpr std::size_t kFileHeader = 14;
// Rows are read from a file in pieces of about this size.
constexpr std::size_t kBandBytes = std::size_t(1) << 20;

using SurfaceResult = Result<std::unique_ptr<raster::Surface>>;

bool isRle(const dib::Layout& l) {
    return l.compression == dib::Compression::Rle8 || l.compression == dib::Compression::Rle4;
}

// The picture has no transparency: a bitmap's alpha is dropped.
void makeOpaque(raster::Surface& surface) {
    std::uint32_t* p = surface.bits();
    const std::size_t count = std::size_t(surface.width()) * static_cast<std::size_t>(surface.height());
    for (std::size_t i = 0; i < count; ++i) p[i] |= 0xFF000000u;
}

// The size is within the picture limit, so a failure to hold it is memory
// running short, not a broken file: std::bad_alloc goes to the caller.
std::unique_ptr<raster::Surface> surfaceFor(const dib::Layout& l) {
    return std::make_unique<raster::Surface>(l.width, l.height, raster::Surface::Fill::Uninitialised);
}

// Decodes uncompressed rows from `bitsOffset` on, one band at a time. The
// headers have been checked against the file's size.
Result<void> decodeBands(const ByteSource& source, std::uint64_t bitsOffset, const dib::Layout& l,
                         raster::Surface& surface) {
    const int rowsPerBand = static_cast<int>(
        std::clamp<std::uint64_t>(kBandBytes / l.rowBytes, 1, static_cast<std::uint64_t>(l.height)));
    std::vector<std::uint8_t> band(static_cast<std::size_t>(rowsPerBand * l.rowBytes));
    const dib::Target target{surface.bits(), static_cast<std::size_t>(surface.width())};
    for (int first = 0; first < l.height; first += rowsPerBand) {
        const int rows = std::min(rowsPerBand, l.height - first);
        const std::uint64_t offset = bitsOffset + std::uint64_t(first) * l.rowBytes;
        // The last row's padding may be missing from the file.
        const std::size_t bytes =
            static_cast<std::size_t>(std::min<std::uint64_t>(rows * l.rowBytes, source.size - offset));
        if (!source.read(offset, band.data(), bytes)) return Result<void>::failure(kStreamReadError);
        dib::decodeUncompressedRows(l, band.data(), first, rows, target);
    }
    if (l.hasAlpha) makeOpaque(surface);
    return {};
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
    if (layout_.hasAlpha) makeOpaque(surface);
    return {};
}

SurfaceResult readBmp(const std::uint8_t* data, std::size_t size) {
    auto decoder = BmpDecoder::open(data, size);
    if (!decoder) return SurfaceResult::failure(decoder.error());
    auto surface = surfaceFor(decoder.value().layout());
    if (auto done = decoder.value().decodeInto(*surface); !done) return SurfaceResult::failure(done.error());
    return SurfaceResult(std::move(surface));
}

bool isRleLayout(const dib::Layout& l) { return isRle(l); }

// The checks are BmpDecoder::open's, made on the headers alone; the bits
// of an RLE file are walked by whoever decodes them.
Result<BmpHeaders> readBmpHeaders(const ByteSource& source) {
    using HeadersResult = Result<BmpHeaders>;
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(source.size, kFileHeader)));
    if (!source.read(0, head.data(), head.size())) return HeadersResult::failure(kStreamReadError);
    if (head.size() < 2 || head[0] != 'B' || head[1] != 'M') return HeadersResult::failure(dib::kBitmapNotValid);
    if (head.size() < kFileHeader) return HeadersResult::failure(kStreamReadError);
    ByteReader header(head.data(), head.size());
    header.seek(10);
    const std::uint32_t bitsOffset = header.u32();
    if (bitsOffset < kFileHeader) return HeadersResult::failure(dib::kBitmapNotValid);
    head.resize(static_cast<std::size_t>(std::min<std::uint64_t>(bitsOffset, source.size)));
    if (!source.read(kFileHeader, head.data() + kFileHeader, head.size() - kFileHeader))
        return HeadersResult::failure(kStreamReadError);
    auto layout = dib::parseLayout(head.data() + kFileHeader, head.size() - kFileHeader, DibImage::Plain);
    if (!layout) return HeadersResult::failure(layout.error());
    if (bitsOffset > source.size) return HeadersResult::failure(kStreamReadError);
    if (!isRle(layout.value()) && dib::uncompressedBitsNeeded(layout.value()) > source.size - bitsOffset)
        return HeadersResult::failure(kStreamReadError);
    return BmpHeaders{layout.take(), bitsOffset};
}

SurfaceResult readBmp(const ByteSource& source) {
    auto headers = readBmpHeaders(source);
    if (!headers) return SurfaceResult::failure(headers.error());
    const dib::Layout& layout = headers.value().layout;
    const std::uint64_t bitsOffset = headers.value().bitsOffset;
    // Compressed files are small beside their pixels: they are read whole.
    if (isRle(layout)) {
        std::vector<std::uint8_t> whole(static_cast<std::size_t>(source.size));
        if (!source.read(0, whole.data(), whole.size())) return SurfaceResult::failure(kStreamReadError);
        return readBmp(whole.data(), whole.size());
    }
    auto surface = surfaceFor(layout);
    if (auto done = decodeBands(source, bitsOffset, layout, *surface); !done)
        return SurfaceResult::failure(done.error());
    return SurfaceResult(std::move(surface));
}

}  // namespace pictures
