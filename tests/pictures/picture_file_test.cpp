// SPDX-License-Identifier: GPL-3.0-or-later
// Loading by extension with the program's messages, and saving that never
// leaves a damaged file behind.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "pictures/picture_file.h"
#include "test_folder.h"

namespace {

namespace fs = std::filesystem;
using picturetest::fileBytes;
using picturetest::TestFolder;
using picturetest::writeBytes;

// Drives loadPicture and savePicture through files in a TestFolder, then judges them by the
// returned message, the bytes on disk and the folder's listing. The loading test walks one table
// of names and expected outcomes. Most saving tests start from smallBitmap, save it under some
// name and read the result back raw, with an empty error string standing for success. The last
// test leaves files aside and checks that copied pictures do not share a bitmap.
const std::string kPictures = std::string(HUABU_TEST_DATA) + "/pictures/";
const std::string kSmallBmp = kPictures + "bmpsuite/g/pal8.bmp";

struct LoadCase {
    std::string name;      // inside the test folder
    std::string copyFrom;  // file copied there first, "" for none, "/" for a folder
    std::string outcome;   // "load" or the message, with %s for the full path
};

// The text is cut at the first %s and the path put in its place, so anything written after %s
// would be lost; "Cannot open file %s" becomes that text followed by the path. Messages without %s
// come back unchanged.
std::string outcomeFor(const LoadCase& c, const std::string& path) {
    const auto at = c.outcome.find("%s");
    return at == std::string::npos ? c.outcome : c.outcome.substr(0, at) + path;
}

TEST(LoadPicture, ChoosesTheReaderByExtension) {
    // The extension is what follows the last dot of the last path component: "archive.tar.BMP"
    // loads, while "dotted.folder/name" has none and is reported as "(.)". The message keeps the
    // case as typed. An unknown extension is reported even where no file was made, as for
    // "picture.PnG", so that check comes ahead of opening.
    const std::vector<LoadCase> cases = {
        {"picture.png", kSmallBmp, "Unknown picture file extension (.png)"},
        {"picture.PnG", "", "Unknown picture file extension (.PnG)"},
        {"no_extension", kSmallBmp, "Unknown picture file extension (.)"},
        {"trailing.", kSmallBmp, "Unknown picture file extension (.)"},
        {"dotted.folder/name", "", "Unknown picture file extension (.)"},
        {"dotted.bmp/inner.Bmp", kSmallBmp, "load"},
        {"archive.tar.BMP", kSmallBmp, "load"},
        {"missing.bmp", "", "Cannot open file %s"},
        {"a_folder.ico", "/", "Cannot open file %s"},
        {"bitmap_named.ico", kSmallBmp, "Icon image is not valid"},
        {"empty.bmp", "/dev/null", "Bitmap image is not valid"},
    };
    TestFolder folder;
    // The cases share one folder, so names must differ: fs::copy_file throws when its target
    // already exists.
    for (const LoadCase& c : cases) {
        const std::string path = folder / c.name;
        fs::create_directories(fs::path(path).parent_path());
        // The "/" case makes a folder at the very path to be loaded, giving an existing name that
        // is no regular file.
        if (c.copyFrom == "/") fs::create_directories(path);
        else if (c.copyFrom == "/dev/null") writeBytes(path, {});
        else if (!c.copyFrom.empty()) fs::copy_file(c.copyFrom, path);
        auto picture = pictures::loadPicture(path);
        if (c.outcome == "load") {
            EXPECT_TRUE(picture.ok()) << c.name << ": " << picture.error();
        } else {
            ASSERT_FALSE(picture.ok()) << c.name;
            EXPECT_EQ(picture.error(), outcomeFor(c, path)) << c.name;
        }
    }
}

// A value is returned here, so ASSERT_TRUE, which needs a void function, cannot be used;
// EXPECT_TRUE records a failed load and carries on to take().
pictures::Picture smallBitmap() {
    auto picture = pictures::loadPicture(kSmallBmp);
    EXPECT_TRUE(picture.ok());
    return picture.take();
}

// Sorted because directory_iterator gives no fixed order, and callers compare whole lists.
std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SavePicture, EmptyPictureWritesNothing) {
    TestFolder folder;
    EXPECT_EQ(pictures::savePicture(pictures::Picture(), folder / "empty.bmp").error(), "");
    EXPECT_FALSE(fs::exists(folder / "empty.bmp"));
}

