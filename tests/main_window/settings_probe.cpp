// SPDX-License-Identifier: GPL-3.0-or-later
// Opens and confirms each dialog of the main window once, then ends the way
// the program does.
#include <QColorDialog>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QTimer>

#include "forms/application.h"
#include "ui/tform1.h"

namespace {

void acceptWhenShown(QWidget* parentForm, std::function<void(QDialog*)> prepare) {
    QTimer::singleShot(50, parentForm, [=] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            prepare(dialog);
            dialog->done(QDialog::Accepted);
        }
    });
}

}  // namespace

int main() {
    forms::Application application;
    return application.run([&] {
        auto* form = application.createForm<TForm1>();
        acceptWhenShown(form, [](QDialog* d) { static_cast<QFileDialog*>(d)->selectFile("a.bmp"); });
        form->SPDialog->execute();
        acceptWhenShown(form, [](QDialog*) {});
        form->OPDialog->execute();
        acceptWhenShown(form, [](QDialog* d) { static_cast<QColorDialog*>(d)->setCurrentColor(Qt::red); });
        form->CDialog->execute();
        acceptWhenShown(form, [](QDialog*) {});
        form->PSDialog->execute();
        QTimer::singleShot(0, form, [form] { form->close(); });
    });
}
