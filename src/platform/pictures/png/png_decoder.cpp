// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files, as found inside icons: what is read, skipped and rejected.
//
// Read: IHDR, PLTE, tRNS, IDAT and IEND; every colour type at every depth it
// allows; interlaced or not. Chunk CRCs are checked.
// Skipped: every ancillary chunk (gamma, colour profiles, text, ...).
// Rejected (`notValid`): a wrong signature, IHDR missing or not first, header
// fields out of range, a CRC mismatch, an unknown critical chunk, an indexed
// picture without PLTE, no IDAT, damaged zlib data, an unknown row filter,
// and more than maxPicturePixels() pixels.
// "Stream read error": the file ends inside a chunk, the image data ends
// before the last row, or the header announces more rows than the image
// data could inflate to (deflate expands at most 1032 to 1), which is
// checked before any memory is taken.
#include <zlib.h>

#include "pictures/picture_limit.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "pictures/byte_reader.h"
#include "png_decoder.h"
#include "png_format.h"

namespace pictures {

namespace {

constexpr std::uint64_t kMaxDeflateRatio = 1032;

#if defined(FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION)
constexpr bool kCheckCrc = false;
#else
constexpr bool kCheckCrc = true;
#endif

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

struct Span {
    const std::uint8_t* data;
    std::size_t size;
};

struct Chunks {
    png::Format format;
    bool sawHeader = false;
    bool sawPalette = false;
    Span transparency{nullptr, 0};
    std::vector<Span> imageData;
    std::uint64_t imageDataBytes = 0;
};

bool validHeader(const png::Format& f, int compression, int filter, int interlace) {
    const int d = f.depth;
    bool depthOk = false;
    switch (f.colourType) {
    case png::Grey: depthOk = d == 1 || d == 2 || d == 4 || d == 8 || d == 16; break;
    case png::Indexed: depthOk = d == 1 || d == 2 || d == 4 || d == 8; break;
    case png::Rgb:
    case png::GreyAlpha:
    case png::Rgba: depthOk = d == 8 || d == 16; break;
    default: return false;
    }
    return depthOk && compression == 0 && filter == 0 && (interlace == 0 || interlace == 1) && f.width > 0 &&
           f.height > 0 && std::uint64_t(f.width) * std::uint64_t(f.height) <= maxPicturePixels();
}

bool readHeader(Span c, png::Format& f) {
    if (c.size != 13) return false;
    const std::uint32_t w = be32(c.data), h = be32(c.data + 4);
    if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
    f.width = static_cast<int>(w);
    f.height = static_cast<int>(h);
    f.depth = c.data[8];
    f.colourType = c.data[9];
    f.interlaced = c.data[12] == 1;
    return validHeader(f, c.data[10], c.data[11], c.data[12]);
}

bool readPalette(Span c, png::Format& f) {
    if (c.size % 3 != 0 || c.size == 0 || c.size > 3 * 256) return false;
    f.palette.fill(0xFF000000u);
    for (std::size_t i = 0; i < c.size / 3; ++i) {
        const std::uint8_t* e = c.data + 3 * i;
        f.palette[i] = 0xFF000000u | std::uint32_t(e[0]) << 16 | std::uint32_t(e[1]) << 8 | e[2];
    }
    return true;
}

// Applied once every chunk is read, as tRNS must follow PLTE.
void applyTransparency(Span c, png::Format& f) {
    if (!c.data) return;
    if (f.colourType == png::Indexed) {
        for (std::size_t i = 0; i < c.size && i < 256; ++i) {
            f.palette[i] = (f.palette[i] & 0x00FFFFFFu) | std::uint32_t(c.data[i]) << 24;
        }
    } else if ((f.colourType == png::Grey && c.size == 2) || (f.colourType == png::Rgb && c.size == 6)) {
        f.hasKey = true;
        for (std::size_t i = 0; i < c.size / 2; ++i) f.key[i] = static_cast<std::uint16_t>(c.data[2 * i] << 8 | c.data[2 * i + 1]);
    }
}

// False for a chunk that makes the file not valid.
bool takeChunk(const std::uint8_t* type, Span c, Chunks& chunks) {
    if (!chunks.sawHeader)
        return std::memcmp(type, "IHDR", 4) == 0 && (chunks.sawHeader = readHeader(c, chunks.format));
    if (std::memcmp(type, "PLTE", 4) == 0) return (chunks.sawPalette = readPalette(c, chunks.format));
    if (std::memcmp(type, "tRNS", 4) == 0) {
        chunks.transparency = c;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
        chunks.imageData.push_back(c);
        chunks.imageDataBytes += c.size;
    } else if ((type[0] & 0x20) == 0 || std::memcmp(type, "IHDR", 4) == 0) {
        return false;
    }
    return true;
}

// Reads chunks up to IEND (or the end of the data). Throws StreamEnded.
bool readChunks(const std::uint8_t* data, std::size_t size, Chunks& chunks) {
    ByteReader r(data, size);
    r.seek(sizeof kPngSignature);
    while (r.remaining() > 0) {
        const std::uint32_t length = be32(r.take(4));
        if (length > 0x7FFFFFFFu) return false;
        const std::uint8_t* type = r.take(4);
        const Span c{r.take(length), length};
        const std::uint32_t crc = be32(r.take(4));
        const uLong computed = crc32(crc32(0, type, 4), c.data, static_cast<uInt>(length));
        if (kCheckCrc && computed != crc) return false;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        if (!takeChunk(type, c, chunks)) return false;
    }
    return chunks.sawHeader && !chunks.imageData.empty() &&
           (chunks.format.colourType != png::Indexed || chunks.sawPalette);
}

// Inflates the image data into exactly `rawSize` bytes.
Result<void> inflateImageData(const Chunks& chunks, std::uint8_t* raw, std::size_t rawSize,
                              const std::string& notValid) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return Result<void>::failure(notValid);
    z.next_out = raw;
    z.avail_out = static_cast<uInt>(rawSize);
    int status = Z_OK;
    for (const Span& c : chunks.imageData) {
        z.next_in = const_cast<Bytef*>(c.data);
        z.avail_in = static_cast<uInt>(c.size);
        while (z.avail_in > 0 && z.avail_out > 0 && status == Z_OK) status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK || z.avail_out == 0) break;
    }
    inflateEnd(&z);
    if (z.avail_out == 0) return {};
    if (status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR)
        return Result<void>::failure(kStreamReadError);
    return Result<void>::failure(notValid);
}

