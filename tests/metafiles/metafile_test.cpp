// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "coarse_compare.h"
#include "metafile_bytes.h"
#include "pictures/metafile/metafile.h"

namespace {

using namespace metafiletest;

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string shared(const std::string& rel) { return std::string(HUABU_TEST_DATA) + "/pictures/" + rel; }

// What a pixel nothing was drawn on holds: transparent, white beneath.
constexpr std::uint32_t kUndrawn = 0x00FFFFFFu;

std::uint32_t pixelAt(const pictures::ArgbImage& img, int x, int y) {
    return img.pixels[std::size_t(y) * img.width + x];
}

TEST(MetafileRead, RejectsBrokenHeadersAndRecords) {
    Bytes bareWmf = wmf();
    bareWmf.erase(bareWmf.begin(), bareWmf.begin() + 22);
    Bytes badSignature = emf();
    badSignature[40] = 'X';
    Bytes nBytesTooLarge = emf();
    set32(nBytesTooLarge, 48, std::uint32_t(nBytesTooLarge.size() + 4096));
    Bytes sizeZero = emf();
    set32(sizeZero, 92, 0);
    Bytes beyondEnd = emf();
    set32(beyondEnd, 92, 400);
    Bytes hugeFrame = emf();
    set32(hugeFrame, 32, 0x7FFFFFFF);
    Bytes wmfCut = wmf();
    wmfCut.resize(wmfCut.size() - 2);

    const struct {
        const char* name;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"empty", {}, "Metafile is not valid"},
        {"old form without placeable header", bareWmf, "Metafile is not valid"},
        {"wrong placeable checksum", wmf(96, false), "Metafile is not valid"},
        {"placeable inch 0", wmf(0), "Metafile is not valid"},
        {"placeable cut short", wmfCut, "Stream read error"},
        {"enhanced signature wrong", badSignature, "Metafile is not valid"},
        {"enhanced nBytes beyond file", nBytesTooLarge, "Stream read error"},
        {"record of size 0", sizeZero, "Metafile is not valid"},
        {"record beyond the end", beyondEnd, "Stream read error"},
        {"frame 2^31 wide", hugeFrame, "Metafile is not valid"},
    };
    for (const auto& c : cases) {
        auto m = pictures::readMetafile(c.bytes.data(), c.bytes.size());
        ASSERT_FALSE(m.ok()) << c.name;
        EXPECT_EQ(m.error(), c.error) << c.name;
    }
}

TEST(MetafileRead, ShownSizeComesFromFrameOrPlaceableBox) {
    const Bytes e = emf(), w = wmf(48);
    auto fromEmf = pictures::readMetafile(e.data(), e.size());
    auto fromWmf = pictures::readMetafile(w.data(), w.size());
    ASSERT_TRUE(fromEmf.ok() && fromWmf.ok());
    EXPECT_EQ(fromEmf.value().form, pictures::Metafile::Form::Enhanced);
    EXPECT_EQ(fromEmf.value().width, 40);
    EXPECT_EQ(fromEmf.value().height, 20);
    EXPECT_EQ(fromWmf.value().form, pictures::Metafile::Form::Placeable);
    EXPECT_EQ(fromWmf.value().width, 80);  // 40 units at 48 an inch
    EXPECT_EQ(fromWmf.value().height, 40);
}

// Metafiles may show as many pixels as a bitmap may hold, and no more.
TEST(MetafileRead, ShownSizeIsBoundedAsBitmapsAre) {
    const struct {
        int width, height;
        bool ok;
    } cases[] = {
        {20000, 10000, true},  // past the side and area metafiles once had
        {65536, 4096, true},   // 2^28 pixels exactly
        {65536, 4097, false},
        {300000, 1, true},     // no limit on a side of its own
    };
    for (const auto& c : cases) {
        const Bytes bytes = emfShowing({}, c.width, c.height);
        auto m = pictures::readMetafile(bytes.data(), bytes.size());
        ASSERT_EQ(m.ok(), c.ok) << c.width << " x " << c.height;
        if (c.ok) {
            EXPECT_EQ(m.value().width, c.width);
            EXPECT_EQ(m.value().height, c.height);
        } else {
            EXPECT_EQ(m.error(), "Metafile is not valid");
        }
    }
}

