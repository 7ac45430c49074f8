// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QtGlobal>

#include "forms/application.h"

// One application object for the whole run, on Qt's offscreen platform, as
// the program makes it: Qt's catalogue loaded, the program's font set.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::Application application;
    return RUN_ALL_TESTS();
}
