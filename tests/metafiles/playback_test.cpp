// SPDX-License-Identifier: GPL-3.0-or-later
// Metafiles that other programs wrote, played at the size the program shows
// them and compared, pixel for pixel on white, with the platform's own
// playback of each (tests/data/pictures/metafile-playback). A file that
// differs keeps NAME.actual.png and NAME.diff.png in the test's build folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pictures/metafile/metafile.h"
#include "reference_picture.h"

namespace {

std::string dataPath(const std::string& rel) { return std::string(HUABU_TEST_DATA) + "/pictures/" + rel; }

// Pixels that may differ today. A change may shrink these, never grow them.
//  - libreoffice_text.*, inkscape_clip.emf: text, drawn here with other
//    fonts than the platform's; and lines of extended pens, which the
//    platform leaves out.
struct Case {
    const char* file;
    int width, height;
    int differing;
};
const Case kCases[] = {
    {"libreoffice_shapes.emf", 298, 218, 0},
    {"libreoffice_image.emf", 243, 163, 0},
    {"libreoffice_clip.emf", 221, 221, 0},
    {"libreoffice_text.emf", 338, 178, 9481},
    {"libreoffice_text.wmf", 338, 178, 13239},
    {"inkscape_clip.emf", 242, 242, 3467},
    {"inkscape_shapes.wmf", 320, 240, 0},
    {"inkscape_text.wmf", 360, 200, 0},
};

class PlatformPlayback : public ::testing::TestWithParam<Case> {};

TEST_P(PlatformPlayback, MatchesThePlatformsPicture) {
    const Case c = GetParam();
    std::ifstream in(dataPath(std::string("metafile/") + c.file), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto m = pictures::readMetafile(bytes.data(), bytes.size());
    ASSERT_TRUE(m.ok()) << m.error();
    const pictures::ArgbImage shown = pictures::playMetafile(m.value());
    ASSERT_EQ(shown.width, c.width);
    ASSERT_EQ(shown.height, c.height);

    const auto expected = reference::readPicture(dataPath(std::string("metafile-playback/") + c.file + ".png"));
    ASSERT_TRUE(expected) << "cannot read the platform's picture of " << c.file;
    ASSERT_EQ(expected->width, c.width);
    ASSERT_EQ(expected->height, c.height);
    std::vector<std::uint32_t> onWhite;
    for (std::uint32_t p : shown.pixels) onWhite.push_back((p >> 24) == 0 ? 0xFFFFFFFFu : p | 0xFF000000u);
    const reference::Pixels drawn{onWhite.data(), shown.width, shown.height};
    const long differing = reference::countDiffering(drawn, expected->pixels());
    RecordProperty("pixels_differing", int(differing));
    std::string look;
    if (differing != 0) look = reference::keepFailure(c.file, drawn, expected->pixels());
    EXPECT_LE(differing, c.differing) << c.file << ": more pixels differ than before; see " << look;
}

INSTANTIATE_TEST_SUITE_P(Files, PlatformPlayback, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.file;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

}  // namespace