TEST(MetafilePlay, PictureLargerThanTwoToTheTwentyFourIsDrawn) {
    Bytes body;
    record(body, 39, {1, 0, 0x0000FF, 0});        // CREATEBRUSHINDIRECT red
    record(body, 37, {1});                         // SELECTOBJECT
    record(body, 37, {std::int32_t(0x80000008)});  // null pen
    record(body, 43, {100, 100, 4900, 3900});      // RECTANGLE
    const Bytes bytes = emfShowing(body, 5000, 4000);
    auto m = pictures::readMetafile(bytes.data(), bytes.size());
    ASSERT_TRUE(m.ok()) << m.error();
    const pictures::ArgbImage img = pictures::playMetafile(m.value());
    ASSERT_EQ(img.width, 5000);
    ASSERT_EQ(img.height, 4000);
    EXPECT_EQ(pixelAt(img, 2500, 2000), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(img, 4800, 3800), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(img, 50, 50), kUndrawn);
    EXPECT_EQ(pixelAt(img, 4950, 3950), kUndrawn);
}

// A file of under 10 kB declaring 2^25 pixels and asking for a hundred
// fills of all of them: the work budget ends playback after a few, so the
// picture shows an early fill's colour, not the last one's.
TEST(MetafilePlay, SmallFileAskingForHugeWorkStopsAtItsBudget) {
    constexpr int kFills = 100;
    Bytes body;
    record(body, 37, {std::int32_t(0x80000008)});  // null pen
    for (int i = 1; i <= kFills; ++i) {
        record(body, 39, {1, 0, i, 0});                 // brush of red i
        record(body, 37, {1});
        record(body, 43, {0, 0, 8193, 4097});           // the whole picture
        record(body, 37, {std::int32_t(0x80000000)});  // white stock brush
        record(body, 40, {1});                          // DELETEOBJECT
    }
    const Bytes bytes = emfShowing(body, 8192, 4096);
    ASSERT_LT(bytes.size(), 10000u);
    auto m = pictures::readMetafile(bytes.data(), bytes.size());
    ASSERT_TRUE(m.ok()) << m.error();
    const pictures::ArgbImage img = pictures::playMetafile(m.value());
    ASSERT_EQ(img.width, 8192);
    ASSERT_EQ(img.height, 4096);
    const std::uint32_t centre = pixelAt(img, 4096, 2048);
    EXPECT_EQ(centre & 0xFF00FFFFu, 0xFF000000u) << std::hex << centre;
    const int red = int(centre >> 16 & 0xFF);
    EXPECT_GE(red, 1) << "no fill was drawn";
    EXPECT_LT(red, kFills) << "every fill was drawn";
}

// A red brush, null pen, rectangle (10,5)-(19,14) inclusive, which a null
// pen draws one pixel smaller, then a clip
// rectangle that keeps only x < 30 for a blue ellipse over the right half.
Bytes shapesBody() {
    Bytes b;
    record(b, 39, {1, 0, 0x0000FF, 0});      // CREATEBRUSHINDIRECT red
    record(b, 37, {1});                       // SELECTOBJECT
    record(b, 37, {std::int32_t(0x80000008)});  // null pen
    record(b, 43, {10, 5, 19, 14});          // RECTANGLE
    record(b, 39, {2, 0, 0xFF0000, 0});      // blue brush
    record(b, 37, {2});
    record(b, 30, {0, 0, 30, 20});           // INTERSECTCLIPRECT
    record(b, 42, {24, 2, 39, 17});          // ELLIPSE
    return b;
}

TEST(MetafilePlay, FillsShapesInsideTheClipAndLeavesTheRestTransparent) {
    const Bytes bytes = emf(shapesBody());
    auto m = pictures::readMetafile(bytes.data(), bytes.size());
    ASSERT_TRUE(m.ok());
    const pictures::ArgbImage img = pictures::playMetafile(m.value());
    ASSERT_EQ(img.width, 40);
    ASSERT_EQ(img.height, 20);
    EXPECT_EQ(pixelAt(img, 10, 5), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(img, 18, 13), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(img, 19, 10), kUndrawn);
    EXPECT_EQ(pixelAt(img, 12, 14), kUndrawn);
    EXPECT_EQ(pixelAt(img, 9, 10), kUndrawn);
    EXPECT_EQ(pixelAt(img, 28, 10), 0xFF0000FFu);
    EXPECT_EQ(pixelAt(img, 33, 10), kUndrawn) << "outside the clip";
}

