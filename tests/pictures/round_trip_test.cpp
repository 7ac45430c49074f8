// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures read and written again: bitmaps keep every pixel's colour at
// every depth they were read from; icons come back byte for byte.
#include <gtest/gtest.h>

#include "pictures/dib/bmp_codec.h"
#include "pictures/picture_file.h"
#include "test_folder.h"

namespace {

// Writes pictures that were just read and compares the result with the source. BitmapRoundTrip
// works in memory, from readBmp through writeBmp to readBmp, and compares surfaces, since the
// written file need not have the source's depth. The icon test goes through loadPicture and
// savePicture and compares whole files. The last test takes a bitmap along that same file route
// and compares the rendered pixels.
const std::string kPictures = std::string(HUABU_TEST_DATA) + "/pictures/";

class BitmapRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(BitmapRoundTrip, KeepsEveryPixel) {
    const auto original = picturetest::fileBytes(kPictures + "bmpsuite/" + GetParam());
    auto first = pictures::readBmp(original.data(), original.size());
    ASSERT_TRUE(first.ok()) << first.error();
    std::vector<std::uint8_t> written;
    ASSERT_TRUE(pictures::writeBmp(*first.value(),
                                   [&](const std::uint8_t* bytes, std::size_t size) -> pictures::Result<void> {
                                       // Each call appends, so the result is right whether the
                                       // writer hands over its output in one piece or several. The
                                       // empty Result returned tells it to go on.
                                       written.insert(written.end(), bytes, bytes + size);
                                       return {};
                                   })
                    .ok());
    // Byte 28 is the low byte of the bit count: 14 bytes of file header, then offset 14 in a
    // 40-byte info header.
    EXPECT_EQ(written[28], 24) << "written at 24 bits a pixel";
    auto second = pictures::readBmp(written.data(), written.size());
    ASSERT_TRUE(second.ok()) << second.error();
    const raster::Surface& a = *first.value();
    const raster::Surface& b = *second.value();
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    // The sizes must have been found equal first, as std::equal reads as many pixels from b as a
    // holds. The width is widened so that the product is not computed in int.
    EXPECT_TRUE(std::equal(a.bits(), a.bits() + std::size_t(a.width()) * a.height(), b.bits()));
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapRoundTrip,
                         testing::Values("g/pal1bg.bmp", "g/pal4.bmp", "g/pal4rle.bmp", "g/pal8.bmp", "g/pal8rle.bmp",
                                         "g/pal8w125.bmp", "g/pal8topdown.bmp", "g/pal8os2.bmp", "g/rgb16-565.bmp",
                                         "g/rgb16.bmp", "g/rgb24.bmp", "g/rgb32.bmp", "g/rgb32bf.bmp",
                                         "q/rgba32-1.bmp"),
                         [](const auto& info) {
                             // Test names allow no slash, dot or dash, so "g/rgb16-565.bmp"
                             // becomes "g_rgb16_565_bmp". The cast keeps isalnum from getting a
                             // negative value, which is undefined.
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST(IconRoundTrip, WritesTheFileBackByteForByte) {
    picturetest::TestFolder folder;
    for (const char* name : {"icotool_1bpp_32x32.ico", "icotool_32bpp_alpha_32x32.ico", "icotool_png_256.ico",
                             "imagemagick_8bpp_48x48.ico"}) {
        auto picture = pictures::loadPicture(kPictures + "ico/" + name);
        ASSERT_TRUE(picture.ok()) << name << ": " << picture.error();
        ASSERT_EQ(pictures::savePicture(picture.value(), folder / name).error(), "");
        EXPECT_EQ(picturetest::fileBytes(folder / name), picturetest::fileBytes(kPictures + "ico/" + name)) << name;
    }
}

TEST(BitmapFile, SavedFileLoadsWithTheSamePixels) {
    picturetest::TestFolder folder;
    auto picture = pictures::loadPicture(kPictures + "bmpsuite/g/pal8.bmp");
    ASSERT_TRUE(picture.ok());
    ASSERT_EQ(pictures::savePicture(picture.value(), folder / "copy.bmp").error(), "");
    auto again = pictures::loadPicture(folder / "copy.bmp");
    ASSERT_TRUE(again.ok()) << again.error();
    // Rendering gives both pictures the same pixel form, so they can be compared although the
    // files may differ in depth.
    const auto a = pictures::renderPicture(picture.value()), b = pictures::renderPicture(again.value());
    EXPECT_EQ(a.pixels, b.pixels);
}

}  // namespace
