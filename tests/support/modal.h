// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Answering the modal windows and pop-ups a test's action opens, as a person
// would: once the window is up and has the focus. No wait is endless: a
// window that does not come, that is not the one awaited or that its answer
// leaves open fails the test after a deadline, naming what was awaited and
// the windows on the screen instead, and is closed, so that the action
// blocked in it returns. What is still awaited when a test ends fails that
// test and is dropped, so that it cannot answer the next test's windows.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QString>
#include <QWidget>
#include <functional>

namespace modal {

// Far beyond what a window of a healthy run takes to come or to close, on a
// loaded machine.
constexpr int kDeadlineMs = 5000;

// Reports a missed deadline. A failure of the running test unless set (a
// benchmark, which runs no test, sets its own).
void setFailureHandler(std::function<void(const QString&)> handler);

// The visible top-level windows: type, object name and title of each, the
// active one marked.
QString windowsOnScreen();

// Answers every modal window shown while it lives: `answer` gets each once it
// is up and active, from a fresh event (so that it may open a further modal
// window), and returns false for a window it has no answer for. A window left
// unanswered, or still shown `kDeadlineMs` after its answer, fails and is
// closed.
class Answerer {
public:
    explicit Answerer(std::function<bool(QWidget*)> answer);
    ~Answerer();
    Answerer(const Answerer&) = delete;
    Answerer& operator=(const Answerer&) = delete;

private:
    class Watch;
    Watch* watch_;
};

}  // namespace modal

// Answers the next window `find` gives once it is up (and active, unless
// `popup`): `answer` gets it, to read and to close. `what` names it in a
// failure. Polls, since the window appears only after the caller blocks in it.
void whenShown(const QString& what, QWidget* (*find)(), bool popup, std::function<void(QWidget*)> answer);

// The next modal window: a dialog or message box.
void whenModalAppears(std::function<void(QWidget*)> answer);

// The next message box: other modal windows (the dialog that asks for it)
// are passed over.
void whenMessageBoxAppears(std::function<void(QWidget*)> answer);

// The next pop-up: a menu opened by the caller.
void whenPopupAppears(std::function<void(QWidget*)> answer);

// Types a name into a file dialog's name field, as a user does; the dialog
// may still be selecting the name it opened on in its list.
void typeName(QFileDialog* dialog, const QString& name);
