// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/program_icon.h"
#include "forms/application.h"
#include "ui/tform1.h"
#include "ui/tform2.h"

int main() {
    forms::Application application;
    // Follows the application object, since Qt can make the icon's pixmaps only once a
    // QGuiApplication exists.
    useProgramIcon();
    return application.run([&] {
        Form1 = application.createForm<TForm1>();
        Form2 = application.createForm<TForm2>();
    });
}
