// SPDX-License-Identifier: GPL-3.0-or-later
// Metafiles from other projects' test suites (tests/data/pictures/
// metafile-external), one case per row of its manifest. Where the
// reference is firm, the picture shown must equal it on white in at least
// 99.5% of its pixels; each case prints its equal fraction ("equal NAME
// 0.99812") so that a run can be compared with an earlier one. Where the
// reference is doubtful, the file must still load and must not come out
// blank where the reference draws. A file that differs keeps
// NAME.actual.png and NAME.diff.png in the test's build folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/metafile/metafile.h"
#include "reference_picture.h"

namespace {

const std::string kFolder = std::string(HUABU_TEST_DATA) + "/pictures/metafile-external/";

struct Row {
    std::string file;
    int width = 0, height = 0;
    std::string reference;  // "-" for none
    std::string trust;      // firm, doubtful:WHY, no-reference
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.file; }

std::vector<Row> readManifest() {
    std::vector<Row> rows;
    std::ifstream in(kFolder + "MANIFEST.tsv");
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string col; std::getline(ss, col, '\t');) cols.push_back(col);
        Row r;
        r.file = cols.empty() ? line : cols[0];
        // A row that cannot be read keeps width 0 and fails its case.
        if (cols.size() < 7 || std::sscanf(cols[4].c_str(), "%dx%d", &r.width, &r.height) != 2) {
            r.width = 0;
        } else {
            r.reference = cols[5];
            r.trust = cols[6];
        }
        rows.push_back(r);
    }
    return rows;
}

// The least equal fraction a firm reference allows.
constexpr double kFloor = 0.995;

// The picture over white, as the references are drawn.
std::vector<std::uint32_t> onWhite(const pictures::ArgbImage& shown) {
    std::vector<std::uint32_t> out;
    out.reserve(shown.pixels.size());
    for (std::uint32_t p : shown.pixels) {
        const unsigned a = p >> 24;
        std::uint32_t q = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            const unsigned c = (p >> shift) & 0xFFu;
            q |= ((c * a + 255 * (255 - a) + 127) / 255) << shift;
        }
        out.push_back(q);
    }
    return out;
}

bool drawsSomething(const std::uint32_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if ((pixels[i] & 0xFFFFFFu) != 0xFFFFFFu) return true;
    return false;
}

TEST(ExternalMetafiles, ManifestIsRead) { EXPECT_FALSE(readManifest().empty()) << kFolder << "MANIFEST.tsv"; }

class ExternalMetafile : public ::testing::TestWithParam<Row> {};

TEST_P(ExternalMetafile, ShowsWhatThePlatformShows) {
    const Row row = GetParam();
    ASSERT_GT(row.width, 0) << "a manifest row that cannot be read: " << row.file;
    std::ifstream in(kFolder + row.file, std::ios::binary);
    ASSERT_TRUE(in) << "cannot open " << row.file;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto m = pictures::readMetafile(bytes.data(), bytes.size());
    if (row.reference == "-") {
        // No picture to compare with: loading or refusing are both fine, as
        // long as playback ends.
        if (m) (void)pictures::playMetafile(m.value());
        return;
    }
    ASSERT_TRUE(m.ok()) << row.file << ": " << m.error();
    const pictures::ArgbImage shown = pictures::playMetafile(m.value());
    ASSERT_EQ(shown.width, row.width) << row.file;
    ASSERT_EQ(shown.height, row.height) << row.file;
    const auto expected = reference::readPicture(kFolder + row.reference);
    ASSERT_TRUE(expected) << "cannot read " << row.reference;
    const std::vector<std::uint32_t> white = onWhite(shown);
    const reference::Pixels drawn{white.data(), shown.width, shown.height};

    if (row.trust != "firm") {
        if (drawsSomething(expected->argb.data(), expected->argb.size())) {
            EXPECT_TRUE(drawsSomething(white.data(), white.size())) << row.file << " is shown blank";
        }
        return;
    }
    const long differing = reference::countDiffering(drawn, expected->pixels());
    ASSERT_GE(differing, 0) << row.file << ": the reference has another size";
    const double equal = 1.0 - double(differing) / (double(shown.width) * shown.height);
    std::printf("equal %s %.5f\n", row.file.c_str(), equal);
    RecordProperty("equal_fraction", std::to_string(equal));
    std::string look;
    if (differing != 0) look = reference::keepFailure(row.file, drawn, expected->pixels());
    EXPECT_GE(equal, kFloor - 1e-9) << row.file << ": see " << look;
}

INSTANTIATE_TEST_SUITE_P(Manifest, ExternalMetafile, ::testing::ValuesIn(readManifest()), [](const auto& info) {
    std::string n = info.param.file;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

}  // namespace
