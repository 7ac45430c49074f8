// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmaps read from a file a band of rows at a time come out as the same
// pixels as from the whole file in memory; a file that stops holding what
// its headers promise is a read error, not a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "pictures/dib/bmp_codec.h"
#include "pictures/picture_file.h"
#include "test_bytes.h"
#include "test_folder.h"

namespace {

using testbytes::Bytes;

// Distinct bytes everywhere, so that a row decoded from the wrong place or
// into the wrong place shows.
Bytes patternedBits(std::size_t size) {
    Bytes bits(size);
    for (std::size_t i = 0; i < size; ++i) bits[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bits;
}

// A file's bytes, read through a ByteSource that fails at `failFrom` on.
pictures::ByteSource sourceOver(const Bytes& file, std::uint64_t failFrom) {
    return {file.size(), [&file, failFrom](std::uint64_t offset, std::uint8_t* into, std::size_t size) {
                if (offset + size > failFrom) return false;
                std::memcpy(into, file.data() + offset, size);
                return true;
            }};
}

void expectSamePixels(const raster::Surface& a, const raster::Surface& b) {
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    EXPECT_TRUE(std::equal(a.bits(), a.bits() + std::size_t(a.width()) * a.height(), b.bits()));
}

struct Case {
    const char* name;
    testbytes::DibHeader header;
    std::size_t missingPadding;
};

// Several bands each, bottom-up and top-down, at the depths whose rows are
// read straight from the file.
const Case kCases[] = {
    {"24 bits, last row's padding missing", {1001, 700, 24}, 1},
    {"24 bits, top-down", {1001, -700, 24}, 0},
    {"32 bits, one row a band", {300000, 3, 32}, 0},
    {"8 bits", {2003, 600, 8, 0, 40, 256}, 1},
    {"1 bit", {9001, 1000, 1, 0, 40, 2}, 0},
};

TEST(BitmapInPieces, ReadsTheSamePixelsAsTheWholeFile) {
    picturetest::TestFolder folder;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::size_t rowBytes = (std::size_t(c.header.width) * c.header.bitCount + 31) / 32 * 4;
        const std::size_t palette = c.header.coloursUsed * 4;
        Bytes file = testbytes::bmpFile(c.header, patternedBits(palette + rowBytes * std::abs(c.header.height)),
                                        static_cast<std::uint32_t>(palette));
        file.resize(file.size() - c.missingPadding);
        auto whole = pictures::readBmp(file.data(), file.size());
        ASSERT_TRUE(whole.ok()) << whole.error();

        picturetest::writeBytes(folder / "picture.bmp", file);
        auto loaded = pictures::loadPicture(folder / "picture.bmp");
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        expectSamePixels(*loaded.value().bitmap(), *whole.value());
    }
}

TEST(BitmapInPieces, AFileThatFailsPartWayIsAReadError) {
    const Bytes file = testbytes::bmpFile({1001, 700, 24}, patternedBits(3004 * 700));
    for (std::uint64_t failFrom : {std::uint64_t(20), std::uint64_t(60), std::uint64_t(54 + 3004 * 500),
                                   std::uint64_t(file.size() - 1)}) {
        auto read = pictures::readBmp(sourceOver(file, failFrom));
        EXPECT_EQ(read.error(), "Stream read error") << "failing from byte " << failFrom;
    }
    auto read = pictures::readBmp(sourceOver(file, file.size()));
    EXPECT_TRUE(read.ok()) << read.error();
}

}  // namespace