// The chunks read and checked, with every check decodePng makes before it
// takes memory for the rows.
Result<void> readImage(const std::uint8_t* data, std::size_t size, const std::string& notValid, Chunks& chunks) {
    if (size < sizeof kPngSignature || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0) {
        return Result<void>::failure(notValid);
    }
    try {
        if (!readChunks(data, size, chunks)) return Result<void>::failure(notValid);
    } catch (const StreamEnded&) {
        return Result<void>::failure(kStreamReadError);
    }
    png::Format& f = chunks.format;
    applyTransparency(chunks.transparency, f);
    const std::uint64_t rawSize = png::rawBytes(f);
    if (rawSize > chunks.imageDataBytes * kMaxDeflateRatio + 64 || rawSize > std::numeric_limits<uInt>::max()) {
        return Result<void>::failure(kStreamReadError);
    }
    return {};
}

// The image data inflated a piece at a time, as inflateImageData inflates
// it whole: the same data gives the same errors.
class Inflater {
public:
    explicit Inflater(const Chunks& chunks) : chunks_(chunks) { ready_ = inflateInit(&z_) == Z_OK; }
    ~Inflater() {
        if (ready_) inflateEnd(&z_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Fills exactly `size` bytes, or gives the error.
    Result<void> fill(std::uint8_t* into, std::size_t size, const std::string& notValid) {
        if (!ready_) return Result<void>::failure(notValid);
        z_.next_out = into;
        z_.avail_out = static_cast<uInt>(size);
        while (z_.avail_out > 0 && status_ == Z_OK) {
            if (z_.avail_in == 0 && next_ < chunks_.imageData.size()) {
                z_.next_in = const_cast<Bytef*>(chunks_.imageData[next_].data);
                z_.avail_in = static_cast<uInt>(chunks_.imageData[next_].size);
                ++next_;
                continue;
            }
            // With all the input taken, zlib may still hold output that a
            // short row had no room for; it says Z_BUF_ERROR when it has none.
            status_ = inflate(&z_, Z_NO_FLUSH);
        }
        if (z_.avail_out == 0) return {};
        if (status_ == Z_OK || status_ == Z_STREAM_END || status_ == Z_BUF_ERROR)
            return Result<void>::failure(kStreamReadError);
        return Result<void>::failure(notValid);
    }

private:
    const Chunks& chunks_;
    z_stream z_{};
    bool ready_ = false;
    int status_ = Z_OK;
    std::size_t next_ = 0;
};

}  // namespace

Result<ArgbImage> decodePng(const std::uint8_t* data, std::size_t size, const std::string& notValid) {
    using Out = Result<ArgbImage>;
    Chunks chunks;
    if (auto read = readImage(data, size, notValid, chunks); !read) return Out::failure(read.error());
    const png::Format& f = chunks.format;
    const std::uint64_t rawSize = png::rawBytes(f);
    // The rows are left untouched until inflating writes them, and the
    // pixels are taken only once the rows are all there: damaged data costs
    // what it inflates to, not what the header declares.
    // Sizes are within the picture limit: std::bad_alloc is memory running short.
    std::unique_ptr<std::uint8_t[]> raw(new std::uint8_t[rawSize]);
    if (auto done = inflateImageData(chunks, raw.get(), rawSize, notValid); !done)
        return Out::failure(done.error());
    ArgbImage image;
    image.pixels.resize(std::size_t(f.width) * f.height);
    image.width = f.width;
    image.height = f.height;
    if (!png::decodeRows(f, raw.get(), image)) return Out::failure(notValid);
    return image;
}

// Each stored row is inflated into one of two rows, unfiltered against the
// other and its sampled pixels kept. A row with an unknown filter makes the
// file not valid once the rest has inflated, as the rows are all inflated
// before any is unfiltered when the picture is decoded whole.
Result<ArgbImage> decodePngSampled(const std::uint8_t* data, std::size_t size, const std::string& notValid,
                                   const std::function<PngSamples(int, int)>& sample) {
    using Out = Result<ArgbImage>;
    Chunks chunks;
    if (auto read = readImage(data, size, notValid, chunks); !read) return Out::failure(read.error());
    const png::Format& f = chunks.format;
    const PngSamples samples = sample(f.width, f.height);
    const std::vector<int>& cols = samples.columns;
    const std::vector<int>& rows = samples.rows;
    ArgbImage out;
    out.width = static_cast<int>(cols.size());
    out.height = static_cast<int>(rows.size());
    out.pixels.resize(cols.size() * rows.size());
    Inflater inflater(chunks);
    bool filtersKnown = true;
    png::Pass passes[7];
    const int count = png::passesOf(f, passes);
    for (int i = 0; i < count; ++i) {
        const png::Pass& p = passes[i];
        const std::size_t bytes = png::rowBytes(f, p.width);
        std::vector<std::uint8_t> row(bytes + 1), prior(bytes + 1);
        for (int y = 0; y < p.height; ++y) {
            if (auto done = inflater.fill(row.data(), row.size(), notValid); !done) return Out::failure(done.error());
            if (!filtersKnown) continue;
            if (!png::unfilterRow(f, row.data(), y > 0 ? prior.data() + 1 : nullptr, bytes)) {
                filtersKnown = false;
                continue;
            }
            const int pictureRow = p.y0 + y * p.dy;
            for (auto at = std::lower_bound(rows.begin(), rows.end(), pictureRow); at != rows.end() && *at == pictureRow;
                 ++at) {
                std::uint32_t* dst = out.pixels.data() + std::size_t(at - rows.begin()) * cols.size();
                for (std::size_t dx = 0; dx < cols.size(); ++dx) {
                    const int offset = cols[dx] - p.x0;
                    if (offset >= 0 && offset % p.dx == 0) dst[dx] = png::pixelOf(f, row.data() + 1, offset / p.dx);
                }
            }
            row.swap(prior);
        }
    }
    if (!filtersKnown) return Out::failure(notValid);
    return out;
}

}  // namespace pictures
