// SPDX-License-Identifier: GPL-3.0-or-later
// dialog_screenshot OUT.png: starts the program on a private X server in a
// folder of a few pictures, opens the open-picture dialog through 編輯 >
// 貼上來源 and saves the dialog alone, for the README: Qt's own dialog
// speaking the program's language.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

#include "x_session.h"

namespace {

// Small pictures for the dialog to list, under names a user might give them.
bool makePictures(const QString& folder) {
    const struct {
        const char* name;
        QColor colour;
    } pictures[] = {{"房子.bmp", QColor(0xD2, 0x3A, 0x2E)}, {"太陽.bmp", QColor(240, 190, 40)}, {"草地.bmp", QColor(60, 150, 70)}};
    for (const auto& p : pictures) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter(&image).fillRect(8, 8, 48, 32, p.colour);
        if (!image.save(folder + QLatin1Char('/') + QString::fromUtf8(p.name), "BMP"))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialog_screenshot OUT.png\n");
        return 2;
    }
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/圖片");
    bool ok = home.isValid() && QDir().mkpath(folder) && makePictures(folder);
    if (!ok) {
        std::fprintf(stderr, "dialog_screenshot: cannot make the pictures folder\n");
        return 1;
    }
    e2e::XSession session;
    ok = session.start(QStringLiteral(HUABU_PROGRAM), folder);
    // The menu bar lies above the client area; 檔案 is its first menu and
    // 編輯 the next. A menu opens with no item active, and Up from there
    // reaches the last item, 貼上來源.
    const QRect main = session.window();
    const int menuBarHeight = main.height() - 538;
    ok = ok && session.click(main.topLeft() + QPoint(20, menuBarHeight / 2));
    ok = ok && session.waitForSecondWindow();
    ok = ok && session.keys({QStringLiteral("Right"), QStringLiteral("Up"), QStringLiteral("Return")});
    QRect dialog;
    ok = ok && session.waitForDialog(QSize(300, 200), dialog);
    // The list is sorted by name, 太陽 then 房子 then 草地; picking 房子
    // fills the name field and shows its red square in the preview.
    ok = ok && session.click(dialog.topLeft() + QPoint(140, 89));
    QImage shot;
    ok = ok && session.waitForScreen(
                   [&](const QImage& s) {
                       for (int y = dialog.top(); y <= dialog.bottom(); y += 2)
                           for (int x = dialog.center().x(); x <= dialog.right(); x += 2)
                               if (s.valid(x, y) && (s.pixel(x, y) & 0xFFFFFFu) == 0xD23A2Eu)
                                   return true;
                       return false;
                   },
                   QString(), shot);
    ok = ok && session.saveArea(QString::fromLocal8Bit(argv[1]), dialog);
    if (!ok) {
        std::fprintf(stderr, "dialog_screenshot: %s\n", qPrintable(session.error()));
        return 1;
    }
    return 0;
}
