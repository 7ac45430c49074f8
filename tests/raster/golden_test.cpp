// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every drawing case in tests/data/drawing-cases and compares the
// picture with the expected one, pixel for pixel on the 24 colour bits. A
// failing case leaves NAME.actual.png and NAME.diff.png in the test's build
// folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "reference_picture.h"
#include "script.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A script and the folder under drawing-cases that holds it with its
// expected picture, NAME.png or NAME.bmp.
struct DrawingCaseFile {
    std::string folder;
    std::string name;
    fs::path path(const std::string& extension) const {
        return fs::path(HUABU_TEST_DATA) / "drawing-cases" / folder / (name + extension);
    }
};

void PrintTo(const DrawingCaseFile& file, std::ostream* out) { *out << file.folder << '/' << file.name; }

std::vector<DrawingCaseFile> casesIn(const std::string& folder) {
    std::vector<DrawingCaseFile> cases;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(HUABU_TEST_DATA) / "drawing-cases" / folder, ec)) {
        if (e.path().extension() == ".draw") cases.push_back({folder, e.path().stem().string()});
    }
    std::sort(cases.begin(), cases.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return cases;
}

// Cases we do not reproduce pixel for pixel yet, with the pixels that differ
// today. A change may shrink these counts, never grow them.
//  - notcopy-lines-shapes: a width-2 ellipse whose reference ring is not
//    symmetric top to bottom (top row 11 pixels wide, bottom row 13).
const std::map<std::string, int> kKnownDepartures = {
    {"notcopy-lines-shapes", 64},
};

class DrawingCase : public ::testing::TestWithParam<DrawingCaseFile> {};

TEST_P(DrawingCase, MatchesExpectedPicture) {
    const DrawingCaseFile& file = GetParam();
    const std::string& name = file.name;
    const std::string script = readFile(file.path(".draw"));
    const bool doubtful = script.find("# oracle: doubtful") != std::string::npos;

    const auto run = drawscript::runScript(script);
    ASSERT_TRUE(run.surface) << run.error;
    const fs::path png = file.path(".png");
    const auto expected = reference::readPicture((fs::exists(png) ? png : file.path(".bmp")).string());
    ASSERT_TRUE(expected) << "cannot read the expected picture of " << name;
    const raster::Surface& s = *run.surface;
    const reference::Pixels drawn{s.bits(), s.width(), s.height()};
    const long differing = reference::countDiffering(drawn, expected->pixels());
    ASSERT_GE(differing, 0) << name << ": drawn " << s.width() << "x" << s.height() << ", expected "
                            << expected->width << "x" << expected->height;
    std::string look;
    if (differing != 0) look = reference::keepFailure(name, drawn, expected->pixels());
    if (doubtful) {
        // The reference is ragged here; the shape tests cover these figures instead.
        RecordProperty("doubtful_pixels_differing", differing);
        return;
    }
    if (const auto known = kKnownDepartures.find(name); known != kKnownDepartures.end()) {
        RecordProperty("known_departure_pixels_differing", differing);
        EXPECT_LE(differing, known->second) << name << ": more pixels differ than the known departure; see "
                                            << look;
        return;
    }
    EXPECT_EQ(differing, 0) << name << ": " << differing << " of " << s.width() * s.height()
                            << " pixels differ; see " << look;
}

std::string testName(const ::testing::TestParamInfo<DrawingCaseFile>& info) {
    std::string n = info.param.name;
    for (char& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

// Hand-written cases, each a handful of figures with their edge cases.
INSTANTIATE_TEST_SUITE_P(Cases, DrawingCase, ::testing::ValuesIn(casesIn("cases")), testName);
// Random figures, each alone on its canvas.
INSTANTIATE_TEST_SUITE_P(Sweep, DrawingCase, ::testing::ValuesIn(casesIn("sweep")), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DrawingCase);

}  // namespace
