// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest inputs that reach each error path of the BMP and icon
// readers (PNG images included), with the message each must give.
#include <gtest/gtest.h>

#include <functional>

#include "pictures/dib/bmp_codec.h"
#include "pictures/icon/ico_codec.h"
#include "test_bytes.h"

namespace {

using namespace testbytes;

// Feeds deliberately broken byte strings to readBmp and readIcon and checks that each fails with
// one exact message. The two tables pair a case name with a function that builds the bytes, mostly
// through the testbytes helpers, and with the error expected. Each table drives one parameterised
// fixture, whose test builds the input, calls its reader and compares the message. Names and
// errors are copied into the tables at start-up, so the message constants must stay above them.
const std::string kNotBitmap = "Bitmap image is not valid";
const std::string kNotIcon = "Icon image is not valid";
// Expected from both readers when data stops before what its headers call for; the other two
// messages are for content that is present but not acceptable.
const std::string kEnded = "Stream read error";

struct Case {
    std::string name;
    // A function rather than the bytes themselves, so an input is built when its test runs and not
    // while the tables are filled.
    std::function<Bytes()> bytes;
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of a dump
// of the object's bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

Bytes zeros(std::size_t n) { return Bytes(n, 0); }

// Gives 12 bytes, which is why cases using it pass 12 as the distance from the header to the
// pixels.
Bytes masks(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    Bytes out;
    put32(out, r);
    put32(out, g);
    put32(out, b);
    return out;
}

// A 2x2 24-bit icon image: header with the doubled height, colour rows, AND mask rows.
Bytes iconDib(DibHeader h = {2, 4, 24}, std::size_t bitsBytes = 16 + 8) { return dibHeader(h) + zeros(bitsBytes); }

Bytes rgbaPng(const Bytes& ihdr, Bytes raw) { return pngFile(ihdr, raw); }
// Two rows, each a zero filter byte and two RGBA pixels: 2 * (1 + 8) = 18 bytes. Against a 2x3
// header, which needs 27, the same data is too short.
Bytes smallPngRaw() { return zeros(2 * (1 + 2 * 4)); }

// Sizes here are exact. A 2x2 24-bit picture has rows of 6 bytes padded to 8, so 16 in all;
// without the last row's padding 14 would do, and 13 is one too few. The 1024 and 64 zero bytes
// are palettes of 256 and 16 four-byte entries. In RLE data {0, 1} ends the picture, while {2, 1}
// is a run of two pixels, leaving the end code out.
const std::vector<Case> kBitmapCases = {
    {"BitmapArraySignature", [] { return Bytes{'B', 'A'} + zeros(60); }, kNotBitmap},
    {"FileHeaderCut", [] { return Bytes{'B', 'M', 0, 0, 0}; }, kEnded},
    {"HeaderSize66", [] { return bmpFile({2, 2, 24, 0, 66}, zeros(16)); }, kNotBitmap},
    {"CoreHeaderCut", [] { return Bytes{'B', 'M'} + zeros(8) + Bytes{26, 0, 0, 0, 12, 0, 0, 0, 2, 0}; }, kEnded},
    {"BitCount7", [] { return bmpFile({2, 2, 7}, zeros(16)); }, kNotBitmap},
    {"WidthZero", [] { return bmpFile({0, 2, 24}, zeros(16)); }, kNotBitmap},
    {"WidthNegative", [] { return bmpFile({-2, 2, 24}, zeros(16)); }, kNotBitmap},
    {"HeightZero", [] { return bmpFile({2, 0, 24}, zeros(16)); }, kNotBitmap},
    {"JpegCompression", [] { return bmpFile({2, 2, 24, 4}, zeros(16)); }, kNotBitmap},
    {"Rle8AtFourBits", [] { return bmpFile({2, 2, 4, 1}, zeros(64 + 16), 64); }, kNotBitmap},
    {"RleTopDown", [] { return bmpFile({2, -2, 8, 1}, zeros(1024) + Bytes{0, 1}, 1024); }, kNotBitmap},
    {"BitFieldsAt24Bits", [] { return bmpFile({2, 2, 24, 3}, masks(0xFF0000, 0xFF00, 0xFF) + zeros(16), 12); }, kNotBitmap},
    {"MaskNotOneRun", [] { return bmpFile({2, 2, 16, 3}, masks(0x5, 0x3E0, 0x7C00) + zeros(8), 12); }, kNotBitmap},
    {"MasksCutByBitsOffset", [] { return bmpFileWithOffset({2, 2, 16, 3}, zeros(8), 14 + 40); }, kEnded},
    {"BitsOffsetInFileHeader", [] { return bmpFileWithOffset({2, 2, 24}, zeros(16), 10); }, kNotBitmap},
    {"BitsOffsetPastEnd", [] { return bmpFileWithOffset({2, 2, 24}, zeros(16), 1000); }, kEnded},
    {"BitsOneByteShort", [] { return bmpFile({2, 2, 24}, zeros(13)); }, kEnded},
    {"HugeDeclaredInSmallFile", [] { return bmpFile({16000, 16000, 24}, zeros(16)); }, kEnded},
    {"RleBeyondPixelLimit", [] { return bmpFile({65536, 65536, 8, 1}, zeros(1024) + Bytes{0, 1}, 1024); }, kNotBitmap},
    {"RleEndsWithoutEndCode", [] { return bmpFile({2, 2, 8, 1}, zeros(1024) + Bytes{2, 1}, 1024); }, kEnded},
    // Found before the 1 GiB of pixels is taken and cleared.
    {"RleEndsEarlyInAHugePicture", [] { return bmpFile({16384, 16384, 8, 1}, zeros(1024) + Bytes{2, 1, 0, 0}, 1024); }, kEnded},
};

// Edits by index rely on the layout iconFile writes: byte 4 is the image count, and bytes 14 to 17
// are the first image's size, here made 0x7F0000F0. Cutting to 6 + 20 leaves one directory entry
// and a quarter of the next. In a PNG, byte 29 begins the header chunk's CRC, after 8 signature, 8
// length and type, and 13 data bytes. Dropping the last 16 bytes removes the 12-byte IEND chunk
// and the CRC of IDAT.
const std::vector<Case> kIconCases = {
    {"ReservedNotZero", [] { auto b = iconFile({iconDib()}); b[0] = 1; return b; }, kNotIcon},
    {"CursorType", [] { return iconFile({iconDib()}, 2); }, kNotIcon},
    {"Type3", [] { return iconFile({iconDib()}, 3); }, kNotIcon},
    {"NoImages", [] { return iconFile({}); }, kNotIcon},
    {"HeaderCut", [] { return Bytes{0, 0, 1}; }, kEnded},
    {"DirectoryCut", [] { auto b = iconFile({iconDib()}); b[4] = 2; b.resize(6 + 20); return b; }, kEnded},
    {"ImagePastEnd", [] { auto b = iconFile({iconDib()}); b.resize(b.size() - 1); return b; }, kEnded},
    {"ImageSizeHuge", [] { auto b = iconFile({iconDib()}); b[14] = 0xF0; b[17] = 0x7F; return b; }, kEnded},
    {"DibBitCount7", [] { return iconFile({iconDib({2, 4, 7})}); }, kNotIcon},
    {"DibRle", [] { return iconFile({dibHeader({2, 4, 8, 1}) + zeros(1024) + Bytes{0, 1}}); }, kNotIcon},
    {"ColourBitsCut", [] { return iconFile({iconDib({2, 4, 24}, 10)}); }, kEnded},
    {"AndMaskMissing", [] { return iconFile({iconDib({2, 4, 24}, 16)}); }, kEnded},
    {"PlainPngFile", [] { return rgbaPng(pngHeader(2, 2, 8, 6), smallPngRaw()); }, kNotIcon},
    {"PngBadCrc", [] { auto p = rgbaPng(pngHeader(2, 2, 8, 6), smallPngRaw()); p[29] ^= 1; return iconFile({p}); }, kNotIcon},
    {"PngCutInImageData", [] { auto p = rgbaPng(pngHeader(2, 2, 8, 6), smallPngRaw()); p.resize(p.size() - 16); return iconFile({p}); }, kEnded},
    {"PngUnknownFilter", [] { auto raw = smallPngRaw(); raw[0] = 5; return iconFile({rgbaPng(pngHeader(2, 2, 8, 6), raw)}); }, kNotIcon},
    {"PngDepth3", [] { return iconFile({rgbaPng(pngHeader(2, 2, 3, 0), smallPngRaw())}); }, kNotIcon},
    {"PngIndexedWithoutPalette", [] { return iconFile({rgbaPng(pngHeader(2, 2, 8, 3), zeros(6))}); }, kNotIcon},
    {"PngRowsBeyondImageData", [] { return iconFile({rgbaPng(pngHeader(16000, 16000, 8, 6), smallPngRaw())}); }, kEnded},
    {"PngImageDataShort", [] { return iconFile({rgbaPng(pngHeader(2, 3, 8, 6), smallPngRaw())}); }, kEnded},
};

// Two empty fixtures, because every instantiation of a suite runs all its tests: with one shared
// class each table would go through both readers.
class RejectedBitmap : public testing::TestWithParam<Case> {};
class RejectedIcon : public testing::TestWithParam<Case> {};

TEST_P(RejectedBitmap, GivesItsError) {
    // Held in a local so that the pointer handed to the reader stays valid for the whole call.
    const Bytes bytes = GetParam().bytes();
    auto result = pictures::readBmp(bytes.data(), bytes.size());
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), GetParam().error);
}

TEST_P(RejectedIcon, GivesItsError) {
    const Bytes bytes = GetParam().bytes();
    auto result = pictures::readIcon(bytes.data(), bytes.size());
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), GetParam().error);
}

// Names become part of the test name, so they must be unique within a table and made of letters,
// digits or underscores.
std::string caseName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

// Gives full names such as Bmp/RejectedBitmap.GivesItsError/WidthZero, usable in a test filter.
INSTANTIATE_TEST_SUITE_P(Bmp, RejectedBitmap, testing::ValuesIn(kBitmapCases), caseName);
INSTANTIATE_TEST_SUITE_P(Ico, RejectedIcon, testing::ValuesIn(kIconCases), caseName);

}  // namespace
