// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QtGlobal>

#include "forms/application.h"

// Runs the GoogleTest suite inside a forms::Application, selecting Qt's offscreen platform before
// that object is constructed.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::Application application;
    return RUN_ALL_TESTS();
}
