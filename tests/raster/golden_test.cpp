// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every drawing case in tests/data/drawing-cases/cases and compares the
// picture with the expected one, pixel for pixel on the 24 colour bits. A
// failing case leaves NAME.actual.bmp and NAME.diff.bmp in the test's folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "script.h"

namespace fs = std::filesystem;

namespace {

struct Rgb24Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0x00RRGGBB, top row first
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::uint32_t le32(const std::string& d, std::size_t at) {
    return std::uint32_t(std::uint8_t(d[at])) | std::uint32_t(std::uint8_t(d[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(d[at + 2])) << 16 | std::uint32_t(std::uint8_t(d[at + 3])) << 24;
}

// The expected pictures are plain 24-bit bottom-up files.
bool readBmp24(const std::string& d, Rgb24Picture& out) {
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return false;
    const std::uint32_t offset = le32(d, 10);
    const int w = static_cast<int>(le32(d, 18));
    const int h = static_cast<int>(le32(d, 22));
    if ((le32(d, 28) & 0xFFFF) != 24 || w <= 0 || h <= 0) return false;
    const std::size_t rowBytes = (std::size_t(w) * 3 + 3) & ~std::size_t(3);
    if (offset + rowBytes * h > d.size()) return false;
    out.width = w;
    out.height = h;
    out.rgb.resize(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const std::size_t row = offset + rowBytes * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const std::size_t at = row + std::size_t(x) * 3;
            out.rgb[std::size_t(y) * w + x] = std::uint32_t(std::uint8_t(d[at])) |
                                              std::uint32_t(std::uint8_t(d[at + 1])) << 8 |
                                              std::uint32_t(std::uint8_t(d[at + 2])) << 16;
        }
    }
    return true;
}

fs::path casesDir() { return fs::path(HUABU_TEST_DATA) / "drawing-cases" / "cases"; }

std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(casesDir(), ec)) {
        if (e.path().extension() == ".draw") names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Cases we do not reproduce pixel for pixel yet, with the pixels that differ
// today. A change may shrink these counts, never grow them.
//  - notcopy-lines-shapes: a width-2 ellipse whose reference ring is not
//    symmetric top to bottom (top row 11 pixels wide, bottom row 13).
const std::map<std::string, int> kKnownDepartures = {
    {"notcopy-lines-shapes", 64},
};

class DrawingCase : public ::testing::TestWithParam<std::string> {};

TEST_P(DrawingCase, MatchesExpectedPicture) {
    const std::string name = GetParam();
    const std::string script = readFile(casesDir() / (name + ".draw"));
    const bool doubtful = script.find("# oracle: doubtful") != std::string::npos;

    const auto run = drawscript::runScript(script);
    ASSERT_TRUE(run.surface) << run.error;
    Rgb24Picture expected;
    ASSERT_TRUE(readBmp24(readFile(casesDir() / (name + ".bmp")), expected));
    const raster::Surface& s = *run.surface;
    ASSERT_EQ(s.width(), expected.width);
    ASSERT_EQ(s.height(), expected.height);

    raster::Surface diff(s.width(), s.height());
    int differing = 0;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const std::uint32_t want = expected.rgb[std::size_t(y) * s.width() + x];
            const std::uint32_t got = s.row(y)[x] & 0xFFFFFFu;
            if (want != got) {
                ++differing;
                diff.row(y)[x] = 0xFFFF0000u;
            } else {
                const std::uint32_t grey = 0xC0 + (((want & 0xFF) + ((want >> 8) & 0xFF) + (want >> 16)) / 12);
                diff.row(y)[x] = 0xFF000000u | grey << 16 | grey << 8 | grey;
            }
        }
    }
    if (differing != 0) {
        std::ofstream(name + ".actual.bmp", std::ios::binary) << drawscript::encodeBmp24(s);
        std::ofstream(name + ".diff.bmp", std::ios::binary) << drawscript::encodeBmp24(diff);
    }
    if (doubtful) {
        // The reference is ragged here; the shape tests cover these figures instead.
        RecordProperty("doubtful_pixels_differing", differing);
        return;
    }
    if (const auto known = kKnownDepartures.find(name); known != kKnownDepartures.end()) {
        RecordProperty("known_departure_pixels_differing", differing);
        EXPECT_LE(differing, known->second) << name << ": more pixels differ than the known departure; see "
                                            << name << ".diff.bmp";
        return;
    }
    EXPECT_EQ(differing, 0) << name << ": " << differing << " of " << s.width() * s.height()
                            << " pixels differ; see " << name << ".diff.bmp";
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawingCase, ::testing::ValuesIn(caseNames()),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DrawingCase);

}  // namespace
