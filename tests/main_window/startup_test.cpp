// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window_fixture.h"
#include "ui/tform2.h"

namespace {

// Pins down the main window as the fixture hands it over, before any input: flags and colours in
// Unit1, widget states, geometry and menu contents. The tests only read the form, so none depends
// on another having run. The second window is not part of the fixture and is built inside its own
// test.
TEST_F(MainWindowTest, StartUpState) {
    EXPECT_EQ(form->windowTitle(), "未命名檔案");
    EXPECT_FALSE(form->mEcopyto->enabled());
    for (auto* item : {form->mVtool, form->mVcolor, form->mVstatus, form->mVword})
        EXPECT_TRUE(item->checked()) << item->objectName().toStdString();
    for (auto* button : form->ToolBox->findChildren<forms::SpeedButton*>())
        EXPECT_FALSE(button->down()) << button->objectName().toStdString();
    EXPECT_FALSE(form->PenWidthBox->isVisible());
    EXPECT_EQ(form->PenWidth->position(), 0);
    EXPECT_FALSE(form->VImage->isVisible());
    EXPECT_TRUE(form->doubleBuffered());
    EXPECT_EQ(Unit1::currentTool, tkPen);
    EXPECT_TRUE(Unit1::saved && Unit1::askFileName && !Unit1::penDown);
    EXPECT_EQ(Unit1::leftColor, 0x000000u);
    EXPECT_EQ(Unit1::rightColor, 0xFFFFFFu);
    // The two swatches must agree with the globals that the drawing tools take their colours from.
    EXPECT_EQ(form->leftShape->brushColour(), Unit1::leftColor);
    EXPECT_EQ(form->rightShape->brushColour(), Unit1::rightColor);
}

TEST_F(MainWindowTest, StartUpLayout) {
    EXPECT_EQ(form->clientArea()->size(), QSize(764, 538));
    // Each rectangle is relative to the widget's parent, hence the small offsets of the buttons.
    // The main parts fill the client area exactly: 81 + 683 = 764 across, 456 + 56 + 26 = 538
    // down. Hidden widgets such as VImage have a geometry to check too.
    const std::pair<QWidget*, QRect> placed[] = {
        {form->Image, {81, 0, 683, 456}},      {form->VImage, {184, 104, 201, 185}},
        {form->SBar, {0, 512, 764, 26}},       {form->Button2, {88, 48, 75, 25}},
        {form->ColorBox, {0, 456, 764, 56}},   {form->ToolBox, {0, 0, 81, 456}},
        {form->penBut, {8, 8, 33, 33}},        {form->SpeedButton6, {40, 232, 33, 33}},
        {form->PenWidthBox, {8, 280, 65, 97}}, {form->PenWidth, {17, 8, 33, 81}},
        {form->leftShape, {16, 16, 17, 17}},   {form->Shape28, {264, 24, 17, 17}},
    };
    for (const auto& [widget, rect] : placed)
        EXPECT_EQ(widget->geometry(), rect) << widget->objectName().toStdString();
    EXPECT_EQ(form->Shape4->brushColour(), form->Shape9->brushColour());
    EXPECT_EQ(form->Shape15->brushColour(), 0xFFFFFFu);
    // Red is the low byte, so this is full red and green with half blue, a light yellow.
    EXPECT_EQ(form->Shape23->brushColour(), 0x80FFFFu);
}

TEST_F(MainWindowTest, SecondWindowIsMadeButNeverShown) {
    // Constructing a form must not show it; nothing here calls show.
    TForm2 second;
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(second.windowTitle(), "Form2");
    EXPECT_EQ(second.geometry(), QRect(252, 160, 555, 480));
}

TEST_F(MainWindowTest, MenusHoldEveryItemInOrder) {
    QStringList names;
    // Walks the menus and the items directly under them, 38 names in all; items nested deeper are
    // not counted.
    for (auto* menu : form->MainMenu1->items())
        for (auto* item : menu->items())
            names << item->objectName();
    EXPECT_EQ(names.size(), 13 + 10 + 7 + 6 + 1 + 1);
    EXPECT_EQ(names.first(), "mFnew");
    EXPECT_EQ(names.last(), "mHabout");
    EXPECT_EQ(form->mVzoom->items().size(), 6u);
    EXPECT_TRUE(form->N7->isSeparator());
    EXPECT_EQ(form->PopupMenu1->items().size(), 12u);
    // Under that policy Qt would turn a right click on the canvas into a
    // customContextMenuRequested signal.
    EXPECT_FALSE(form->Image->contextMenuPolicy() == Qt::CustomContextMenu);
}

}  // namespace
