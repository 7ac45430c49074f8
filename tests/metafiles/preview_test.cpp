// SPDX-License-Identifier: GPL-3.0-or-later
// A metafile larger than the preview is played at the preview's size, its
// frame filling it: the same picture as the whole playback scaled down, up
// to what a smaller pixel grid draws differently (one-pixel lines, rounded
// edges). A smaller one is its playback enlarged, as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "coarse_compare.h"
#include "metafile_bytes.h"
#include "pictures/metafile/metafile.h"
#include "pictures/picture_file.h"
#include "pictures/preview/picture_preview.h"

namespace {

using namespace metafiletest;

constexpr int kBox = 160;
// Share of 4-pixel cells that agree (coarseAgreement) between the preview
// and the whole playback scaled to its size.
constexpr double kAgreement = 0.9;

pictures::ArgbImage wholeThenScaled(const pictures::Metafile& m) {
    const pictures::PreviewSize size = pictures::previewSize(m.width, m.height, kBox, kBox);
    return pictures::scaleNearest(pictures::playMetafile(m), size.width, size.height);
}

std::vector<std::string> metafilesIn(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(HUABU_TEST_DATA) + "/pictures/" + folder)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (ext == ".emf" || ext == ".wmf") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(MetafilePreview, EveryFixtureIsItsWholePlaybackScaledOrTheSameError) {
    std::vector<std::string> files = metafilesIn("metafile");
    const std::vector<std::string> recorded = metafilesIn("metafiles-recorded");
    files.insert(files.end(), recorded.begin(), recorded.end());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        auto loaded = pictures::loadPicture(file);
        auto preview = pictures::loadPreview(file, kBox, kBox);
        if (!loaded) {
            EXPECT_EQ(preview.error(), loaded.error());
            continue;
        }
        ASSERT_TRUE(preview.ok()) << preview.error();
        const pictures::ArgbImage expected = wholeThenScaled(*loaded.value().metafile());
        ASSERT_EQ(preview.value().width, expected.width);
        ASSERT_EQ(preview.value().height, expected.height);
        EXPECT_GE(coarseAgreement(preview.value(), expected), kAgreement);
    }
}

// A large picture whose frame starts away from the origin: the preview
// maps the frame, not the origin, onto its box, in both forms.
TEST(MetafilePreview, ALargePictureShowsItsFrameScaledIntoTheBox) {
    Bytes emfBody;
    record(emfBody, 39, {1, 0, 0x0000FF, 0});        // CREATEBRUSHINDIRECT red
    record(emfBody, 37, {1});                         // SELECTOBJECT
    record(emfBody, 37, {std::int32_t(0x80000008)});  // null pen
    record(emfBody, 43, {4000, 0, 8001, 6001});       // RECTANGLE: the right half
    record(emfBody, 42, {400, 3000, 2400, 5000});     // ELLIPSE in the lower left
    Bytes wmfBody;
    wmfRecord(wmfBody, 0x02FC, {0, 0x00FF, 0, 0});       // CREATEBRUSHINDIRECT red
    wmfRecord(wmfBody, 0x012D, {0});                     // SELECTOBJECT
    wmfRecord(wmfBody, 0x02FA, {5, 0, 0, 0, 0});         // CREATEPENINDIRECT null
    wmfRecord(wmfBody, 0x012D, {1});
    wmfRecord(wmfBody, 0x041B, {6001, 8001, 0, 4000});   // RECTANGLE bottom right top left
    wmfRecord(wmfBody, 0x0418, {5000, 2400, 3000, 400}); // ELLIPSE
    for (const Bytes& bytes : {emfShowing(emfBody, 8000, 6000), wmfShowing(wmfBody, 8000, 6000)}) {
        auto m = pictures::readMetafile(bytes.data(), bytes.size());
        ASSERT_TRUE(m.ok()) << m.error();
        const pictures::PreviewSize size = pictures::previewSize(m.value().width, m.value().height, kBox, kBox);
        ASSERT_EQ(size.width, 160);
        ASSERT_EQ(size.height, 120);
        const pictures::ArgbImage preview = pictures::playMetafile(m.value(), size.width, size.height);
        ASSERT_EQ(preview.width, 160);
        const auto at = [&](int x, int y) { return preview.pixels[std::size_t(y) * preview.width + x]; };
        EXPECT_EQ(at(81, 2), 0xFFFF0000u);
        EXPECT_EQ(at(158, 118), 0xFFFF0000u);
        EXPECT_EQ(at(78, 2) >> 24, 0u);
        EXPECT_EQ(at(28, 80), 0xFFFF0000u);  // the ellipse's centre
        EXPECT_EQ(at(5, 62) >> 24, 0u);
        EXPECT_GE(coarseAgreement(preview, wholeThenScaled(m.value())), 0.97);
    }
}

}  // namespace
