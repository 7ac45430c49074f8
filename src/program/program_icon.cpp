// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/program_icon.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "program/program_icon_pixels.h"

void useProgramIcon() {
    // The pixels are built in ready to show: reading the PNG files here
    // would have Qt probe its picture plugins and inflate each file while
    // the window waits to appear.
    QIcon icon;
    for (const IconPixels& sized : programIconPixels()) {
        const QImage image(reinterpret_cast<const uchar*>(sized.argb), sized.size, sized.size,
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.huabu.Huabu"));
}
