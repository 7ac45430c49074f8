// SPDX-License-Identifier: GPL-3.0-or-later
// menu_screenshots PROGRAM OUT_DIR: starts PROGRAM on a private X server and
// saves the screen with the main window alone, with each menu of its menu
// bar open in turn, and with the about box, as numbered PNG files, so that
// two builds' texts can be compared pixel for pixel.
#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <cstdio>

#include "x_session.h"

namespace {

const int menuCount = 6;  // 檔案 編輯 檢視 影像 色彩 說明

// Waits until the screen differs from `before` and then holds still, so
// that a menu that has just opened is saved fully painted. `before` is a
// copy, as it is often the shot itself.
bool waitForChange(e2e::XSession& session, const QImage before, QImage& shot) {
    if (!session.waitForScreen([&](const QImage& s) { return s != before; }, QString(), shot))
        return false;
    for (;;) {
        QThread::msleep(300);
        QImage again;
        if (!session.waitForScreen([](const QImage&) { return true; }, QString(), again))
            return false;
        if (again == shot)
            return true;
        shot = again;
    }
}

bool save(const QImage& shot, const QString& folder, int number, const char* what) {
    const QString path = QStringLiteral("%1/%2-%3.png").arg(folder).arg(number, 2, 10, QLatin1Char('0')).arg(QLatin1String(what));
    return shot.save(path);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: menu_screenshots PROGRAM OUT_DIR\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    e2e::XSession session;
    bool ok = QDir().mkpath(folder) && session.start(QString::fromLocal8Bit(argv[1]));
    ok = ok && session.movePointerAway();
    QImage shot;
    ok = ok && waitForChange(session, QImage(), shot) && save(shot, folder, 0, "window");
    // The menu bar lies above the client area, 檔案 first; Right moves the
    // open menu to the next title.
    const QRect main = session.window();
    const int menuBarHeight = main.height() - 538;
    ok = ok && session.click(main.topLeft() + QPoint(20, menuBarHeight / 2)) && session.waitForSecondWindow();
    ok = ok && session.movePointerAway();
    for (int menu = 1; ok && menu <= menuCount; ++menu) {
        if (menu > 1)
            ok = session.keys({QStringLiteral("Right")});
        ok = ok && waitForChange(session, shot, shot) && save(shot, folder, menu, "menu");
    }
    // 說明's only item, 關於我, opens the about box.
    ok = ok && session.keys({QStringLiteral("Down"), QStringLiteral("Return")});
    QRect box;
    ok = ok && session.waitForDialog(QSize(100, 60), box);
    ok = ok && waitForChange(session, shot, shot) && save(shot, folder, menuCount + 1, "about");
    if (!ok) {
        std::fprintf(stderr, "menu_screenshots: %s\n", qPrintable(session.error()));
        return 1;
    }
    return 0;
}
