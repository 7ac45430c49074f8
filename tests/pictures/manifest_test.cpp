// SPDX-License-Identifier: GPL-3.0-or-later
// Walks the test pictures' manifests through picturedump, as a user of the
// tool would: every file loads or fails as its row expects, and what a load
// shows matches one of its references.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "picture_compare.h"
#include "pictures/picture.h"

namespace {

// Manifests name their files relative to the repository's root.
const std::string kRoot = std::string(HUABU_TEST_DATA) + "/../..";

struct Row {
    std::string file, kind, expect, note, references;
};

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

std::vector<Row> readManifests() {
    std::vector<Row> rows;
    for (const char* manifest : {"/pictures/MANIFEST.tsv", "/pictures/bmpsuite/MANIFEST.tsv",
                                 "/pictures/metafiles-recorded/MANIFEST.tsv"}) {
        std::ifstream in(std::string(HUABU_TEST_DATA) + manifest);
        std::string line;
        std::getline(in, line);  // column names
        while (std::getline(in, line)) {
            const auto c = split(line, '\t');
            if (c.size() >= 5) rows.push_back({c[0], c[1], c[2], c[3], c[4]});
        }
    }
    return rows;
}

// The bits a pixel of a BMP file, to allow 16-bit files their tolerance.
int bmpBitCount(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[30] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    const int headerSize = h[14] | h[15] << 8;
    return headerSize == 12 ? (h[24] | h[25] << 8) : (h[28] | h[29] << 8);
}

picturetest::Rule ruleFor(const Row& row) {
    if (row.kind == "icon") return picturetest::Rule::Icon;
    if (row.kind == "metafile") return picturetest::Rule::Metafile;
    return bmpBitCount(kRoot + "/" + row.file) == 16 ? picturetest::Rule::Bitmap16 : picturetest::Rule::Bitmap;
}

std::string testName(const Row& row) {
    std::string name = row.file.substr(row.file.find("pictures/") + 9);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

void PrintTo(const Row& row, std::ostream* out) { *out << row.file; }

class Manifest : public testing::TestWithParam<Row> {};

// Compares with each reference in turn; the first that matches wins.
picturetest::Comparison compareWithAny(const Row& row, const pictures::ArgbImage& shown) {
    picturetest::Comparison last;
    for (const std::string& reference : split(row.references, ';')) {
        last = picturetest::compareWithReference(shown, kRoot + "/" + reference, ruleFor(row));
        if (last.matches) return last;
    }
    return last;
}

// What picturedump made of a file: the picture it wrote, or its message.
struct Dump {
    bool ok = false;
    std::string error;
    pictures::ArgbImage shown;
};

Dump runPictureDump(const std::string& file) {
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("shown.png"));
    QProcess dump;
    dump.start(QStringLiteral(PICTUREDUMP), {QString::fromStdString(file), out});
    Dump result;
    if (!dump.waitForFinished(120000) || dump.exitStatus() != QProcess::NormalExit) {
        result.error = "picturedump did not finish";
        return result;
    }
    if (dump.exitCode() != 0) {
        // The message is the last line; Qt may have warned about its set-up before it.
        const QByteArray text = dump.readAllStandardError().trimmed();
        result.error = text.mid(text.lastIndexOf('\n') + 1).toStdString();
        return result;
    }
    const QImage image = QImage(out).convertToFormat(QImage::Format_ARGB32);
    result.ok = !image.isNull();
    result.shown.width = image.width();
    result.shown.height = image.height();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        result.shown.pixels.insert(result.shown.pixels.end(), row, row + image.width());
    }
    return result;
}

TEST_P(Manifest, LoadsAsExpected) {
    const Row& row = GetParam();
    const Dump picture = runPictureDump(kRoot + "/" + row.file);
    if (row.expect.rfind("error:", 0) == 0) {
        ASSERT_FALSE(picture.ok) << row.note;
        const auto accepted = split(row.expect.substr(6), '|');
        EXPECT_NE(std::find(accepted.begin(), accepted.end(), picture.error), accepted.end())
            << "got \"" << picture.error << "\", expected " << row.expect;
        return;
    }
    if (row.expect == "load") {
        ASSERT_TRUE(picture.ok) << picture.error << " -- " << row.note;
    }
    if (!picture.ok || row.references == "-") return;
    const pictures::ArgbImage& shown = picture.shown;
    const auto comparison = compareWithAny(row, shown);
    if (row.expect == "either") {
        std::cout << row.file << ": loads; " << comparison.detail << "\n";
        return;
    }
    if (!comparison.matches) picturetest::keepFailure(shown, kRoot + "/" + split(row.references, ';')[0], testName(row));
    EXPECT_TRUE(comparison.matches) << comparison.detail;
}

INSTANTIATE_TEST_SUITE_P(Pictures, Manifest, testing::ValuesIn(readManifests()),
                         [](const testing::TestParamInfo<Row>& info) { return testName(info.param); });

}  // namespace