TEST(SavePicture, WritesTheKindOfThePictureWhateverTheExtension) {
    TestFolder folder;
    ASSERT_EQ(pictures::savePicture(smallBitmap(), folder / "really_a_bitmap.ico").error(), "");
    const auto bytes = fileBytes(folder / "really_a_bitmap.ico");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
}

// A metafile is written in the old placeable form when the name ends in wmf
// (any case) or when it was read in that form; otherwise as an enhanced one.
TEST(SavePicture, MetafileFormFollowsTheExtensionOrTheFormRead) {
    struct Case {
        std::string source, target;
        bool placeable;
    };
    // The last row is the one where the form read wins over the name: a placeable source stays
    // placeable although its target ends in emf.
    const Case cases[] = {
        {"metafile/libreoffice_shapes.emf", "out.WMF", true},
        {"metafile/libreoffice_shapes.emf", "out.emf", false},
        {"metafile/libreoffice_shapes.emf", "out.bmp", false},
        {"metafile/inkscape_shapes.wmf", "out2.emf", true},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        auto picture = pictures::loadPicture(kPictures + c.source);
        ASSERT_TRUE(picture.ok()) << c.source << ": " << picture.error();
        ASSERT_EQ(pictures::savePicture(picture.value(), folder / c.target).error(), "") << c.target;
        const auto bytes = fileBytes(folder / c.target);
        ASSERT_GE(bytes.size(), 4u);
        // Puts the first four bytes together with the lowest first. The top byte is widened before
        // its shift because 0x9A << 24 does not fit a signed int.
        const std::uint32_t magic = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t(bytes[3]) << 24;
        EXPECT_EQ(magic, c.placeable ? 0x9AC6CDD7u : 1u) << c.source << " -> " << c.target;
    }
}

TEST(SavePicture, MissingFolderCannotBeCreated) {
    TestFolder folder;
    const std::string path = folder / "no_such_folder/picture.bmp";
    EXPECT_EQ(pictures::savePicture(smallBitmap(), path).error(), "Cannot create file " + path);
}

// A file size limit makes the write fail part way, as a full disk would.
TEST(SavePicture, FailedWriteLeavesTheOldFileAndNoTemporary) {
    TestFolder folder;
    const std::string path = folder / "old.bmp";
    // Three recognisable bytes stand for the user's earlier file; they must still be there after
    // the failed save.
    writeBytes(path, {1, 2, 3});
    const auto before = folderEntries(folder.path());
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignoring it first
    // turns the event into an ordinary write error that savePicture can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the saved value can be put back without privileges. It
    // must stay below the size of the written bitmap, or the save would succeed.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto status = pictures::savePicture(smallBitmap(), path);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler are restored ahead of the checks, so that a failure report or a later test
    // is not held to 1000 bytes.
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(status.error(), "Cannot create file " + path);
    EXPECT_EQ(fileBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(folderEntries(folder.path()), before);
}

TEST(SavePicture, KeepsPermissionBitsAndFollowsLinks) {
    TestFolder folder;
    const std::string target = folder / "target.bmp", link = folder / "link.bmp";
    writeBytes(target, {1, 2, 3});
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // The link's text is relative and resolves against the folder holding the link, not the
    // working directory.
    fs::create_symlink("target.bmp", link);
    ASSERT_EQ(pictures::savePicture(smallBitmap(), link).error(), "");
    EXPECT_TRUE(fs::is_symlink(link));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // st_mode also carries the file type, so the mask keeps just the permission, set-id and sticky
    // bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(fileBytes(target), fileBytes(link));
    EXPECT_TRUE(pictures::loadPicture(target).ok());
    EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"link.bmp", "target.bmp"}));
}

TEST(PictureCopy, HasPixelsOfItsOwn) {
    pictures::Picture original = smallBitmap();
    original.bitmap()->setPenWidth(3);
    pictures::Picture copy = original;
    ASSERT_NE(copy.bitmap(), original.bitmap());
    EXPECT_EQ(copy.bitmap()->penWidth(), 3);
    const raster::Colour before = original.bitmap()->pixel({0, 0});
    // Flipping all 24 colour bits gives a value sure to differ from the old one, whatever the
    // picture holds there.
    copy.bitmap()->setPixel({0, 0}, before ^ 0xFFFFFF);
    EXPECT_EQ(original.bitmap()->pixel({0, 0}), before);
    // Assignment is tried apart from the copy construction above: it must bring over the changed
    // pixel and still leave two separate bitmaps.
    original = copy;
    EXPECT_EQ(original.bitmap()->pixel({0, 0}), before ^ 0xFFFFFF);
    EXPECT_NE(copy.bitmap(), original.bitmap());
}

}  // namespace
