// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <new>
#include <stdexcept>

#include "forms/application.h"
#include "forms/component_error.h"
#include "forms/events.h"
#include "forms/form.h"
#include "modal.h"

namespace {

// The tests check how component errors reach the user or the caller, what message boxes return,
// how a session end is answered, and how member functions are bound as handlers. A message box
// blocks the code that opens it, so the answer has to be armed with `whenModalAppears` before the
// call under test. Its timer then fires inside the box's own event loop, where `closeAndRecord`
// copies the box into a `Shown` and accepts it. Only then does the blocked call return, and the
// test compares what was recorded.
struct Shown {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// The result goes out through `shown` because ASSERT_NE needs a function that returns void. The
// box is read before accept(), which lets the blocked caller go on.
void closeAndRecord(QWidget* modal, Shown& shown) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    shown = {box->windowTitle(), box->text(), box->icon()};
    box->accept();
}

TEST(ApplicationTest, HandlerErrorIsShownInTheErrorBoxAndTheCallerGoesOn) {
    forms::NotifyEvent event;
    bool afterError = false;
    event.bind([&](forms::Sender) {
        throw forms::ComponentError("Can only modify an image if it contains a bitmap");
        afterError = true;
    });
    Shown shown;
    whenModalAppears([&](QWidget* modal) { closeAndRecord(modal, shown); });
    // fire() has to return normally once the box is accepted; an exception that came through here
    // would end the test before its checks.
    event.fire(nullptr);
    EXPECT_FALSE(afterError);
    EXPECT_EQ(shown.text, "Can only modify an image if it contains a bitmap");
    EXPECT_EQ(shown.caption, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(shown.icon, QMessageBox::Critical);
}

TEST(ApplicationTest, InvokeLetsTheErrorReachTheCaller) {
    forms::NotifyEvent event;
    event.bind([](forms::Sender) { throw forms::ComponentError("Stream read error"); });
    EXPECT_THROW(event.invoke(nullptr), forms::ComponentError);
}

TEST(ApplicationTest, StartUpErrorIsShownAndRunEndsWithZero) {
    struct Case {
        std::function<void()> startUp;
        QString expected;
    };
    const Case cases[] = {
        {[] { throw forms::ComponentError("Bitmap image is not valid"); }, "Bitmap image is not valid"},
        {[] { throw std::bad_alloc(); }, "Out of memory"},
        {[] { throw std::runtime_error("not a component error"); }, ""},
        {[] { throw 42; }, ""},
    };
    // Each round has its own application and its own `Shown`, so text from one case can't satisfy
    // the next.
    for (const auto& c : cases) {
        forms::Application app;
        Shown shown;
        whenModalAppears([&](QWidget* modal) { closeAndRecord(modal, shown); });
        EXPECT_EQ(app.run(c.startUp), 0);
        EXPECT_EQ(shown.text, c.expected);
    }
}

TEST(ApplicationTest, MessageBoxReportsTheButtonAndCountsClosingAsCancel) {
    whenModalAppears([](QWidget* modal) { static_cast<QMessageBox*>(modal)->button(QMessageBox::No)->click(); });
    EXPECT_EQ(forms::Application::messageBox("q", "c", forms::MessageButtons::YesNoCancel, forms::MessageIcon::Warning),
              forms::MessageResult::No);
    // Closing presses no button, yet the caller must get a definite result: Cancel, which this set
    // of buttons contains.
    whenModalAppears([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(forms::Application::messageBox("q", "c", forms::MessageButtons::YesNoCancel, forms::MessageIcon::Warning),
              forms::MessageResult::Cancel);
}

// The session's end asks the main form's close query, and Qt's own quit
// request then ends the loop without asking again.
TEST(ApplicationTest, SessionEndAsksTheMainFormsCloseQueryOnce) {
    for (const bool allow : {false, true}) {
        forms::Application app;
        forms::Form* main = app.createForm<forms::Form>();
        app.createForm<forms::Form>();
        int queries = 0;
        main->OnCloseQuery.bind([&](forms::Sender, bool& canClose) {
            ++queries;
            canClose = allow;
        });
        main->show();
        EXPECT_EQ(app.mayEndSession(), allow);
        QEvent quit(QEvent::Quit);
        // sendEvent delivers the event before it returns, so the count is final on the next line.
        // The one query comes from mayEndSession(); a second would mean that the quit request
        // asked again.
        QCoreApplication::sendEvent(qApp, &quit);
        EXPECT_EQ(queries, 1);
        // Being asked doesn't close the form, even when the query allows the session to end.
        EXPECT_TRUE(main->isVisible());
    }
}

struct Target {
    int clicks = 0;
    void onClick(forms::Sender) { ++clicks; }
    void onMove(forms::Sender, forms::ShiftState, int, int) {}
};

TEST(ApplicationTest, HandlersAreBoundByMemberPointer) {
    Target target;
    forms::NotifyEvent click;
    // The handler runs on `target` itself, not on a copy: one call through fire() and one through
    // invoke() bring its count to 2. `target` is declared before the event and so outlives it.
    forms::bind(click, &target, &Target::onClick);
    click.fire(nullptr);
    click.invoke(nullptr);
    EXPECT_EQ(target.clicks, 2);
}

}  // namespace
