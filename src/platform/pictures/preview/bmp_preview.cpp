// SPDX-License-Identifier: GPL-3.0-or-later
// A BMP file at a preview's size: only the pixels the preview samples are
// decoded. Uncompressed rows are read where a sampled row lies, in pieces
// of at most kPieceBytes; RLE codes are read in order through a buffer of
// that size and walked to the end, so that a file opening refuses gives no
// preview either. Nothing grows with the picture's size.
#include <algorithm>
#include <vector>

#include "picture_preview.h"
#include "pictures/byte_reader.h"
#include "pictures/dib/bmp_codec.h"
#include "pictures/dib/dib_rle_walk.h"

namespace pictures {

namespace {

constexpr std::size_t kPieceBytes = std::size_t(1) << 20;

// The bytes of a file from `offset` on, read in order a piece at a time; a
// ByteReader's steps for the RLE walk. A failed read counts as the end.
class PieceReader {
public:
    PieceReader(const ByteSource& source, std::uint64_t offset) : source_(source), next_(offset) {}

    std::uint8_t u8() { return pos_ < buffer_.size() ? buffer_[pos_++] : *refillAndTake(1); }
    const std::uint8_t* take(std::size_t n) {
        if (buffered() < n) return refillAndTake(n);
        const std::uint8_t* p = buffer_.data() + pos_;
        pos_ += n;
        return p;
    }
    void skip(std::size_t n) { take(n); }
    std::uint64_t remaining() const { return source_.size - next_ + buffered(); }

private:
    std::size_t buffered() const { return buffer_.size() - pos_; }

    const std::uint8_t* refillAndTake(std::size_t n) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(pos_));
        pos_ = 0;
        const std::size_t kept = buffer_.size();
        const std::size_t more = static_cast<std::size_t>(std::min<std::uint64_t>(kPieceBytes, source_.size - next_));
        buffer_.resize(kept + more);
        if (!source_.read(next_, buffer_.data() + kept, more)) throw StreamEnded{};
        next_ += more;
        if (buffer_.size() < n) throw StreamEnded{};
        pos_ = n;
        return buffer_.data();
    }

    const ByteSource& source_;
    std::uint64_t next_;
    std::vector<std::uint8_t> buffer_;
    std::size_t pos_ = 0;
};

// Keeps the pixels of the walk that the preview samples. Stored rows come
// bottom row first, so the preview's rows are met from its last up; of the
// preview rows that sample one picture row only the last is written here,
// the others are copied from it afterwards.
class SampledRows {
public:
    SampledRows(const dib::Layout& l, const std::vector<int>& cols, const std::vector<int>& rows, ArgbImage& out)
        : height_(l.height), cols_(cols), rows_(rows), out_(out), current_(static_cast<int>(rows.size()) - 1) {
        nextRow_ = storedRowOf(current_);
    }

    // Most rows are not sampled: they are passed over before anything else.
    void fill(int y, int x, int n, std::uint32_t colour) {
        if (y < nextRow_) return;
        std::uint32_t* dst = rowFor(y);
        if (!dst) return;
        for (std::size_t j = firstColumn(x); j < cols_.size() && cols_[j] < x + n; ++j) dst[j] = colour;
    }
    template <class ColourOf>
    void pixels(int y, int x, int n, ColourOf colourOf) {
        if (y < nextRow_) return;
        std::uint32_t* dst = rowFor(y);
        if (!dst) return;
        for (std::size_t j = firstColumn(x); j < cols_.size() && cols_[j] < x + n; ++j) dst[j] = colourOf(cols_[j] - x);
    }

private:
    int storedRowOf(int index) const { return index >= 0 ? height_ - 1 - rows_[std::size_t(index)] : height_; }

    // The preview row of stored row y, which is at least the next sampled.
    std::uint32_t* rowFor(int y) {
        while (storedRowOf(current_) < y) --current_;
        nextRow_ = storedRowOf(current_);
        if (nextRow_ != y) return nullptr;
        return out_.pixels.data() + std::size_t(current_) * out_.width;
    }
    std::size_t firstColumn(int x) const {
        return static_cast<std::size_t>(std::lower_bound(cols_.begin(), cols_.end(), x) - cols_.begin());
    }

