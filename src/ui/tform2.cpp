// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tform2.h"

// Starts out null, and the constructor below does not assign it.
TForm2* Form2 = nullptr;

TForm2::TForm2() {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setGeometry(252, 160, 555, 480);
}
