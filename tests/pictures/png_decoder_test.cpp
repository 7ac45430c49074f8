// SPDX-License-Identifier: GPL-3.0-or-later
// PNG images of every colour type and depth, stored plain and interlaced,
// with every row filter in use: a small encoder here writes known samples
// and the decoder must give back the pixels they stand for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "pictures/png/png_decoder.h"
#include "test_bytes.h"

namespace {

using namespace testbytes;

// Encodes small PNG images from a formula and compares the decoder's output with pixels worked out
// from the same formula. sampleAt is the common source: rawRows packs and filters its values into
// image data, while expectedPixel turns them straight into ARGB without passing through the
// encoder. extraChunks adds the palette or transparency that a case needs, and both sides take
// these from the same helpers. allCases lists the combinations, each run as one PngImage test.
constexpr int kWidth = 5;
constexpr int kHeight = 3;
// Each row holds a pass's first column, first row, column step and row step, in the order rawRows
// reads them. In a 5x3 picture the second pass holds just pixel (4, 0), and the third, starting at
// row 4, is empty.
constexpr int kAdam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

struct PngCase {
    int colourType;
    int depth;
    bool transparency;  // tRNS: a key colour, or alpha for palette entries
    bool interlaced;
};

int channels(int colourType) { return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1; }

// Values vary with column, row and channel, so swapped axes or channels tend to show. At 16 bits
// the first sample is 300, or 0x012C, whose two bytes differ and so reveal a wrong byte order.
// Smaller depths keep the low bits: at depth 2, pixel (1, 0) gives 10 & 3 = 2.
std::uint32_t sampleAt(const PngCase& c, int x, int y, int channel) {
    if (c.depth == 16) return (x * 7919u + y * 10007u + channel * 31337u + 300u) & 0xFFFFu;
    return (x * 7u + y * 13u + channel * 5u + 3u) & ((1u << c.depth) - 1);
}

// 16-bit samples keep their high byte. Others are stretched so that the largest value becomes 255:
// at depth 2, 2 becomes 2 * 255 / 3 = 170, and at depth 8 nothing changes.
std::uint32_t to8(const PngCase& c, std::uint32_t v) { return c.depth == 16 ? v >> 8 : v * 255 / ((1u << c.depth) - 1); }

// Green is 255 - i, different for each of up to 256 entries, so a wrong index cannot give the
// right colour.
std::uint32_t paletteColour(int i) { return 0xFF000000u | std::uint32_t(i * 40 % 256) << 16 | std::uint32_t(255 - i) << 8 | std::uint32_t(i * 3 % 256); }
std::uint8_t paletteAlpha(int i) { return static_cast<std::uint8_t>(i * 60); }
// Entries 0, 1 and 2 get alpha 0, 60 and 120; later ones have no tRNS byte and count as opaque.
constexpr int kAlphaEntries = 3;

// The key colour of grey and RGB pictures is that of pixel (1, 0).
bool isKey(const PngCase& c, int x, int y) {
    if (!c.transparency) return false;
    // Samples are compared at full depth, before to8, so 16-bit colours that differ only in their
    // low bytes are not taken for the key.
    for (int ch = 0; ch < channels(c.colourType); ++ch) {
        if (sampleAt(c, x, y, ch) != sampleAt(c, 1, 0, ch)) return false;
    }
    return true;
}

std::uint32_t expectedPixel(const PngCase& c, int x, int y) {
    auto s = [&](int ch) { return to8(c, sampleAt(c, x, y, ch)); };
    switch (c.colourType) {
    case 0: return (isKey(c, x, y) ? 0u : 0xFF000000u) | s(0) << 16 | s(0) << 8 | s(0);
    case 2: return (isKey(c, x, y) ? 0u : 0xFF000000u) | s(0) << 16 | s(1) << 8 | s(2);
    case 3: {
        const int i = static_cast<int>(sampleAt(c, x, y, 0));
        const std::uint32_t alpha = c.transparency && i < kAlphaEntries ? paletteAlpha(i) : 0xFF;
        return (paletteColour(i) & 0x00FFFFFFu) | alpha << 24;
    }
    case 4: return s(1) << 24 | s(0) << 16 | s(0) << 8 | s(0);
    default: return s(3) << 24 | s(0) << 16 | s(1) << 8 | s(2);
    }
}

// Samples below 8 bits fill each byte from its high end: at depth 2 the shifts are 6, 4, 2 and 0,
// then a new byte starts. The fifth pixel thus sits in the top bits of a second byte whose rest
// stays zero. 16-bit samples go high byte first.
Bytes packRow(const PngCase& c, int y, int x0, int dx, int count) {
    Bytes row;
    int bitsUsed = 0;
    for (int i = 0; i < count; ++i) {
        for (int ch = 0; ch < channels(c.colourType); ++ch) {
            const std::uint32_t v = sampleAt(c, x0 + i * dx, y, ch);
            if (c.depth >= 8) {
                if (c.depth == 16) row.push_back(static_cast<std::uint8_t>(v >> 8));
                row.push_back(static_cast<std::uint8_t>(v));
                continue;
            }
            if (bitsUsed % 8 == 0) row.push_back(0);
            row.back() |= static_cast<std::uint8_t>(v << (8 - c.depth - bitsUsed % 8));
            bitsUsed += c.depth;
        }
    }
    return row;
}

int predictor(int filter, int a, int b, int cc) {
    switch (filter) {
    case 1: return a;
    case 2: return b;
    case 3: return (a + b) / 2;
    case 4: {
        // Picks the neighbour nearest to a + b - cc, with ties going to the left byte, then the
        // one above. For a = 10, b = 20, cc = 15 the estimate is 15, so cc is chosen.
        const int p = a + b - cc, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - cc);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : cc;
    }
    default: return 0;
    }
}

