// SPDX-License-Identifier: GPL-3.0-or-later
// embed_icon_pixels OUT.cpp PNG...: writes the pixels of each square PNG icon
// as premultiplied ARGB words into a source file, so that the program shows
// its icon without decoding a picture at start-up.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTextStream>
#include <cstdio>
#include <vector>

namespace {

// Each array is named after the picture's width, pixels48 for a 48-pixel icon, so no two icons
// given may share a width. The words are read as 32-bit pixels, which main ensures by converting
// each picture first.
bool writeArray(QTextStream& out, const QImage& image) {
    out << "const std::uint32_t pixels" << image.width() << "[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        out << "\n   ";
        // Padding to eight hex digits keeps the alpha byte visible: opaque black gives
        // 0xff000000u, a clear pixel 0x00000000u.
        for (int x = 0; x < image.width(); ++x)
            out << QStringLiteral(" 0x%1u,").arg(row[x], 8, 16, QLatin1Char('0'));
    }
    out << "\n};\n";
    return out.status() == QTextStream::Ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: embed_icon_pixels OUT.cpp PNG...\n");
        return 2;
    }
    // Every picture is read and checked before the output is opened, so a bad input leaves an
    // existing output file untouched.
    std::vector<QImage> images;
    for (int i = 2; i < argc; ++i) {
        QImageReader reader(QString::fromLocal8Bit(argv[i]), "png");
        QImage image = reader.read();
        if (image.isNull() || image.width() != image.height()) {
            std::fprintf(stderr, "embed_icon_pixels: %s: not a square PNG picture\n", argv[i]);
            return 1;
        }
        images.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "embed_icon_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "// SPDX-License-Identifier: GPL-3.0-or-later\n"
           "// Made by embed_icon_pixels from the theme's PNG icons at build time.\n"
           "#include \"program/program_icon_pixels.h\"\n\nnamespace {\n\n";
    for (const QImage& image : images)
        if (!writeArray(out, image))
            return 1;
    out << "\n}  // namespace\n\nconst std::vector<IconPixels>& programIconPixels() {\n"
           "    static const std::vector<IconPixels> sizes = {";
    // The table keeps the order of the arguments, so the icons must be passed smallest first, as
    // programIconPixels() promises.
    for (const QImage& image : images)
        out << "{" << image.width() << ", pixels" << image.width() << "}, ";
    out << "};\n    return sizes;\n}\n";
    // The stream and the file each buffer, so a full disk may show only once both are flushed. The
    // partial output is then removed, lest a build take it for finished.
    out.flush();
    if (out.status() != QTextStream::Ok || !file.flush()) {
        std::fprintf(stderr, "embed_icon_pixels: cannot write %s\n", argv[1]);
        file.remove();
        return 1;
    }
    return 0;
}
