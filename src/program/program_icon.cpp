// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/program_icon.h"

#include <QApplication>
#include <QIcon>

void useProgramIcon() {
    // The sizes a window manager shows; larger ones would only cost start-up
    // time and the X server's memory.
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/io.github.huabu.Huabu.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.huabu.Huabu"));
}
