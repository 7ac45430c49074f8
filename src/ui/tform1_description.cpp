// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's form description: every control, menu item and dialog
// with its name, place, size, docking and settings, and the handler each
// event is bound to.
#include <QString>
#include <array>

#include "ui/tform1.h"

namespace {

using forms::Align;
using forms::MenuItem;
using forms::MenuItemKind;

// Builds the main window from tables and small helpers. createControls makes the top-level parts,
// then calls the steps that fill them, and binds the events last, when every pointer they
// dereference is set. The place helper names and positions a new widget and returns it, so one
// expression can create it and store it in its field. Menus and swatches are filled through
// references and member pointers to the form's fields, which keeps each field beside its name and
// caption.
template <class W>
W* place(W* widget, const char* name, int x, int y, int w, int h) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

// The palette's fills, 0x00BBGGRR, Shape1 to Shape28.
constexpr std::array<forms::Colour, 28> kPalette = {
    0x000000, 0x808080, 0x000080, 0x008080, 0x008000, 0x808000, 0x800000,
    0x800080, 0x008080, 0x404000, 0xFF8000, 0x804000, 0xFF0080, 0x004080,
    0xFFFFFF, 0xC0C0C0, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000,
    0xFF00FF, 0x80FFFF, 0x80FF00, 0xFFFF80, 0xFF8080, 0x8000FF, 0x4080FF,
};

// The palette's swatches, in the order of their fills above.
using SwatchField = forms::Shape* TForm1::*;
// Entry i gets fill i of kPalette, so the two tables must keep the same order and length. An entry
// left out at the end would become a null member pointer, and createColourBox would write through
// it.
constexpr std::array<SwatchField, 28> kSwatches = {
    &TForm1::Shape1,  &TForm1::Shape2,  &TForm1::Shape3,  &TForm1::Shape4,  &TForm1::Shape5,  &TForm1::Shape6,
    &TForm1::Shape7,  &TForm1::Shape8,  &TForm1::Shape9,  &TForm1::Shape10, &TForm1::Shape11, &TForm1::Shape12,
    &TForm1::Shape13, &TForm1::Shape14, &TForm1::Shape15, &TForm1::Shape16, &TForm1::Shape17, &TForm1::Shape18,
    &TForm1::Shape19, &TForm1::Shape20, &TForm1::Shape21, &TForm1::Shape22, &TForm1::Shape23, &TForm1::Shape24,
    &TForm1::Shape25, &TForm1::Shape26, &TForm1::Shape27, &TForm1::Shape28,
};

std::vector<forms::FilterEntry> pictureFilter(forms::PictureDialog::Mode mode) {
    const bool save = mode == forms::PictureDialog::Mode::Save;
    return {
        {QStringLiteral("所有圖片檔案"),
         {"*.jpg", "*.jpeg", "*.bmp", "*.ico", "*.emf", "*.wmf", "*.png", "*.gif"}},
        {QStringLiteral("點陣圖檔案(*.bmp)"), {"*.bmp"}},
        save ? forms::FilterEntry{QStringLiteral("JPEG(*.jpg,*.jpeg)"), {"*.jpg", "*.jpeg"}}
             : forms::FilterEntry{QStringLiteral("JPEG(*.jpg)"), {"*.jpg"}},
        {QStringLiteral("GIF(*.gif)"), {"*.gif"}},
        {QStringLiteral("ICO (*.ico)"), {"*.ico"}},
        {QStringLiteral("PNG(*.png)"), {"*.png"}},
    };
}

}  // namespace

