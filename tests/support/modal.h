// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers the next window `find` gives once it is up: `answer` gets it (to
// read and to close). Polls, since the window appears only after the caller
// blocks in it.
inline void whenShown(QWidget* (*find)(), std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, find, answer] {
        if (QWidget* shown = find()) {
            timer->stop();
            timer->deleteLater();
            answer(shown);
        }
    });
    timer->start(10);
}

// The next modal window: a dialog or message box.
inline void whenModalAppears(std::function<void(QWidget*)> answer) {
    whenShown(&QApplication::activeModalWidget, std::move(answer));
}

// The next message box: other modal windows (the dialog that asks for it)
// are passed over, so a box that does not come leaves no answer for them.
inline void whenMessageBoxAppears(std::function<void(QWidget*)> answer) {
    whenShown(+[]() -> QWidget* { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
              std::move(answer));
}

// The next pop-up: a menu opened by the caller.
inline void whenPopupAppears(std::function<void(QWidget*)> answer) {
    whenShown(&QApplication::activePopupWidget, std::move(answer));
}

// Types a name into a file dialog's name field, as a user does; the dialog
// may still be selecting the name it opened on in its list.
inline void typeName(QFileDialog* dialog, const QString& name) {
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(name);
    else
        dialog->selectFile(name);
}
