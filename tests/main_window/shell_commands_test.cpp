// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMessageBox>

#include "main_window_fixture.h"
#include "modal.h"

namespace {

// Menu commands are fired through their QAction, as a user's choice would be, and the effect is
// then read from the widgets and from Unit1's globals. The fixture supplies the form, already laid
// out with its tool box showing and the colour box and status bar taking their share of the
// height. Toggles act on the state left by the trigger before, so the order of the steps within a
// test matters.
TEST_F(MainWindowTest, ViewTogglesLayOutTheWindow) {
    struct Step {
        forms::MenuItem* TForm1::*item;
        QRect image;
    };
    // Each step chooses one item; the canvas control's place afterwards.
    const Step steps[] = {
        {&TForm1::mVtool, {0, 0, 764, 456}},    {&TForm1::mVtool, {81, 0, 683, 456}},
        {&TForm1::mVcolor, {81, 0, 683, 512}},  {&TForm1::mVstatus, {81, 0, 683, 538}},
        {&TForm1::mVtool, {0, 0, 764, 538}},    {&TForm1::mVcolor, {0, 0, 764, 482}},
        {&TForm1::mVstatus, {0, 0, 764, 456}},  {&TForm1::mVtool, {81, 0, 683, 456}},
    };
    // The sizes follow from the parts shown: hiding the 81 wide tool box widens the canvas from
    // 683 to 764, hiding the 56 high colour box takes 456 to 512, and hiding the 26 high status
    // bar takes 512 to 538.
    for (const auto& step : steps) {
        (form.get()->*step.item)->action()->trigger();
        EXPECT_EQ(form->Image->geometry(), step.image) << (form.get()->*step.item)->objectName().toStdString();
    }
    EXPECT_EQ(form->SBar->geometry(), QRect(0, 512, 764, 26));
    EXPECT_EQ(form->ColorBox->geometry(), QRect(0, 456, 764, 56));
    EXPECT_EQ(form->Button2->geometry(), QRect(88, 48, 75, 25));
    EXPECT_TRUE(form->mVtool->checked() && form->mVcolor->checked() && form->mVstatus->checked());
}

TEST_F(MainWindowTest, TextToolbarItemOnlyTogglesItsMark) {
    form->mVword->action()->trigger();
    EXPECT_FALSE(form->mVword->checked());
    EXPECT_EQ(form->Image->geometry(), QRect(81, 0, 683, 456));
}

TEST_F(MainWindowTest, HiddenStatusBarStillTakesThePosition) {
    form->mVstatus->action()->trigger();
    move({120, 45});
    form->mVstatus->action()->trigger();
    EXPECT_EQ(form->SBar->panelText(1), "120,45");
    EXPECT_EQ(form->SBar->panelText(0), "");
    EXPECT_EQ(form->SBar->panelText(2), "");
}

TEST_F(MainWindowTest, AboutShowsItsMessageAndChangesNothing) {
    // Starts as Critical so that the NoIcon check below can pass only if the handler ran.
    QMessageBox::Icon icon = QMessageBox::Critical;
    QString caption, text;
    // Set up before the trigger, since a modal box holds up the code that opened it until it is
    // closed.
    whenModalAppears([&](QWidget* modal) {
        auto* box = static_cast<QMessageBox*>(modal);
        icon = box->icon();
        caption = box->windowTitle();
        text = box->text();
        box->accept();
    });
    form->mHabout->action()->trigger();
    EXPECT_EQ(text, "本軟體為模擬Pintello");
    EXPECT_EQ(caption, "關於我");
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_TRUE(Unit1::saved);
    EXPECT_TRUE(form->Image->picture().isEmpty());
}

TEST_F(MainWindowTest, EndClosesTheWindow) {
    form->mFend->action()->trigger();
    EXPECT_FALSE(form->isVisible());
}

}  // namespace
