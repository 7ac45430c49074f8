// SPDX-License-Identifier: GPL-3.0-or-later
// The open dialog's preview, made at its own size: for every picture the
// readers take it is the whole picture scaled as Qt scaled it without
// smoothing, for every file they refuse it fails alike, and a picture of
// the largest size is previewed in little more memory than the preview's.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <string>

#include "pictures/picture_file.h"
#include "pictures/preview/picture_preview.h"
#include "test_bytes.h"
#include "test_folder.h"

namespace {

using testbytes::Bytes;
using testbytes::operator+;

constexpr int kBox = 160;

// What the dialog showed before: the whole picture, scaled by Qt.
pictures::ArgbImage wholeThenScaled(const std::string& file) {
    auto loaded = pictures::loadPicture(file);
    if (!loaded) return {};
    const pictures::ArgbImage whole = pictures::renderPicture(loaded.value());
    const pictures::PreviewSize size = pictures::previewSize(whole.width, whole.height, kBox, kBox);
    return pictures::scaleNearest(whole, size.width, size.height);
}

void expectSame(const pictures::ArgbImage& actual, const pictures::ArgbImage& expected) {
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) differing += actual.pixels[i] != expected.pixels[i];
    EXPECT_EQ(differing, 0u) << "of " << actual.pixels.size() << " pixels";
}

// The preview of each file is the whole picture scaled, or the same error.
void expectPreviewsOf(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        auto loaded = pictures::loadPicture(file);
        auto preview = pictures::loadPreview(file, kBox, kBox);
        if (!loaded) {
            EXPECT_FALSE(preview.ok());
            EXPECT_EQ(preview.error(), loaded.error());
            continue;
        }
        ASSERT_TRUE(preview.ok()) << preview.error();
        expectSame(preview.value(), wholeThenScaled(file));
    }
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(HUABU_TEST_DATA) + "/pictures/" + folder))
        if (entry.is_regular_file() && entry.path().extension() != ".tsv" && entry.path().extension() != ".txt")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The test suite's small bitmaps of every kind (depths, bit fields, RLE,
// top-down, core headers, broken files) are enlarged to the box.
TEST(PicturePreview, EveryBitmapAndIconOfTheSuitesIsTheWholePictureScaled) {
    for (const char* folder : {"bmpsuite/g", "bmpsuite/q", "bmpsuite/b", "ico"}) {
        SCOPED_TRACE(folder);
        expectPreviewsOf(filesIn(folder));
    }
}