// Filter type byte, then the row with that filter applied against `prior`.
Bytes filterRow(const Bytes& row, const Bytes& prior, int filter, std::size_t bpp) {
    Bytes out{static_cast<std::uint8_t>(filter)};
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Neighbours outside the picture count as 0. The left one is bpp bytes back, the same byte
        // of the previous pixel, not simply the previous byte.
        const int a = i >= bpp ? row[i - bpp] : 0, b = prior.empty() ? 0 : prior[i];
        const int cc = i >= bpp && !prior.empty() ? prior[i - bpp] : 0;
        // The cast wraps the difference modulo 256: 5 - 10 is stored as 251, and adding 10 again
        // gives 5.
        out.push_back(static_cast<std::uint8_t>(row[i] - predictor(filter, a, b, cc)));
    }
    return out;
}

Bytes rawRows(const PngCase& c) {
    // Pixels smaller than a byte use a distance of 1, where the plain division would give 0.
    const std::size_t bpp = std::max(1, channels(c.colourType) * c.depth / 8);
    Bytes raw;
    for (int pass = 0; pass < (c.interlaced ? 7 : 1); ++pass) {
        const int* p = kAdam7[pass];
        const int x0 = c.interlaced ? p[0] : 0, y0 = c.interlaced ? p[1] : 0;
        const int dx = c.interlaced ? p[2] : 1, dy = c.interlaced ? p[3] : 1;
        // Rounds up so that a partly filled last step counts: from column 0 with step 4, (5 + 3) /
        // 4 = 2 pixels, columns 0 and 4.
        const int count = kWidth > x0 ? (kWidth - x0 + dx - 1) / dx : 0;
        // Starts empty for each pass, since every pass is filtered as a picture of its own.
        Bytes prior;
        for (int y = y0; count > 0 && y < kHeight; y += dy) {
            const Bytes row = packRow(c, y, x0, dx, count);
            raw = raw + filterRow(row, prior, (y + pass) % 5, bpp);
            // Filters refer to the unfiltered bytes of the row above, so the packed row is kept,
            // not the filtered one.
            prior = row;
        }
    }
    return raw;
}

Bytes extraChunks(const PngCase& c) {
    Bytes chunks;
    if (c.colourType == 3) {
        Bytes palette, alpha;
        // The palette covers each index the depth can hold, so no sample points past its end.
        for (int i = 0; i < (1 << c.depth); ++i) {
            const std::uint32_t p = paletteColour(i);
            palette.insert(palette.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
            if (i < kAlphaEntries) alpha.push_back(paletteAlpha(i));
        }
        chunks = pngChunk("PLTE", palette);
        if (c.transparency) chunks = chunks + pngChunk("tRNS", alpha);
    } else if (c.transparency) {
        Bytes key;
        for (int ch = 0; ch < channels(c.colourType); ++ch) {
            const std::uint32_t v = sampleAt(c, 1, 0, ch);
            // A key sample takes two bytes at any depth, high byte first.
            key.insert(key.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
        }
        chunks = pngChunk("tRNS", key);
    }
    return chunks;
}

class PngImage : public testing::TestWithParam<PngCase> {};

TEST_P(PngImage, DecodesEveryPixel) {
    const PngCase& c = GetParam();
    const Bytes file = pngFile(pngHeader(kWidth, kHeight, c.depth, c.colourType, c.interlaced), rawRows(c), extraChunks(c));
    auto image = pictures::decodePng(file.data(), file.size(), "not valid");
    ASSERT_TRUE(image.ok()) << image.error();
    ASSERT_EQ(image.value().width, kWidth);
    ASSERT_EQ(image.value().height, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t want = expectedPixel(c, x, y), got = image.value().pixels[y * kWidth + x];
            // A fully transparent pixel is checked by alpha alone; its colour is invisible and the
            // decoder may give any.
            if (want >> 24 == 0) EXPECT_EQ(got >> 24, 0u) << "pixel " << x << "," << y;
            else EXPECT_EQ(got, want) << std::hex << "pixel " << x << "," << y;
        }
    }
}

std::vector<PngCase> allCases() {
    const std::vector<std::pair<int, std::vector<int>>> depths = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    std::vector<PngCase> cases;
    for (const auto& [type, list] : depths) {
        for (int depth : list) {
            for (bool interlaced : {false, true}) {
                cases.push_back({type, depth, false, interlaced});
                // PNG forbids tRNS for types 4 and 6, which have an alpha channel already.
                if (type <= 3) cases.push_back({type, depth, true, interlaced});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ColourTypes, PngImage, testing::ValuesIn(allCases()), [](const auto& info) {
    const PngCase& c = info.param;
    return "Type" + std::to_string(c.colourType) + "Depth" + std::to_string(c.depth) +
           (c.transparency ? "Trns" : "") + (c.interlaced ? "Interlaced" : "");
});

}  // namespace
