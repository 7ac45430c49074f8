// SPDX-License-Identifier: GPL-3.0-or-later
// picturedump FILE OUT.png: loads a picture file as the program does and
// writes what the picture control shows, transparency kept.
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "pictures/file_io.h"
#include "pictures/picture_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picturedump FILE OUT.png\n");
        return 2;
    }
    // Metafile text is drawn with Qt's fonts, which need a GUI application;
    // no window is ever shown, so no display is needed either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A PNG past a file size limit is then a write error.
    pictures::ignoreFileSizeLimitSignal();
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    auto picture = pictures::loadPicture(argv[1]);
    if (!picture) {
        std::fprintf(stderr, "%s\n", picture.error().c_str());
        return 1;
    }
    const pictures::ArgbImage shown = pictures::renderPicture(picture.value());
    const QImage view(reinterpret_cast<const uchar*>(shown.pixels.data()), shown.width, shown.height,
                      static_cast<qsizetype>(shown.width) * 4, QImage::Format_ARGB32);
    if (!view.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "picturedump: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