// Bytes that differ from row to row and column to column.
Bytes patterned(std::size_t size) {
    Bytes bits(size);
    for (std::size_t i = 0; i < size; ++i) bits[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bits;
}

Bytes uncompressed(testbytes::DibHeader h, std::size_t paletteEntries = 0, Bytes masks = {}) {
    const std::size_t rowBytes = (std::size_t(h.width) * h.bitCount + 31) / 32 * 4;
    h.coloursUsed = static_cast<std::uint32_t>(paletteEntries);
    const Bytes rest = masks + patterned(paletteEntries * 4 + rowBytes * std::size_t(std::abs(h.height)));
    return testbytes::bmpFile(h, rest, static_cast<std::uint32_t>(masks.size() + paletteEntries * 4));
}

// RLE codes of every kind, row after row: encoded runs, absolute runs of
// odd and even lengths, runs past the right edge, deltas and rows ended
// early; `height` rows, the last few left to the end-of-bitmap code.
Bytes rleCodes(int width, int height, bool four) {
    Bytes codes;
    for (int y = 0; y < height - 3; ++y) {
        int x = 0;
        for (int k = 0; x < width; ++k) {
            const int count = 3 + (y * 5 + k * 11) % 60;
            const std::uint8_t value = static_cast<std::uint8_t>(y * 3 + k * 17);
            if (k % 3 == 2) {  // absolute run, padded to a word
                const std::size_t bytes = four ? (count + 1) / 2 : count;
                codes.push_back(0), codes.push_back(static_cast<std::uint8_t>(count));
                for (std::size_t i = 0; i < bytes; ++i) codes.push_back(static_cast<std::uint8_t>(value + i * 29));
                if (bytes & 1) codes.push_back(0);
            } else if (k % 7 == 5 && y % 4 == 1) {  // delta, within the row
                codes.push_back(0), codes.push_back(2), codes.push_back(static_cast<std::uint8_t>(count)),
                    codes.push_back(0);
            } else {
                codes.push_back(static_cast<std::uint8_t>(count)), codes.push_back(value);
            }
            x += count;
            if (y % 9 == 4 && x > width / 2) break;  // the rest of the row skipped
        }
        if (y % 13 == 6) {  // a delta down two rows
            codes.push_back(0), codes.push_back(2), codes.push_back(5), codes.push_back(2);
            y += 2;
        }
        codes.push_back(0), codes.push_back(0);
    }
    codes.push_back(0), codes.push_back(1);
    return codes;
}

Bytes rle(int width, int height, bool four) {
    const std::size_t entries = four ? 16 : 256;
    const testbytes::DibHeader h{width, height, std::uint16_t(four ? 4 : 8), four ? 2u : 1u, 40,
                                 static_cast<std::uint32_t>(entries)};
    return testbytes::bmpFile(h, patterned(entries * 4) + rleCodes(width, height, four),
                              static_cast<std::uint32_t>(entries * 4));
}

Bytes masks(std::initializer_list<std::uint32_t> values) {
    Bytes out;
    for (std::uint32_t v : values) testbytes::put32(out, v);
    return out;
}

// Pictures larger than the box, sampled from the file: rows far apart, rows
// longer than one piece of reading, and codes walked from the file.
TEST(PicturePreview, LargeBitmapsAreTheWholePictureScaled) {
    picturetest::TestFolder folder;
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"24 bits, bottom-up", uncompressed({1001, 700, 24})},
        {"24 bits, top-down", uncompressed({999, -1703, 24})},
        {"32 bits", uncompressed({640, 480, 32})},
        {"32 bits, bit fields with alpha", uncompressed({700, 300, 32, 3, 56}, 0, masks({0xFF0, 0xF000F, 0xFF00000, 0xF0000000}))},
        {"16 bits, 5-6-5 bit fields", uncompressed({513, 1200, 16, 3}, 0, masks({0xF800, 0x07E0, 0x001F}))},
        {"16 bits", uncompressed({1600, 9, 16})},
        {"8 bits", uncompressed({2003, 600, 8}, 256)},
        {"4 bits", uncompressed({1203, 333, 4}, 16)},
        {"2 bits", uncompressed({301, 777, 2}, 4)},
        {"1 bit, rows of more than one piece", uncompressed({9000001, 2, 1}, 2)},
        {"1 bit, tall", uncompressed({3, 20000, 1}, 2)},
        {"RLE8", rle(1500, 1100, false)},
        {"RLE4", rle(1301, 907, true)},
        {"core header, 24 bits", uncompressed({1000, 500, 24, 0, 12})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        picturetest::writeBytes(folder / "picture.bmp", c.file);
        expectPreviewsOf({folder / "picture.bmp"});
    }
}

// An icon image: header, colour table, colour rows and AND mask rows.
Bytes iconImage(int width, int height, std::uint16_t bitCount, bool alphaInFourthBytes = true) {
    const std::size_t entries = bitCount <= 8 ? std::size_t(1) << bitCount : 0;
    const std::size_t rowBytes = (std::size_t(width) * bitCount + 31) / 32 * 4;
    const std::size_t maskBytes = (std::size_t(width) + 31) / 32 * 4 * height;
    Bytes colours = patterned(entries * 4 + rowBytes * height);
    if (bitCount == 32 && !alphaInFourthBytes)
        for (std::size_t i = entries * 4 + 3; i < colours.size(); i += 4) colours[i] = 0;
    Bytes mask(maskBytes);
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<std::uint8_t>(i * 13 + i / 97);
    return testbytes::dibHeader({width, 2 * height, bitCount, 0, 40, static_cast<std::uint32_t>(entries)}) + colours +
           mask;
}