TEST(MetafilePlay, BadObjectIndicesAndBrokenRecordsAreSkipped) {
    Bytes body;
    record(body, 37, {32767});                // SELECTOBJECT beyond the table
    record(body, 40, {-5});                   // DELETEOBJECT of nonsense
    record(body, 3, {0, 0, 0, 0, 100000});    // POLYGON announcing more points than it holds
    record(body, 81, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0x7FFFFFF0, 40, 0x7FFFFFF0, 16, 0, 0xCC0020, 10, 10});
    Bytes shapes = shapesBody();
    body.insert(body.end(), shapes.begin(), shapes.end());
    const Bytes bytes = emf(body);
    auto m = pictures::readMetafile(bytes.data(), bytes.size());
    ASSERT_TRUE(m.ok());
    const pictures::ArgbImage img = pictures::playMetafile(m.value());
    EXPECT_EQ(pixelAt(img, 12, 8), 0xFFFF0000u) << "later records still play";
}

// SETDIBITSTODEVICE of an RLE8 bitmap whose bottom row is a red run of 40
// pixels, the rest skipped, placed so that its bottom row lands on row 0.
Bytes rleBitmapBody(std::int32_t width, std::int32_t height) {
    Bytes bmi;
    for (std::int32_t v : {40, width, height}) put32(bmi, std::uint32_t(v));
    put16(bmi, 1), put16(bmi, 8), put32(bmi, 1), put32(bmi, 4);
    put32(bmi, 0), put32(bmi, 0), put32(bmi, 1), put32(bmi, 0);
    put32(bmi, 0x00FF0000);  // the one colour: red
    const Bytes bits = {40, 0, 0, 1};
    Bytes b;
    record(b, 80, {0, 0, 0, 0, 0, 1 - height, 0, 0, width, height, 76, std::int32_t(bmi.size()),
                   76 + std::int32_t(bmi.size()), std::int32_t(bits.size()), 0, 0, height});
    b.insert(b.end(), bmi.begin(), bmi.end());
    b.insert(b.end(), bits.begin(), bits.end());
    set32(b, 4, std::uint32_t(b.size()));
    return b;
}

// A few bytes of RLE can declare a bitmap of 2^28 pixels; such a bitmap is
// decoded only when the file is large enough to pay for its pixels.
TEST(MetafilePlay, BitmapsCostWithinWhatTheFileCanPayFor) {
    for (const auto& [side, drawn] : {std::pair{40, true}, std::pair{16384, false}}) {
        Bytes body;
        for (int i = 0; i < 8; ++i) {
            const Bytes one = rleBitmapBody(side, side);
            body.insert(body.end(), one.begin(), one.end());
        }
        const Bytes bytes = emf(body);
        auto m = pictures::readMetafile(bytes.data(), bytes.size());
        ASSERT_TRUE(m.ok());
        const pictures::ArgbImage img = pictures::playMetafile(m.value());
        EXPECT_EQ(pixelAt(img, 5, 0), drawn ? 0xFFFF0000u : kUndrawn) << side;
        EXPECT_EQ(pixelAt(img, 5, 1), kUndrawn) << side;
        const Bytes converted = pictures::encodeMetafile(m.value(), pictures::Metafile::Form::Placeable);
        EXPECT_TRUE(pictures::readMetafile(converted.data(), converted.size()).ok()) << side;
    }
}

// Strokes of a pen wider than the picture keep hundreds of edges on every
// row of a tall picture; the work of sorting them counts against the
// budget, or this small file would keep playback busy for seconds.
TEST(MetafilePlay, WidePenStrokesOverATallPictureFinish) {
    Bytes body;
    record(body, 38, {2, 0, 65536, 0, 0});  // CREATEPEN 65536 wide
    record(body, 37, {2});
    for (int i = 0; i < 4; ++i) {
        record(body, 42, {11, 2, 13, 262186});  // ELLIPSE
        record(body, 42, {5636170, 2, 85, 13});
    }
    const Bytes bytes = emf(body, 64000);
    auto m = pictures::readMetafile(bytes.data(), bytes.size());
    ASSERT_TRUE(m.ok());
    const pictures::ArgbImage img = pictures::playMetafile(m.value());
    ASSERT_EQ(img.height, 2419);
    EXPECT_EQ(pixelAt(img, 20, 1200), 0xFF000000u) << "inside the pen's stroke";
}

// POLYLINE16 through points [first, end) of a zigzag over the picture.
void zigzag(Bytes& b, int first, int end) {
    put32(b, 87), put32(b, std::uint32_t(28 + 4 * (end - first)));
    for (int i = 0; i < 4; ++i) put32(b, 0);
    put32(b, std::uint32_t(end - first));
    for (int i = first; i < end; ++i) put16(b, std::uint32_t(i * 13 % 40)), put16(b, std::uint32_t(i * 7 % 20));
}

