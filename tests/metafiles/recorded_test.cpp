// SPDX-License-Identifier: GPL-3.0-or-later
// Plays every metafile in tests/data/pictures/metafiles-recorded onto a white
// picture and compares it, pixel for pixel on the 24 colour bits, with the
// recording implementation's own playback beside it (NAME.emf.bmp,
// NAME.wmf.bmp). A file that differs leaves NAME.played.bmp in the test's
// folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "pictures/metafile/metafile.h"

namespace fs = std::filesystem;

namespace {

fs::path recordedDir() { return fs::path(HUABU_TEST_DATA) / "pictures" / "metafiles-recorded"; }

std::vector<std::uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t le32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8 | std::uint32_t(d[at + 2]) << 16 |
           std::uint32_t(d[at + 3]) << 24;
}

// The references are plain 24-bit bottom-up files; 0x00RRGGBB, top row first.
bool readBmp24(const std::vector<std::uint8_t>& d, int& w, int& h, std::vector<std::uint32_t>& rgb) {
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M' || (le32(d, 28) & 0xFFFF) != 24) return false;
    const std::uint32_t offset = le32(d, 10);
    w = int(le32(d, 18));
    h = int(le32(d, 22));
    if (w <= 0 || h <= 0) return false;
    const std::size_t rowBytes = (std::size_t(w) * 3 + 3) & ~std::size_t(3);
    if (offset + rowBytes * h > d.size()) return false;
    rgb.resize(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t at = offset + rowBytes * (h - 1 - y) + std::size_t(x) * 3;
            rgb[std::size_t(y) * w + x] = d[at] | d[at + 1] << 8 | d[at + 2] << 16;
        }
    return true;
}

void writeBmp24(const fs::path& p, int w, int h, const std::vector<std::uint32_t>& rgb) {
    const std::uint32_t rowBytes = (std::uint32_t(w) * 3 + 3) & ~3u, size = 54 + rowBytes * h;
    std::vector<std::uint8_t> b(size, 0);
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put(2, size), put(10, 54), put(14, 40), put(18, std::uint32_t(w)), put(22, std::uint32_t(h));
    put(26, 1 | 24 << 16);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = rgb[std::size_t(y) * w + x];
            const std::size_t at = 54 + rowBytes * (h - 1 - y) + std::size_t(x) * 3;
            b[at] = std::uint8_t(c), b[at + 1] = std::uint8_t(c >> 8), b[at + 2] = std::uint8_t(c >> 16);
        }
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

std::vector<std::string> recordedNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(recordedDir(), ec)) {
        const std::string ext = e.path().extension().string();
        if (ext == ".emf" || ext == ".wmf") names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Files that do not come out exact, with the pixels that differ today. A
// change may shrink these counts, never grow them; every other file must
// be exact.
//  - notcopy-lines-shapes.wmf: the canvas's own departure on the same
//    figure, a width-2 ellipse (see the drawing cases' known departures).
//  - ellipse-w1-sizes.emf: under the frame's scale of about 0.9999 the
//    reference draws a 3 x 3 and a 7 x 3 ellipse with their corner pixels.
//  - notcopy-lines-shapes.emf: the canvas's departure above, and the
//    width-2 ellipse brought a pixel in differs along its lower curve.
const std::map<std::string, int> kKnownDepartures = {
    {"ellipse-w1-sizes.emf", 8},
    {"notcopy-lines-shapes.emf", 76},
    {"notcopy-lines-shapes.wmf", 64},
};

class RecordedMetafile : public ::testing::TestWithParam<std::string> {};

TEST_P(RecordedMetafile, MatchesRecordingPlayback) {
    const std::string name = GetParam();
    const std::vector<std::uint8_t> bytes = readBytes(recordedDir() / name);
    auto m = pictures::readMetafile(bytes.data(), bytes.size());
    ASSERT_TRUE(m) << m.error();
    const pictures::ArgbImage shown = pictures::playMetafile(m.value());

    int w = 0, h = 0;
    std::vector<std::uint32_t> expected;
    ASSERT_TRUE(readBmp24(readBytes(recordedDir() / (name + ".bmp")), w, h, expected));
    ASSERT_EQ(shown.width, w);
    ASSERT_EQ(shown.height, h);

    // Played onto white: where nothing was drawn the picture is transparent.
    std::vector<std::uint32_t> played(expected.size());
    int differing = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::uint32_t p = shown.pixels[i];
        played[i] = (p >> 24) == 0 ? 0xFFFFFFu : p & 0xFFFFFFu;
        differing += played[i] != expected[i];
    }
    RecordProperty("pixels_differing", differing);
    if (differing != 0) writeBmp24(name + ".played.bmp", w, h, played);
    if (const auto known = kKnownDepartures.find(name); known != kKnownDepartures.end()) {
        EXPECT_LE(differing, known->second) << name << ": more pixels differ than the known departure";
        return;
    }
    EXPECT_EQ(differing, 0) << name << ": " << differing << " of " << expected.size() << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Files, RecordedMetafile, ::testing::ValuesIn(recordedNames()),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RecordedMetafile);

}  // namespace