// A PNG image whose rows use the five filters in turn (`badRow` one that
// does not exist); its data is cut to `keep` bytes of rows when given.
Bytes pngImage(int width, int height, int colourType, int depth, int interlace, int badRow = -1,
               std::size_t keep = 0) {
    const int channels = colourType == 6 ? 4 : colourType == 2 ? 3 : colourType == 4 ? 2 : 1;
    const std::size_t bytesPerRow = (std::size_t(width) * channels * depth + 7) / 8;
    // Interlaced rows are shorter: enough bytes for the longest layout.
    Bytes raw;
    const Bytes filler = patterned(bytesPerRow * 2 * height);
    for (int y = 0, at = 0; y < 2 * height; ++y) {
        raw.push_back(static_cast<std::uint8_t>(y == badRow ? 5 : y % 5));
        raw.insert(raw.end(), filler.begin() + at, filler.begin() + at + std::ptrdiff_t(bytesPerRow));
        at += static_cast<int>(bytesPerRow);
    }
    if (!interlace) raw.resize(height * (bytesPerRow + 1));
    else {
        // The seven passes' rows, each with its filter byte.
        const int adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        Bytes passes;
        for (const auto& p : adam7) {
            const int w = width > p[0] ? (width - p[0] + p[2] - 1) / p[2] : 0;
            const int h = height > p[1] ? (height - p[1] + p[3] - 1) / p[3] : 0;
            if (w == 0) continue;
            const std::size_t bytes = (std::size_t(w) * channels * depth + 7) / 8;
            for (int y = 0; y < h; ++y) {
                passes.push_back(static_cast<std::uint8_t>(y % 5));
                passes.insert(passes.end(), filler.begin() + y, filler.begin() + y + std::ptrdiff_t(bytes));
            }
        }
        raw = passes;
    }
    if (keep) raw.resize(keep);
    return testbytes::pngFile(testbytes::pngHeader(width, height, depth, colourType, interlace), raw);
}

Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// An icon the fuzzer found: its PNG image's last deflate codes give more
// rows than the input left to read, so a row at a time zlib still holds
// some when the input is used up.
const char kHeldBackRows[] =
    "00000100010020d2690000706000000100001600000089504e470d0a1a0a0000000d4948445200000020000000200803"
    "00000133a3ba500000003f504c5445ff0000ff00ffffff00ffffff0000800080008080000000000000ff00808000ff00"
    "00ffff800000800080808080c0c0c0000000000000000032000000000000a1accd3f0000001574524e53ffffffffffff"
    "ff00ffffffffffffffffffffffffff39537a360000006749444154789cedd1391280300c4351c571f618dfffb6380740"
    "0d1533a87dea3e5a0304000000000000660100a07ccc2e796f1c7fe6c034e2b856523000000000000000b33b361f7dc7"
    "7382b30838f70ece2981f35ae09c3338476ece28919b5973e4e6fce7fe54ee1b6941406ddf0ac7e400426082";

// The image an icon shows (the largest, then the deepest) is sampled with
// its mask, or its own alpha where it has one.
TEST(PicturePreview, LargeIconsAreTheirShownImageScaled) {
    picturetest::TestFolder folder;
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"8 bits with a mask, beside a small image", testbytes::iconFile({iconImage(16, 16, 24), iconImage(901, 601, 8)})},
        {"32 bits, alpha in the fourth bytes", testbytes::iconFile({iconImage(640, 480, 32)})},
        {"32 bits, fourth bytes zero: the mask", testbytes::iconFile({iconImage(480, 640, 32, false)})},
        {"1 bit, the deeper of two of one size", testbytes::iconFile({iconImage(333, 999, 1), iconImage(333, 999, 4)})},
        {"PNG, every filter", testbytes::iconFile({iconImage(16, 16, 24), pngImage(701, 499, 6, 8, 0)})},
        {"PNG, interlaced, 16 bits", testbytes::iconFile({pngImage(397, 611, 2, 16, 1)})},
        {"PNG, 2-bit grey", testbytes::iconFile({pngImage(1000, 250, 0, 2, 0)})},
        {"PNG, an unknown filter", testbytes::iconFile({pngImage(300, 200, 6, 8, 0, 77)})},
        {"PNG, cut short", testbytes::iconFile({pngImage(300, 200, 6, 8, 0, -1, 60000)})},
        {"PNG, rows held back by zlib", fromHex(kHeldBackRows)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        picturetest::writeBytes(folder / "picture.ico", c.file);
        expectPreviewsOf({folder / "picture.ico"});
    }
}