void TForm1::createControls() {
    setObjectName(QStringLiteral("Form1"));
    // A provisional title; the constructor replaces it with the untitled document's name once the
    // controls exist.
    setWindowTitle(QStringLiteral("Form1"));
    move(281, 286);
    auto* client = clientArea();

    // The sizes here add up to the client size set below: 81 + 683 = 764 across, and 456 + 56 + 26
    // = 538 down.
    Image = place(new forms::PictureControl(client), "Image", 81, 0, 683, 456);
    client->setAlign(Image, Align::Client);
    // Made after Image under the same parent, so it lies above the canvas. It is not aligned,
    // which leaves lineDown and lineMove free to move and resize it.
    VImage = place(new forms::PictureControl(client), "VImage", 184, 104, 201, 185);
    VImage->setVisible(false);
    SBar = place(new forms::StatusBar(client, {450, 120, 120}), "SBar", 0, 512, 764, 26);
    client->setAlign(SBar, Align::Bottom);
    // Not docked: it sits over the canvas area, just right of the tool box.
    Button2 = place(new forms::Button(client, QStringLiteral("Button2")), "Button2", 88, 48, 75, 25);
    ColorBox = place(new forms::Panel(client), "ColorBox", 0, 456, 764, 56);
    // Docked at the bottom after the status bar, which puts it above that bar: it ends at 456 + 56
    // = 512, where SBar begins.
    client->setAlign(ColorBox, Align::Bottom);
    ToolBox = place(new forms::Panel(client), "ToolBox", 0, 0, 81, 456);
    client->setAlign(ToolBox, Align::Left);

    // Needs ToolBox as the parent of its buttons, just as the next step needs ColorBox.
    createToolBox();
    createColourBox();
    createMenus();
    createContextMenu();
    createDialogs();
    setClientSize(764, 538);
    // Must stay last: it dereferences Image, PenWidth, Button2, the tool buttons and the swatches.
    bindEvents();
}

void TForm1::createToolBox() {
    struct ToolButtonRow {
        // The address of the form's member, so the loop can store the new button straight into the
        // field.
        forms::SpeedButton** field;
        const char* name;
        const char* caption;
        int group;
    };
    const ToolButtonRow buttons[] = {
        {&penBut, "penBut", "畫筆", 1},          {&lineBut, "lineBut", "直線", 1},
        {&rectangleBut, "rectangleBut", "矩形", 1}, {&roundrectBut, "roundrectBut", "圓角矩", 1},
        {&ellispeBut, "ellispeBut", "橢圓", 1},   {&polygonBut, "polygonBut", "多邊形", 1},
        {&chcolor, "chcolor", "選色", 1},          {&curveBut, "curveBut", "曲線", 1},
        {&eraserBut, "eraserBut", "橡皮擦", 1},    {&SpeedButton9, "SpeedButton9", "", 1},
        {&SpeedButton1, "SpeedButton1", "", 1},    {&SpeedButton2, "SpeedButton2", "", 1},
        {&SpeedButton3, "SpeedButton3", "", 0},    {&SpeedButton5, "SpeedButton5", "", 0},
        {&SpeedButton4, "SpeedButton4", "", 0},    {&SpeedButton6, "SpeedButton6", "", 0},
    };
    // Two columns at x 8 and 40, rows from y 8 in steps of 32: neighbours share a pixel.
    int index = 0;
    // The order of the table decides the place. polygonBut has index 5, so column 1 and row 2,
    // which gives x 40 and y 72. Inserting a row shifts each button after it.
    for (const auto& b : buttons) {
        auto* button = new forms::SpeedButton(ToolBox, b.group);
        // The captions are Chinese text in narrow literals, so they are read as UTF-8; the Latin-1
        // conversion in place suits only the ASCII names.
        button->setText(QString::fromUtf8(b.caption));
        *b.field = place(button, b.name, 8 + 32 * (index % 2), 8 + 32 * (index / 2), 33, 33);
        ++index;
    }
    // Starts below the last row of buttons: index 15 is in row 7, at y 232, and ends at 265.
    // Another row would run into this panel.
    PenWidthBox = place(new forms::Panel(ToolBox), "PenWidthBox", 8, 280, 65, 97);
    // Stays hidden until chooseTool picks a tool that takes its width from the track bar.
    PenWidthBox->setVisible(false);
    PenWidth = place(new forms::TrackBar(PenWidthBox), "PenWidth", 17, 8, 33, 81);
}

