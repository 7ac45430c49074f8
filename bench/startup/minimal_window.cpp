// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up time: a minimal Qt Widgets program with a main
// window, a menu bar and a status bar, shown at the main window's size.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.statusBar()->showMessage(QString());
    window.resize(772, 584);
    window.show();
    return app.exec();
}
