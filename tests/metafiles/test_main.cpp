// SPDX-License-Identifier: GPL-3.0-or-later
// Text in metafiles is drawn with Qt's fonts, which need a GUI application;
// the tests run on the offscreen platform.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