void TForm1::createColourBox() {
    // Makes a square swatch on ColorBox; the caller stores the result, so the same helper serves
    // named fields and the kSwatches loop.
    auto shape = [this](const char* name, int x, int y, int size, forms::Colour fill) {
        auto* s = place(new forms::Shape(ColorBox), name, x, y, size, size);
        s->setBrushColour(fill);
        return s;
    };
    // The order of these three sets the stacking. The left square covers 16 to 33 and the right
    // one 24 to 41, so they overlap, and the one made last, leftShape, lies on top.
    backShape = shape("backShape", 8, 8, 41, 0xE7EAE3);
    rightShape = shape("rightShape", 24, 24, 17, 0xFFFFFF);
    leftShape = shape("leftShape", 16, 16, 17, 0x000000);

    // Two rows of 14. For i = 16, Shape17 lands in column 2 and row 1, at x 88 and y 24, with fill
    // 0x0000FF, which is red in this byte order. The step of 16 with a size of 17 makes neighbours
    // share an edge.
    for (std::size_t i = 0; i < kSwatches.size(); ++i) {
        // Kept in a local because constData() points into it; place copies the text before the
        // name goes out of scope.
        const QByteArray name = "Shape" + QByteArray::number(static_cast<int>(i) + 1);
        const int column = static_cast<int>(i % 14), row = static_cast<int>(i / 14);
        this->*kSwatches[i] = shape(name.constData(), 56 + 16 * column, 8 + 16 * row, 17, kPalette[i]);
    }
}

