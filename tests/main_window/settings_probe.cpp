// SPDX-License-Identifier: GPL-3.0-or-later
// Opens and confirms each dialog of the main window once, then ends the way
// the program does.
#include <QColorDialog>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "forms/application.h"
#include "modal.h"
#include "ui/tform1.h"

namespace {

void acceptWhenShown(std::function<void(QDialog*)> prepare) {
    whenModalAppears([prepare](QWidget* modal) {
        auto* dialog = static_cast<QDialog*>(modal);
        prepare(dialog);
        dialog->done(QDialog::Accepted);
    });
}

}  // namespace

int main() {
    forms::Application application;
    // A dialog that does not come ends the probe, and the test that reads
    // what it leaves fails.
    modal::setFailureHandler([](const QString& message) {
        std::fprintf(stderr, "settings_probe: %s\n", qPrintable(message));
        std::_Exit(2);
    });
    return application.run([&] {
        auto* form = application.createForm<TForm1>();
        acceptWhenShown([](QDialog* d) { typeName(static_cast<QFileDialog*>(d), "a.bmp"); });
        form->SPDialog->execute();
        acceptWhenShown([](QDialog*) {});
        form->OPDialog->execute();
        acceptWhenShown([](QDialog* d) { static_cast<QColorDialog*>(d)->setCurrentColor(Qt::red); });
        form->CDialog->execute();
        acceptWhenShown([](QDialog*) {});
        form->PSDialog->execute();
        QTimer::singleShot(0, form, [form] { form->close(); });
    });
}