// The sampling is Qt's: the old preview scaled the whole picture with
// QImage::scaled, and every pixel it took is the one taken now.
TEST(PicturePreview, ScalesAsQtScaledWithoutSmoothing) {
    for (const auto& [width, height] : {std::pair{8000, 6000}, {16384, 3}, {3, 16384}, {7, 5}, {161, 160}, {1234, 999},
                                      {333, 1}, {1, 1}, {159, 4097}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        pictures::ArgbImage whole{width, height, {}};
        whole.pixels.resize(std::size_t(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                whole.pixels[std::size_t(y) * width + x] = 0xFF000000u | std::uint32_t(y % 4096) << 12 | (x % 4096);
        const QImage qt = QImage(reinterpret_cast<const uchar*>(whole.pixels.data()), width, height, width * 4,
                                 QImage::Format_ARGB32)
                              .scaled(kBox, kBox, Qt::KeepAspectRatio);
        const pictures::PreviewSize size = pictures::previewSize(width, height, kBox, kBox);
        ASSERT_EQ(size.width, qt.width());
        ASSERT_EQ(size.height, qt.height());
        pictures::ArgbImage fromQt{qt.width(), qt.height(), {}};
        for (int y = 0; y < qt.height(); ++y) {
            const auto* line = reinterpret_cast<const std::uint32_t*>(qt.constScanLine(y));
            fromQt.pixels.insert(fromQt.pixels.end(), line, line + qt.width());
        }
        expectSame(pictures::scaleNearest(whole, size.width, size.height), fromQt);
    }
}

// The bytes the process maps now.
rlim_t mappedBytes() {
    long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Ends the process: 0 when the preview was made under the limit and opening
// the file was not.
[[noreturn]] void previewUnderLimit(const std::string& file) {
    const rlim_t limit = mappedBytes() + (rlim_t(16) << 20) + rlim_t(kBox) * kBox * 4;
    const rlimit lowered{limit, limit};
    if (setrlimit(RLIMIT_AS, &lowered) != 0) std::_Exit(3);
    auto preview = pictures::loadPreview(file, kBox, kBox);
    if (!preview) std::_Exit(4);
    if (preview.value().width != kBox || preview.value().height < 1) std::_Exit(5);
    try {
        auto opened = pictures::loadPicture(file);
        std::_Exit(opened ? 6 : 0);
    } catch (const std::bad_alloc&) {
        std::_Exit(0);
    }
}

// Under an address-space limit of the preview's pixels and 16 MiB more
// than the process maps, the largest pictures are previewed, and opening
// them fails for want of memory: the limit is one that opening needs.
TEST(PicturePreview, TheLargestPicturesArePreviewedInTheBoxsMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
    picturetest::TestFolder folder;
    constexpr int kSide = 16384;
    const std::uint32_t rowBytes = kSide * 3;
    // A sparse file: 768 MiB of rows that take no disk.
    const Bytes head = testbytes::bmpFile({kSide, kSide, 24}, {});
    picturetest::writeBytes(folder / "huge.bmp", head);
    std::filesystem::resize_file(folder / "huge.bmp", head.size() + std::uint64_t(rowBytes) * kSide);
    picturetest::writeBytes(folder / "huge-rle.bmp", rle(kSide, kSide, false));
    // One row of 2^28 pixels: 32 MiB of bits.
    picturetest::writeBytes(folder / "wide.bmp", uncompressed({1 << 28, 1, 1}, 2));
    // A PNG icon image of 8192 x 8192 grey pixels in 70 kB: 64 MiB of rows.
    constexpr int kPngSide = 8192;
    picturetest::writeBytes(folder / "huge-png.ico",
                            testbytes::iconFile({testbytes::pngFile(testbytes::pngHeader(kPngSide, kPngSide, 8, 0),
                                                                    Bytes(std::size_t(kPngSide + 1) * kPngSide))}));
    for (const char* name : {"huge.bmp", "huge-rle.bmp", "wide.bmp", "huge-png.ico"}) {
        SCOPED_TRACE(name);
        const std::string file = folder / name;
        EXPECT_EXIT(previewUnderLimit(file), ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
