// SPDX-License-Identifier: GPL-3.0-or-later
// Plays every metafile in tests/data/pictures/metafiles-recorded onto a white
// picture and compares it, pixel for pixel on the 24 colour bits, with the
// recording implementation's own playback beside it (NAME.emf.bmp,
// NAME.wmf.bmp). A file that differs leaves NAME.actual.png and NAME.diff.png
// in the test's build folder.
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
#include "reference_picture.h"

namespace fs = std::filesystem;

namespace {

fs::path recordedDir() { return fs::path(HUABU_TEST_DATA) / "pictures" / "metafiles-recorded"; }

std::vector<std::uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

    const auto expected = reference::readPicture((recordedDir() / (name + ".bmp")).string());
    ASSERT_TRUE(expected) << "cannot read the reference playback of " << name;
    ASSERT_EQ(shown.width, expected->width);
    ASSERT_EQ(shown.height, expected->height);

    // Played onto white: where nothing was drawn the picture is transparent.
    std::vector<std::uint32_t> played(shown.pixels.size());
    for (std::size_t i = 0; i < played.size(); ++i) {
        const std::uint32_t p = shown.pixels[i];
        played[i] = (p >> 24) == 0 ? 0xFFFFFFFFu : p | 0xFF000000u;
    }
    const reference::Pixels drawn{played.data(), shown.width, shown.height};
    const long differing = reference::countDiffering(drawn, expected->pixels());
    RecordProperty("pixels_differing", differing);
    std::string look;
    if (differing != 0) look = reference::keepFailure(name, drawn, expected->pixels());
    if (const auto known = kKnownDepartures.find(name); known != kKnownDepartures.end()) {
        EXPECT_LE(differing, known->second) << name << ": more pixels differ than the known departure; see " << look;
        return;
    }
    EXPECT_EQ(differing, 0) << name << ": " << differing << " of " << played.size() << " pixels differ; see " << look;
}

INSTANTIATE_TEST_SUITE_P(Files, RecordedMetafile, ::testing::ValuesIn(recordedNames()),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RecordedMetafile);

}  // namespace