void TForm1::createMenus() {
    MainMenu1 = new forms::MainMenu(this, QStringLiteral("MainMenu1"));
    // The menu that new items join. The helpers capture it by reference, so assigning it redirects
    // the item and separator calls that follow.
    MenuItem* parent = nullptr;
    // A menu of the bar, then its items; handler names bind the click events.
    auto menu = [&](MenuItem*& field, const char* name, const char* caption) {
        // field refers to the form's own pointer, so the assignment fills the member that the
        // handlers and the constructor use later.
        field = new MenuItem(this, QString::fromLatin1(name), QString::fromUtf8(caption));
        MainMenu1->add(field);
        parent = field;
    };
    using Click = void (TForm1::*)(forms::Sender);
    // Without a handler the item is still created and added, but a click on it runs nothing.
    auto item = [&](MenuItem*& field, const char* name, const char* caption, Click handler = nullptr,
                    MenuItemKind kind = MenuItemKind::Plain) {
        field = new MenuItem(this, QString::fromLatin1(name), QString::fromUtf8(caption), kind);
        parent->add(field);
        if (handler)
            forms::bind(field->OnClick, this, handler);
    };
    // Goes through item, so a separator also joins the current parent.
    auto separator = [&](MenuItem*& field, const char* name) { item(field, name, "", nullptr, MenuItemKind::Separator); };
    const auto check = MenuItemKind::Check;

    menu(nFile, "nFile", "檔案");
    item(mFnew, "mFnew", "開新檔案", &TForm1::mFnewClick);
    item(mFopen, "mFopen", "開啟舊檔", &TForm1::mFopenClick);
    item(mFsave, "mFsave", "儲存檔案", &TForm1::mFsaveClick);
    item(mFsaveas, "mFsaveas", "另存新檔", &TForm1::mFsaveasClick);
    separator(N1, "N1");
    item(mFview, "mFview", "預覽列印");
    item(mFprintsetup, "mFprintsetup", "設定列印格式", &TForm1::mFprintsetupClick);
    item(mFprint, "mFprint", "列印", &TForm1::mFprintClick);
    separator(N2, "N2");
    item(mFabreast, "mFabreast", "設定為背景圖案(並排)");
    item(mFcenter, "mFcenter", "設定為背景圖案(中央)");
    separator(N4, "N4");
    item(mFend, "mFend", "結束", &TForm1::mFendClick);

    menu(mEdit, "mEdit", "編輯");
    item(mEreturn, "mEreturn", "復原");
    separator(N3, "N3");
    item(mEcut, "mEcut", "剪下");
    item(mEcopy, "mEcopy", "複製");
    item(mEpaste, "mEpaste", "貼上");
    item(mEdelete, "mEdelete", "清除選取項目");
    item(mEall, "mEall", "全選");
    separator(N5, "N5");
    item(mEcopyto, "mEcopyto", "複製到", &TForm1::mEcopytoClick);
    item(mEpastefrom, "mEpastefrom", "貼上來源", &TForm1::mEpastefromClick);

    menu(mView, "mView", "檢視");
    // The handler reads the item's check mark, so this must be a check item; a plain one would
    // give it no toggled state to read.
    item(mVtool, "mVtool", "工具箱", &TForm1::mVtoolClick, check);
    item(mVcolor, "mVcolor", "色塊", &TForm1::mVcolorClick, check);
    item(mVstatus, "mVstatus", "狀態列", &TForm1::mVstatusClick, check);
    // Has a check mark but no handler, so toggling it changes nothing else in the window.
    item(mVword, "mVword", "文字工具列", nullptr, check);
    separator(N6, "N6");
    item(mVzoom, "mVzoom", "縮放");
    // Remembers the View menu while the zoom items go into mVzoom as a submenu. Without the
    // restore below, mpreView would end up inside the zoom submenu.
    MenuItem* view = parent;
    parent = mVzoom;
    item(mvZnormal, "mvZnormal", "標準大小");
    item(mvZlarge, "mvZlarge", "放大");
    item(mvZmore, "mvZmore", "自訂");
    separator(N7, "N7");
    item(mvZshowlgrille, "mvZshowlgrille", "顯示格線");
    item(mvZshowpic, "mvZshowpic", "顯示縮圖");
    parent = view;
    item(mpreView, "mpreView", "檢視點陣圖");

    menu(mImage, "mImage", "影像");
    item(mIturn, "mIturn", "翻轉/旋轉");
    item(mIdistort, "mIdistort", "延展/扭曲");
    item(mIchcolor, "mIchcolor", "色彩對換");
    item(mIproperty, "mIproperty", "屬性");
    item(mIclean, "mIclean", "清除影像", &TForm1::mIcleanClick);
    item(mItransparent, "mItransparent", "不透明處理");

    menu(mColor, "mColor", "色彩");
    item(mCedit, "mCedit", "編輯色彩", &TForm1::mCeditClick);

    menu(mHelp, "mHelp", "說明");
    item(mHabout, "mHabout", "關於我", &TForm1::mHaboutClick);
}

// Defined with its items but given to no control, so it never opens.
void TForm1::createContextMenu() {
    PopupMenu1 = new forms::PopupMenu(this, QStringLiteral("PopupMenu1"));
    // Unlike the helper in createMenus it takes no handler, so these items have no click action
    // even where a menu-bar item of the same caption has one.
    auto item = [this](MenuItem*& field, const char* name, const char* caption,
                       MenuItemKind kind = MenuItemKind::Plain) {
        field = new MenuItem(this, QString::fromLatin1(name), QString::fromUtf8(caption), kind);
        PopupMenu1->add(field);
    };
    item(pCut, "pCut", "剪下");
    item(pCopy, "pCopy", "複製");
    item(pPaste, "pPaste", "貼上");
    item(pSelcls, "pSelcls", "清除選擇部分");
    item(pSelall, "pSelall", "全選");
    item(N8, "N8", "", MenuItemKind::Separator);
    item(pCopyto, "pCopyto", "複製到");
    item(pPastefrom, "pPastefrom", "貼上來源");
    item(N9, "N9", "", MenuItemKind::Separator);
    item(pTurn, "pTurn", "翻轉/旋轉");
    item(pTransparent, "pTransparent", "延展/扭曲");
    item(pChcolor, "pChcolor", "色彩對換");
}

