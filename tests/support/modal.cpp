// SPDX-License-Identifier: GPL-3.0-or-later
#include "modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <utility>

namespace modal {

namespace {

constexpr int kPollMs = 10;

std::function<void(const QString&)>& failureHandler() {
    static std::function<void(const QString&)> handler = [](const QString& message) {
        ADD_FAILURE() << message.toStdString();
    };
    return handler;
}

void fail(const QString& message) {
    failureHandler()(message);
}

QString describe(const QWidget* w) {
    QString text = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        text += QLatin1Char(' ') + w->objectName();
    if (!w->windowTitle().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(w->windowTitle());
    if (auto* box = qobject_cast<const QMessageBox*>(w))
        text += QStringLiteral(" saying \"%1\"").arg(box->text());
    if (w == QApplication::activeWindow())
        text += QStringLiteral(" (active)");
    return text;
}

// Closes what blocks the test: every pop-up, then every modal window, from
// the innermost out, so that each exec() called in the test returns.
void closeBlockingWindows() {
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    for (int turn = 0; turn < 20; ++turn) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

// Every wait still open; a test's end drops them, as a failure of that test.
QSet<QObject*>& pending() {
    static QSet<QObject*> set;
    return set;
}

class PendingAtTestEnd : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        const QSet<QObject*> open = std::exchange(pending(), {});
        for (QObject* wait : open) {
            const QString what = wait->objectName();
            delete wait;
            if (!what.isEmpty())
                fail(QStringLiteral("the test ended while waiting for %1").arg(what));
        }
    }
};

// Listens from the first use on: the library is linked only into tests and
// benchmarks, and a benchmark runs no test, so the listener never speaks.
const bool listening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new PendingAtTestEnd);
    return true;
}();

// A wait with a deadline, dropped at the end of the test that made it. Its
// object name says what it waits for (empty: nothing left to report).
class Wait : public QObject {
public:
    explicit Wait(const QString& what) : deadline_(kDeadlineMs) {
        (void)listening;
        setObjectName(what);
        pending().insert(this);
    }
    ~Wait() override { pending().remove(this); }

protected:
    bool expired() const { return deadline_.hasExpired(); }
    void restart() { deadline_.setRemainingTime(kDeadlineMs); }

private:
    QDeadlineTimer deadline_;
};

// Fails, and closes the window, if `window` still shows `kDeadlineMs` after
// its answer. Ends when the window hides or goes.
class UntilHidden : public Wait {
public:
    explicit UntilHidden(QWidget* window)
        : Wait(QStringLiteral("%1 to close after its answer").arg(describe(window))), window_(window) {
        window->installEventFilter(this);
        QTimer::singleShot(kDeadlineMs, this, [this] {
            if (window_ && window_->isVisible()) {
                const QString what = objectName();
                setObjectName({});
                fail(QStringLiteral("waited %1 ms for %2; on the screen: %3")
                         .arg(kDeadlineMs)
                         .arg(what, windowsOnScreen()));
                closeBlockingWindows();
            }
            deleteLater();
        });
        connect(window, &QObject::destroyed, this, [this] {
            setObjectName({});
            deleteLater();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Hide) {
            window_->removeEventFilter(this);
            setObjectName({});
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
};

bool isUp(QWidget* w, bool popup) {
    return w && w->isVisible() && (popup || w->isActiveWindow());
}

class NextWindow : public Wait {
public:
    NextWindow(const QString& what, QWidget* (*find)(), bool popup, std::function<void(QWidget*)> answer)
        : Wait(what), find_(find), popup_(popup), answer_(std::move(answer)) {
        connect(&poll_, &QTimer::timeout, this, &NextWindow::look);
        poll_.start(kPollMs);
    }

private:
    void look() {
        QWidget* shown = find_();
        if (isUp(shown, popup_)) {
            poll_.stop();
            setObjectName({});
            // The answer may wait with QTest::qWait, which deletes what
            // deleteLater() left: it runs from here, not from this object.
            const std::function<void(QWidget*)> answer = std::move(answer_);
            deleteLater();
            new UntilHidden(shown);
            answer(shown);
            return;
        }
        if (!expired())
            return;
        poll_.stop();
        const QString what = objectName();
        setObjectName({});
        deleteLater();
        fail(QStringLiteral("waited %1 ms for %2; on the screen: %3").arg(kDeadlineMs).arg(what, windowsOnScreen()));
        closeBlockingWindows();
    }

    QWidget* (*find_)();
    bool popup_;
    std::function<void(QWidget*)> answer_;
    QTimer poll_;
};

}  // namespace

void setFailureHandler(std::function<void(const QString&)> handler) {
    failureHandler() = std::move(handler);
}

QString windowsOnScreen() {
    QStringList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown << describe(w);
    return shown.isEmpty() ? QStringLiteral("no window") : shown.join(QStringLiteral("; "));
}

// Answers every modal window in turn. A window is answered once for each
// time it is shown; one it has no answer for fails after the deadline.
class Answerer::Watch : public QObject {
public:
    explicit Watch(std::function<bool(QWidget*)> answer) : answer_(std::move(answer)) {
        connect(&poll_, &QTimer::timeout, this, &Watch::look);
        poll_.start(kPollMs);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            watched->removeEventFilter(this);
            answered_.remove(watched);
            unanswered_ = nullptr;
        }
        return false;
    }

private:
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!isUp(modal, false) || answered_.contains(modal))
            return;
        if (modal != unanswered_) {
            unanswered_ = modal;
            since_.setRemainingTime(kDeadlineMs);
            modal->installEventFilter(this);
            // From a fresh event: the answer may open a further modal window,
            // which this poll must be free to see.
            QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(modal)] {
                if (!window || !window->isVisible() || unanswered_ != window)
                    return;
                // Marked first: the answer may hide the window at once.
                answered_.insert(window);
                unanswered_ = nullptr;
                if (answer_(window)) {
                    if (window && window->isVisible())
                        new UntilHidden(window);
                } else if (window) {
                    answered_.remove(window);
                    unanswered_ = window;
                }
            });
            return;
        }
        if (since_.hasExpired()) {
            fail(QStringLiteral("no answer for %1 in %2 ms; on the screen: %3")
                     .arg(describe(modal))
                     .arg(kDeadlineMs)
                     .arg(windowsOnScreen()));
            unanswered_ = nullptr;
            closeBlockingWindows();
        }
    }

    std::function<bool(QWidget*)> answer_;
    QTimer poll_;
    QSet<QObject*> answered_;
    QPointer<QWidget> unanswered_;
    QDeadlineTimer since_;
};

Answerer::Answerer(std::function<bool(QWidget*)> answer) : watch_(new Watch(std::move(answer))) {}

Answerer::~Answerer() {
    delete watch_;
}

}  // namespace modal

void whenShown(const QString& what, QWidget* (*find)(), bool popup, std::function<void(QWidget*)> answer) {
    new modal::NextWindow(what, find, popup, std::move(answer));
}

void whenModalAppears(std::function<void(QWidget*)> answer) {
    whenShown(QStringLiteral("a modal window"), &QApplication::activeModalWidget, false, std::move(answer));
}

void whenMessageBoxAppears(std::function<void(QWidget*)> answer) {
    whenShown(
        QStringLiteral("a message box"),
        +[]() -> QWidget* { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }, false,
        std::move(answer));
}

void whenPopupAppears(std::function<void(QWidget*)> answer) {
    whenShown(QStringLiteral("a pop-up menu"), &QApplication::activePopupWidget, true, std::move(answer));
}

void typeName(QFileDialog* dialog, const QString& name) {
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(name);
    else
        dialog->selectFile(name);
}
