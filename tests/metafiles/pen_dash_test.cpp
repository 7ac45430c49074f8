// SPDX-License-Identifier: GPL-3.0-or-later
// One-pixel styled pens: their pieces have the platform's lengths, run on
// round a polyline's corners, and leave their gaps alone or fill them with
// the background colour by the background mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "metafile_bytes.h"
#include "pictures/metafile/metafile.h"

namespace {

using namespace metafiletest;

constexpr int kWidth = 64, kHeight = 8;
constexpr std::uint32_t kBlack = 0x000000, kBlue = 0xFF0000, kWhite = 0xFFFFFF;
constexpr int kPolyline = 4, kSetBkMode = 18, kSetBkColor = 25, kSelectObject = 37, kCreatePen = 38;

// Row `y` of the picture as shown: 'x' for the pen, 'g' for the gap colour,
// '.' for white.
std::string row(const Bytes& body, int y) {
    const Bytes bytes = emfShowing(body, kWidth, kHeight);
    auto m = pictures::readMetafile(bytes.data(), bytes.size());
    if (!m.ok()) return "error: " + m.error();
    const pictures::ArgbImage img = pictures::playMetafile(m.value());
    std::string out;
    for (int x = 0; x < img.width; ++x) {
        const std::uint32_t p = img.pixels[std::size_t(y * img.width + x)];
        const std::uint32_t c = (p >> 24) == 0 ? kWhite : ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
        out += c == kBlack ? 'x' : c == kBlue ? 'g' : c == kWhite ? '.' : '?';
    }
    return out;
}

// A one-pixel pen of `style` along row 2 from x = 0 to 60, in two pieces
// that meet at x = 20.
Bytes line(int style, bool opaque) {
    Bytes b;
    record(b, kCreatePen, {1, style, 1, 0, std::int32_t(kBlack)});
    record(b, kSelectObject, {1});
    record(b, kSetBkMode, {opaque ? 2 : 1});
    record(b, kSetBkColor, {std::int32_t(kBlue)});
    record(b, kPolyline, {0, 0, kWidth, kHeight, 3, 0, 2, 20, 2, 60, 2});
    return b;
}

TEST(PenDashes, StylesDrawTheirPiecesAlongAPolyline) {
    const struct {
        int style;
        const char* transparent;  // the first 60 pixels of row 2
    } cases[] = {
        {1, "xxxxxxxxxxxxxxxxxx......xxxxxxxxxxxxxxxxxx......xxxxxxxxxxxx"},
        {2, "xxx...xxx...xxx...xxx...xxx...xxx...xxx...xxx...xxx...xxx..."},
        {3, "xxxxxxxxx......xxx......xxxxxxxxx......xxx......xxxxxxxxx..."},
        {4, "xxxxxxxxx...xxx...xxx...xxxxxxxxx...xxx...xxx...xxxxxxxxx..."},
        {0, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
    };
    for (const auto& c : cases) {
        const std::string want = c.transparent;
        EXPECT_EQ(row(line(c.style, false), 2).substr(0, 60), want) << "style " << c.style << ", transparent";
        std::string opaque = want;
        for (char& ch : opaque)
            if (ch == '.') ch = 'g';
        EXPECT_EQ(row(line(c.style, true), 2).substr(0, 60), opaque) << "style " << c.style << ", opaque";
    }
}

}  // namespace
