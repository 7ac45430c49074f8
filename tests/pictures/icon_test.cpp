// SPDX-License-Identifier: GPL-3.0-or-later
// Which image of an icon is shown, and how its AND mask applies.
#include <gtest/gtest.h>

#include "pictures/icon/ico_codec.h"
#include "test_bytes.h"

namespace {

using namespace testbytes;

// A square icon image filled with `colourByte`, 32-bit pixels with
// `alpha` in their fourth byte, and AND mask rows whose first byte is `maskByte`.
Bytes iconImage(int side, int bitCount, std::uint8_t colourByte, std::uint8_t maskByte, std::uint8_t alpha = 0) {
    const std::size_t colourRow = (std::size_t(side) * bitCount + 31) / 32 * 4;
    Bytes out = dibHeader({side, 2 * side, static_cast<std::uint16_t>(bitCount)});
    if (bitCount <= 8) out.resize(out.size() + (std::size_t(4) << bitCount), 0x40);
    const std::size_t bitsStart = out.size();
    out.resize(out.size() + colourRow * side, colourByte);
    if (bitCount == 32) {
        for (std::size_t i = bitsStart + 3; i < out.size(); i += 4) out[i] = alpha;
    }
    for (int y = 0; y < side; ++y) out = out + Bytes{maskByte, 0, 0, 0};
    return out;
}

TEST(Icon, ShowsTheLargestThenDeepestThenFirstImage) {
    const Bytes file = iconFile({iconImage(2, 24, 0x10, 0), iconImage(4, 8, 0, 0), iconImage(4, 32, 0x20, 0x80),
                                 iconImage(4, 32, 0x30, 0)});
    auto icon = pictures::readIcon(file.data(), file.size());
    ASSERT_TRUE(icon.ok()) << icon.error();
    EXPECT_EQ(icon.value().imageCount, 4);
    EXPECT_EQ(icon.value().shownIndex, 2);
    EXPECT_EQ(icon.value().shown.width, 4);
    EXPECT_EQ(icon.value().shown.height, 4);
    EXPECT_EQ(icon.value().fileBytes, file);
}

// A 32-bit image whose fourth bytes are all zero has no alpha and its mask
// decides; any fourth byte not zero makes them alpha and the mask is ignored.
TEST(Icon, MaskAppliesOnlyWhenThirtyTwoBitImageHasNoAlpha) {
    const struct {
        std::uint8_t alpha;
        std::uint32_t maskedPixel, plainPixel;
    } cases[] = {{0, 0x00000000u, 0xFF202020u}, {0x80, 0x80202020u, 0x80202020u}};
    for (const auto& c : cases) {
        const Bytes file = iconFile({iconImage(4, 32, 0x20, 0x80, c.alpha)});
        auto icon = pictures::readIcon(file.data(), file.size());
        ASSERT_TRUE(icon.ok()) << icon.error();
        const auto& pixels = icon.value().shown.pixels;
        EXPECT_EQ(pixels[0], c.maskedPixel) << "alpha " << int(c.alpha);
        EXPECT_EQ(pixels[1], c.plainPixel) << "alpha " << int(c.alpha);
    }
}

// Mask rows stored without their padding to 4 bytes (as one library writes
// them) are read unpadded; a mask shorter than even that is cut short.
TEST(Icon, UnpaddedMaskRowsAreReadWhenPaddedOnesDoNotFit) {
    Bytes image = dibHeader({16, 4, 24});
    image.resize(image.size() + 16 * 3 * 2, 0x20);
    image = image + Bytes{0x80, 0x00, 0x00, 0x01};  // bottom row, then top row
    const Bytes file = iconFile({image});
    auto icon = pictures::readIcon(file.data(), file.size());
    ASSERT_TRUE(icon.ok()) << icon.error();
    const auto& pixels = icon.value().shown.pixels;
    EXPECT_EQ(pixels[14], 0xFF202020u);
    EXPECT_EQ(pixels[15], 0x00000000u);
    EXPECT_EQ(pixels[16], 0x00000000u);
    EXPECT_EQ(pixels[17], 0xFF202020u);

    image.pop_back();
    const Bytes cut = iconFile({image});
    auto shortMask = pictures::readIcon(cut.data(), cut.size());
    ASSERT_FALSE(shortMask.ok());
    EXPECT_EQ(shortMask.error(), "Stream read error");
}

}  // namespace
