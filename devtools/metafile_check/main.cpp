// SPDX-License-Identifier: GPL-3.0-or-later
// metafile_check MANIFEST...: plays every metafile row that should load and
// prints its coarse agreement with each reference, or the load error.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

#include "coarse_compare.h"
#include "pictures/metafile/metafile.h"

namespace {

// An image that cannot be read comes back as 0 by 0 with no pixels, which coarseAgreement scores
// as 0 rather than as an error.
pictures::ArgbImage loadReference(const QString& path) {
    const QImage img = QImage(path).convertToFormat(QImage::Format_ARGB32);
    pictures::ArgbImage out;
    out.width = img.width();
    out.height = img.height();
    for (int y = 0; y < img.height(); ++y) {
        // Rows are copied one by one through the scan line pointer, giving a tightly packed array
        // with alpha in the top byte, as the comparison expects.
        const auto* row = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
        out.pixels.insert(out.pixels.end(), row, row + img.width());
    }
    return out;
}

// Column 0 is the metafile's path under root, column 2 a label of which 10 characters are printed,
// and the optional column 4 a list of references split by semicolons, with "-" for none. The
// caller must pass at least three columns.
void checkRow(const QString& root, const QStringList& cols) {
    QFile f(root + "/" + cols[0]);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = f.readAll();
    auto m = pictures::readMetafile(reinterpret_cast<const std::uint8_t*>(bytes.data()), std::size_t(bytes.size()));
    std::printf("%-60s %-10s", qPrintable(cols[0].section('/', -1)), qPrintable(cols[2].left(10)));
    if (!m) {
        std::printf(" error: %s\n", m.error().c_str());
        return;
    }
    const pictures::ArgbImage shown = pictures::playMetafile(m.value());
    std::printf(" %dx%d", shown.width, shown.height);
    if (cols.size() > 4 && cols[4] != "-") {
        for (const QString& ref : cols[4].split(';')) {
            const pictures::ArgbImage expected = loadReference(root + "/" + ref);
            std::printf(" %.3f", metafiletest::coarseAgreement(shown, expected));
        }
        // The QImage borrows the pixels of shown without copying them, so shown must outlive it.
        // The PNG goes to the working directory under the bare file name, so rows with equal file
        // names overwrite each other's picture.
        const QImage view(reinterpret_cast<const uchar*>(shown.pixels.data()), shown.width, shown.height,
                          qsizetype(shown.width) * 4, QImage::Format_ARGB32);
        view.save(cols[0].section('/', -1) + ".png");
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Must exist before any row is played, since metafile text is drawn with Qt's fonts.
    QGuiApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        QFile f(QString::fromLocal8Bit(argv[i]));
        if (!f.open(QIODevice::ReadOnly)) continue;
        // Paths in the manifests are relative to the repository's root.
        const QString root = QString::fromLocal8Bit(argv[i]).section("/tests/data/", 0, 0);
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QStringList cols = in.readLine().split('\t');
            if (cols.size() >= 3 && cols[1] == "metafile") checkRow(root, cols);
        }
    }
    // Reached even when manifests could not be opened or rows failed to load, so a script has to
    // read the printed lines to learn the outcome.
    return 0;
}