    int height_;
    const std::vector<int>& cols_;
    const std::vector<int>& rows_;
    ArgbImage& out_;
    int current_;
    int nextRow_;
};

void copyRepeatedRows(const std::vector<int>& rows, ArgbImage& out) {
    for (int dy = static_cast<int>(rows.size()) - 2; dy >= 0; --dy) {
        if (rows[dy] != rows[dy + 1]) continue;
        const auto from = out.pixels.begin() + std::ptrdiff_t(dy + 1) * out.width;
        std::copy(from, from + out.width, out.pixels.begin() + std::ptrdiff_t(dy) * out.width);
    }
}

Result<void> sampleRle(const ByteSource& source, const BmpHeaders& h, const std::vector<int>& cols,
                       const std::vector<int>& rows, ArgbImage& out) {
    PieceReader reader(source, h.bitsOffset);
    SampledRows sink(h.layout, cols, rows, out);
    dib::RleWalk<PieceReader, SampledRows> walk(h.layout, sink, 0xFF000000u);
    try {
        walk.run(reader);
    } catch (const StreamEnded&) {
        return Result<void>::failure(kStreamReadError);
    }
    walk.finish();
    copyRepeatedRows(rows, out);
    return {};
}

// Each sampled row is read from the byte of its first sampled pixel, as
// far as a piece reaches, and again from the first pixel past that.
Result<void> sampleUncompressed(const ByteSource& source, const BmpHeaders& h, const std::vector<int>& cols,
                                const std::vector<int>& rows, ArgbImage& out) {
    const dib::Layout& l = h.layout;
    const dib::PixelReader pixel(l);
    std::vector<std::uint8_t> piece;
    for (std::size_t dy = 0; dy < rows.size(); ++dy) {
        std::uint32_t* dst = out.pixels.data() + dy * out.width;
        if (dy > 0 && rows[dy] == rows[dy - 1]) {
            std::copy(dst - out.width, dst, dst);
            continue;
        }
        const int stored = l.topDown ? rows[dy] : l.height - 1 - rows[dy];
        const std::uint64_t rowStart = h.bitsOffset + std::uint64_t(stored) * l.rowBytes;
        // The last row's padding may be missing from the file.
        const std::uint64_t rowLength = std::min<std::uint64_t>(l.rowBytes, source.size - rowStart);
        std::uint64_t pieceStart = 0;
        piece.clear();
        for (std::size_t dx = 0; dx < cols.size(); ++dx) {
            const std::uint64_t at = pixel.firstByte(cols[dx]);
            if (at < pieceStart || at + pixel.byteCount() > pieceStart + piece.size()) {
                pieceStart = at;
                piece.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kPieceBytes, rowLength - at)));
                if (!source.read(rowStart + at, piece.data(), piece.size()))
                    return Result<void>::failure(kStreamReadError);
            }
            dst[dx] = pixel(piece.data() + (at - pieceStart), cols[dx]);
        }
    }
    return {};
}

}  // namespace

Result<ArgbImage> previewBmp(const ByteSource& source, int boxWidth, int boxHeight) {
    auto headers = readBmpHeaders(source);
    if (!headers) return Result<ArgbImage>::failure(headers.error());
    const BmpHeaders& h = headers.value();
    const PreviewSize size = previewSize(h.layout.width, h.layout.height, boxWidth, boxHeight);
    const std::vector<int> cols = sampleColumns(h.layout.width, size.width);
    const std::vector<int> rows = sampleRows(h.layout.height, size.height);
    ArgbImage out;
    out.width = size.width;
    out.height = size.height;
    out.pixels.resize(std::size_t(size.width) * size.height);
    const Result<void> done = isRleLayout(h.layout) ? sampleRle(source, h, cols, rows, out)
                                                    : sampleUncompressed(source, h, cols, rows, out);
    if (!done) return Result<ArgbImage>::failure(done.error());
    // A bitmap has no transparency: its alpha is dropped.
    for (std::uint32_t& p : out.pixels) p |= 0xFF000000u;
    return out;
}

}  // namespace pictures
