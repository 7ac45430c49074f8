// SPDX-License-Identifier: GPL-3.0-or-later
// A name typed into the file dialogs the moment they open, in a folder so
// large that its listing is still being gathered: what the user typed is
// what the program opens or saves.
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

constexpr int kFolderSize = 20000;

const QString kErrorCaption = QStringLiteral("huabu");

// A folder of many empty files whose names sort before and after the ones
// the tests type.
bool fillFolder(const QString& path) {
    for (int i = 0; i < kFolderSize; ++i) {
        QFile file(QDir(path).filePath(QStringLiteral("f%1.bmp").arg(i, 5, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

#define OK(step) ASSERT_TRUE(step) << session.error().toStdString()

const QStringList kOpen = {"Down", "Down", "Return"};
const QStringList kSaveAs = {"Down", "Down", "Down", "Down", "Return"};

// Types `name` as soon as the dialog called `dialog` is up and confirms it
// with Return; a second Return if the completion list took the first.
bool typeAtOnce(XSession& session, const QString& dialog, const QString& name) {
    if (!session.waitForWindow(dialog))
        return false;
    if (!session.type(name) || !session.keys({"Return"}))
        return false;
    if (session.waitForNoWindow(dialog, 3000))
        return true;
    return session.keys({"Return"}) && session.waitForNoWindow(dialog, 5000);
}

// 開啟舊檔, "picture" typed without its extension: the picture with the
// default extension opens, with no "not found" box.
TEST(FileNamesOnX, OpenTakesANameTypedAtOnceWithoutItsExtension) {
    QTemporaryDir folder;
    ASSERT_TRUE(fillFolder(folder.path()));
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = QDir(folder.path()).filePath(QStringLiteral("picture.bmp"));
    ASSERT_TRUE(red.save(picture));
    XSession session;
    OK(session.start(QStringLiteral(HUABU_PROGRAM), folder.path()));
    OK(chooseFromFileMenu(session, kOpen));
    OK(typeAtOnce(session, qtTitle("Open"), QStringLiteral("picture")));
    OK(session.waitForTitle(picture));
    EXPECT_TRUE(session.waitForNoWindow(kErrorCaption, 1000)) << session.error().toStdString();
}

// 另存新檔 twice: reopened on the first name, the dialog takes the second
// name typed at once, and the first file is left as it was.
TEST(FileNamesOnX, SaveAsTakesANameTypedAtOnceOverTheLastOne) {
    QTemporaryDir folder;
    ASSERT_TRUE(fillFolder(folder.path()));
    const QString first = QDir(folder.path()).filePath(QStringLiteral("first.bmp"));
    const QString second = QDir(folder.path()).filePath(QStringLiteral("second.bmp"));
    XSession session;
    OK(session.start(QStringLiteral(HUABU_PROGRAM), folder.path()));
    OK(chooseFromFileMenu(session, kSaveAs));
    OK(typeAtOnce(session, qtTitle("Save As"), QStringLiteral("first.bmp")));
    OK(session.waitForTitle(first));
    const QByteArray firstBytes = [&] {
        QFile f(first);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(firstBytes.isEmpty());

    OK(session.drag(1, Drag{{120, 30}, {400, 30}}));
    OK(chooseFromFileMenu(session, kSaveAs));
    OK(typeAtOnce(session, qtTitle("Save As"), QStringLiteral("second.bmp")));
    OK(session.waitForTitle(second));
    EXPECT_TRUE(QFile::exists(second));
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), firstBytes) << "the first file was written over";
}

}  // namespace