void TForm1::createDialogs() {
    using Mode = forms::PictureDialog::Mode;
    OPDialog = new forms::PictureDialog(this, QStringLiteral("OPDialog"), Mode::Open);
    // Each dialog gets its own copy of the list, built for its mode.
    OPDialog->setFilter(pictureFilter(Mode::Open));
    OPDialog->setDefaultExt(QStringLiteral("bmp"));
    OPDialog->setFilterIndex(1);
    // Opening accepts existing files only, since the picture has to be read from one.
    OPDialog->setOptions({/*hideReadOnly*/ true, /*fileMustExist*/ true, /*overwritePrompt*/ false,
                          /*enableSizing*/ true});

    SPDialog = new forms::PictureDialog(this, QStringLiteral("SPDialog"), Mode::Save);
    SPDialog->setFilter(pictureFilter(Mode::Save));
    SPDialog->setDefaultExt(QStringLiteral("bmp"));
    SPDialog->setFilterIndex(1);
    // A save may name a new file, so existence is not required. The dialog's own overwrite prompt
    // is switched off as well.
    SPDialog->setOptions({/*hideReadOnly*/ true, /*fileMustExist*/ false, /*overwritePrompt*/ false,
                          /*enableSizing*/ true});

    FDialog = new forms::FontDialog(this, QStringLiteral("FDialog"));
    QFont dialogFont(QStringLiteral("MS Sans Serif"));
    // Set in pixels rather than points, so the size does not depend on the screen's resolution
    // setting.
    dialogFont.setPixelSize(11);
    FDialog->setFont(dialogFont);

    CDialog = new forms::ColourDialog(this, QStringLiteral("CDialog"));
    // In the palette's byte order this is red FF, green FF and blue 80: a light yellow.
    CDialog->setColour(0x0080FFFF);

    PDialog = new forms::PrintDialog(this, QStringLiteral("PDialog"));
    PSDialog = new forms::PrinterSetupDialog(this, QStringLiteral("PSDialog"));
}

void TForm1::bindEvents() {
    // Bound to the form's own close query, so closing through the menu item, which calls close(),
    // can be refused there too.
    forms::bind(OnCloseQuery, this, &TForm1::FormCloseQuery);
    // Clears the coordinates panel that imageMouseMove fills while the pointer is over the canvas.
    forms::bind(OnMouseMove(), this, &TForm1::FormMouseMove);
    forms::bind(Image->OnMouseDown, this, &TForm1::ImageMouseDown);
    forms::bind(Image->OnMouseMove, this, &TForm1::ImageMouseMove);
    forms::bind(Image->OnMouseUp, this, &TForm1::ImageMouseUp);
    forms::bind(Image->OnDblClick, this, &TForm1::ImageDblClick);
    // Pairs each tool button with its handler. A new tool needs a row here as well as one in
    // createToolBox; with only the latter, the button appears but chooses nothing.
    const std::pair<forms::SpeedButton*, void (TForm1::*)(forms::Sender)> toolButtons[] = {
        {penBut, &TForm1::penButClick},         {lineBut, &TForm1::lineButClick},
        {rectangleBut, &TForm1::rectangleButClick}, {roundrectBut, &TForm1::roundrectButClick},
        {ellispeBut, &TForm1::ellispeButClick}, {polygonBut, &TForm1::polygonButClick},
        {chcolor, &TForm1::chcolorClick},       {curveBut, &TForm1::curveButClick},
        {eraserBut, &TForm1::eraserButClick},
    };
    for (const auto& [button, handler] : toolButtons)
        forms::bind(button->OnClick, this, handler);
    // Bound after the track bar has been placed, so creating it does not call penWidthChange.
    forms::bind(PenWidth->OnChange, this, &TForm1::PenWidthChange);
    forms::bind(Button2->OnClick, this, &TForm1::Button2Click);
    // One handler serves all the swatches and tells them apart by its sender. The three squares
    // for the current colours are not in kSwatches, so they get no press handler.
    for (SwatchField swatch : kSwatches)
        forms::bind((this->*swatch)->OnMouseDown, this, &TForm1::Shape1MouseDown);
}