// An outline of thousands of points is stroked a batch of points at a time,
// its pieces never all held at once; the picture is the one the same
// outline gives when drawn as two shorter halves.
TEST(MetafilePlay, LongWidePenOutlineShowsAsItsHalvesDo) {
    Bytes pen;
    record(pen, 38, {2, 0, 3, 0, 0x0000FF});  // CREATEPEN red, 3 wide
    record(pen, 37, {2});
    Bytes whole = pen, halves = pen;
    zigzag(whole, 0, 6000);
    zigzag(halves, 0, 3001);
    zigzag(halves, 3000, 6000);
    std::vector<pictures::ArgbImage> shown;
    for (const Bytes& body : {whole, halves}) {
        const Bytes bytes = emf(body);
        auto m = pictures::readMetafile(bytes.data(), bytes.size());
        ASSERT_TRUE(m.ok());
        shown.push_back(pictures::playMetafile(m.value()));
    }
    EXPECT_EQ(shown[0].pixels, shown[1].pixels);
    EXPECT_EQ(pixelAt(shown[0], 13, 7), 0xFFFF0000u);
}

TEST(MetafileEncode, KeepsTheBytesInTheFormTheyWereRead) {
    const Bytes e = emf(shapesBody()), w = wmf();
    auto fromEmf = pictures::readMetafile(e.data(), e.size());
    auto fromWmf = pictures::readMetafile(w.data(), w.size());
    ASSERT_TRUE(fromEmf.ok() && fromWmf.ok());
    EXPECT_EQ(pictures::encodeMetafile(fromEmf.value(), pictures::Metafile::Form::Enhanced), e);
    EXPECT_EQ(pictures::encodeMetafile(fromWmf.value(), pictures::Metafile::Form::Placeable), w);
}

// Converting to the old form and reading that back shows the same picture.
TEST(MetafileEncode, ConvertedPlaceableFileShowsTheSamePicture) {
    const std::vector<Bytes> files = {
        emf(shapesBody()),
        readFile(shared("metafile/libreoffice_shapes.emf")),
        readFile(shared("metafile/libreoffice_text.emf")),
        readFile(shared("metafile/libreoffice_image.emf")),
        readFile(shared("metafile/inkscape_clip.emf")),
        readFile(shared("metafiles-recorded/scene-shapes-then-fill.emf")),
        readFile(shared("metafiles-recorded/notcopy-lines-shapes.emf")),
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto m = pictures::readMetafile(files[i].data(), files[i].size());
        ASSERT_TRUE(m.ok()) << i;
        const Bytes converted = pictures::encodeMetafile(m.value(), pictures::Metafile::Form::Placeable);
        auto back = pictures::readMetafile(converted.data(), converted.size());
        ASSERT_TRUE(back.ok()) << i << ": " << back.error();
        EXPECT_EQ(back.value().form, pictures::Metafile::Form::Placeable);
        EXPECT_EQ(back.value().width, m.value().width) << i;
        EXPECT_EQ(back.value().height, m.value().height) << i;
        const double agreement = metafiletest::coarseAgreement(pictures::playMetafile(back.value()),
                                                               pictures::playMetafile(m.value()));
        EXPECT_GE(agreement, 0.8) << i;
    }
}

// The hostile files of the picture collection load or fail, and whatever
// loads plays and converts without crashing.
TEST(MetafileHostile, DamagedFilesFinish) {
    for (const char* name : {"emf_record_size_zero.emf", "emf_frame_2e31_wide.emf",
                             "emf_stretchdibits_offsets_out.emf", "emf_selectobject_bad_index.emf",
                             "emf_truncated_mid_record.emf", "wmf_truncated_mid_record.wmf", "wmf_inch_zero.wmf",
                             "wmf_bbox_huge.wmf"}) {
        const Bytes bytes = readFile(shared(std::string("metafile/") + name));
        ASSERT_FALSE(bytes.empty()) << name;
        auto m = pictures::readMetafile(bytes.data(), bytes.size());
        if (!m.ok()) continue;
        const pictures::ArgbImage img = pictures::playMetafile(m.value());
        EXPECT_EQ(img.width, m.value().width) << name;
        const Bytes converted = pictures::encodeMetafile(m.value(), pictures::Metafile::Form::Placeable);
        EXPECT_TRUE(pictures::readMetafile(converted.data(), converted.size()).ok() ||
                    m.value().form == pictures::Metafile::Form::Placeable)
            << name;
    }
}

}  // namespace
