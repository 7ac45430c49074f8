// SPDX-License-Identifier: GPL-3.0-or-later
// Saving, closing and opening a document on the program's own X server,
// through its menus, dialogs and question with real keys and pointer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "x_session.h"

namespace {

using e2e::Drag;
using e2e::XSession;
using e2e::chooseFromFileMenu;
using e2e::qtTitle;

constexpr QRgb kBlack = 0x000000;
const QString kQuestion = QStringLiteral("記事本");  // the save-changes question's caption
const QString kErrorCaption = QStringLiteral("huabu");  // error boxes bear the program's name
// Places in canvas coordinates (the canvas starts right of the 81-pixel tool
// box, under the window's top): the red swatch and the left colour shown.
constexpr QPoint kRedSwatch{88 + 8 - 81, 456 + 24 + 8};
constexpr QPoint kLeftColour{20 - 81, 456 + 20};


// Strokes clear of the test button and of the overlay the first press shows.
const Drag kFirst{{120, 30}, {400, 30}};
const Drag kSecond{{120, 380}, {400, 380}};

// Types a file name into the dialog and confirms it. The name field's
// completion list may still be open and take the first Return (on a slow
// machine it appears late); then a second one confirms the dialog.
bool enterFileName(XSession& session, const QString& dialog, const QString& file) {
    if (!session.waitForWindow(dialog) || !session.type(file) || !session.keys({"Return"}))
        return false;
    if (session.waitForNoWindow(dialog, 5000))
        return true;
    return session.keys({"Return"}) && session.waitForNoWindow(dialog);
}

#define OK(step) ASSERT_TRUE(step) << session.error().toStdString()

const QStringList kOpen = {"Down", "Down", "Return"};
const QStringList kSave = {"Down", "Down", "Down", "Return"};
const QStringList kEnd = {"Up", "Return"};

// 開啟舊檔 with `file` typed into the dialog, until the title shows it.
bool openFile(XSession& session, const QString& file) {
    return chooseFromFileMenu(session, kOpen) && session.waitForWindow(qtTitle("Open")) &&
           enterFileName(session, qtTitle("Open"), file) && session.waitForTitle(file);
}

// True when the picture in `image` (canvas coordinates shifted by `offset`)
// has a black line along each drag.
bool linesShown(const QImage& image, QPoint offset, std::initializer_list<Drag> drags) {
    for (const Drag& d : drags)
        for (const QPoint& p : e2e::pixelsAlong(d.from + offset, d.to + offset))
            if (!e2e::colourNear(image, p, kBlack))
                return false;
    return true;
}

QString artefact(const char* name) {
    return QStringLiteral(E2E_ARTEFACT_DIR "/%1.png").arg(QLatin1String(name));
}

// Draw, Save (untitled, so the dialog asks for a name), type a path; draw
// again, 結束 answered Cancel then Yes; start again, Open the file and see
// both strokes.
TEST(DocumentOnX, SaveCloseAndOpenAgain) {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("picture.bmp");
    {
        XSession session;
        OK(session.start(QStringLiteral(HUABU_PROGRAM), folder.path()));
        OK(session.drag(1, kFirst));
        OK(chooseFromFileMenu(session, kSave));
        OK(session.waitForWindow(qtTitle("Save As")));
        OK(enterFileName(session, qtTitle("Save As"), file));
        OK(session.waitForTitle(file));
        QImage saved(file);
        ASSERT_FALSE(saved.isNull());
        EXPECT_TRUE(linesShown(saved, {}, {kFirst}));
        EXPECT_FALSE(linesShown(saved, {}, {kSecond}));

        OK(session.drag(1, kSecond));
        OK(chooseFromFileMenu(session, kEnd));
        OK(session.waitForWindow(kQuestion));
        OK(session.keys({"Escape"}));
        OK(session.waitForNoWindow(kQuestion));
        EXPECT_TRUE(session.running());

        OK(chooseFromFileMenu(session, kEnd));
        OK(session.waitForWindow(kQuestion));
        OK(session.keys({"Return"}));  // Yes, the default
        int exitCode = -1;
        OK(session.waitForExit(exitCode));
        EXPECT_EQ(exitCode, 0);
        saved = QImage(file);
        EXPECT_TRUE(linesShown(saved, {}, {kFirst, kSecond}));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"picture.bmp"});
    }
    XSession session;
    OK(session.start(QStringLiteral(HUABU_PROGRAM), folder.path()));
    OK(openFile(session, file));
    OK(session.movePointerAway());
    QImage shot;
    const QPoint canvas = session.canvas().topLeft();
    OK(session.waitForScreen([&](const QImage& s) { return linesShown(s, canvas, {kFirst, kSecond}); },
                             artefact("e2e_document_opened"), shot));
}

// Saving right after start-up, under a name holding Qt's "[*]" title marker:
// the title bar shows the name as typed, and the file holds the white
// picture of the canvas's size that the empty canvas stands for.
TEST(DocumentOnX, SaveOfTheEmptyPictureShowsItsNameAsTyped) {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("q[*]w [*][*].bmp");
    XSession session;
    OK(session.start(QStringLiteral(HUABU_PROGRAM), folder.path()));
    OK(chooseFromFileMenu(session, kSave));
    OK(session.waitForWindow(qtTitle("Save As")));
    OK(enterFileName(session, qtTitle("Save As"), file));
    OK(session.waitForTitle(file));
    const QImage saved(file);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), session.canvas().size());
    EXPECT_TRUE(e2e::allPixels(saved, saved.rect(), qRgb(255, 255, 255)));
}

// An error box that opens during a press takes the press's release. The
// next click in the window still goes to the control under the pointer:
// the red swatch takes it, rather than the canvas, which would only raise
// the error again.
TEST(DocumentOnX, ClickAfterAnErrorBoxOpenedByAPressReachesItsControl) {
    QTemporaryDir folder;
    const QString icon = QDir(folder.path()).filePath("icon.ico");
    ASSERT_TRUE(QFile::copy(QStringLiteral(HUABU_TEST_DATA "/pictures/ico/icotool_24bpp_32x32.ico"), icon));
    XSession session;
    OK(session.start(QStringLiteral(HUABU_PROGRAM), folder.path()));
    OK(openFile(session, icon));

    OK(session.drag(1, kSecond));  // the pen cannot draw on an icon
    OK(session.waitForWindow(kErrorCaption));
    OK(session.keys({"Return"}));
    OK(session.waitForNoWindow(kErrorCaption));

    OK(session.click(session.onScreen(kRedSwatch)));
    OK(session.movePointerAway());
    QImage shot;
    OK(session.waitForScreen([&](const QImage& s) { return s.pixel(session.onScreen(kLeftColour)) == qRgb(255, 0, 0); },
                             artefact("e2e_click_after_error"), shot));
    EXPECT_TRUE(session.waitForNoWindow(kErrorCaption, 1000));
}

// A window manager's close request on a changed picture brings the
// question: Cancel keeps the program, No ends it without writing.
TEST(DocumentOnX, CloseRequestAsksBeforeChangesAreLost) {
    QTemporaryDir folder;
    XSession session;
    OK(session.start(QStringLiteral(HUABU_PROGRAM), folder.path()));
    OK(session.drag(1, kFirst));
    OK(session.requestClose());
    OK(session.waitForWindow(kQuestion));
    OK(session.keys({"Escape"}));
    OK(session.waitForNoWindow(kQuestion));
    EXPECT_TRUE(session.running());

    OK(session.requestClose());
    OK(session.waitForWindow(kQuestion));
    OK(session.keys({"alt+n"}));
    int exitCode = -1;
    OK(session.waitForExit(exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
