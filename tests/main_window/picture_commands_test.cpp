// SPDX-License-Identifier: GPL-3.0-or-later
// 複製到, 貼上來源, 設定列印格式 and 列印 driven through the menus, with the
// dialogs and error boxes answered as a user would.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>

#include "main_window_fixture.h"
#include "modal.h"
#include "pictures/picture_file.h"

namespace {

// Runs the paste, copy, print setup and print commands from their menu actions and checks the
// picture, the written files and the messages shown. A command that opens a modal dialog does not
// return from trigger() until that dialog closes, so a test first arms an answer with one of the
// helpers and only then triggers the command. The armed answer runs inside the dialog, notes what
// it showed in the fixture's fields and closes it; the test reads those fields afterwards. Files
// live in a temporary folder that belongs to each test.
class PictureCommandsTest : public MainWindowTest {
protected:
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // Writes a BMP of the given size whose pixel (0, 0) is `corner`.
    void writeBitmap(const QString& name, int width, int height, raster::Colour corner) {
        auto surface = std::make_unique<raster::Surface>(width, height);
        surface->setPixel({0, 0}, corner);
        // An empty error text means the save succeeded. A failing ASSERT leaves only this helper,
        // so the calling test would still go on.
        ASSERT_EQ(pictures::savePicture(pictures::Picture::fromBitmap(std::move(surface)), path(name).toStdString())
                      .error(),
                  "");
    }
    void writeBytes(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Chooses `name` in the next file dialog with the type entry `entry`
    // (1-based); what the dialog showed on opening is kept.
    void chooseFile(const QString& name, int entry = 1) {
        whenModalAppears([=](QWidget* modal) {
            auto* d = static_cast<QFileDialog*>(modal);
            auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            // Read before anything is chosen, so these fields hold the dialog's opening state and
            // not this visit's choice. The combo index counts from 0 and entries from 1; 0 is kept
            // when no type combo is found.
            openedOnEntry = types ? types->currentIndex() + 1 : 0;
            openedOnFiles = d->selectedFiles();
            d->selectNameFilter(d->nameFilters().at(entry - 1));
            d->setDirectory(folder.path());
            typeName(d, name);
            // QFileDialog declares accept() protected, while QDialog has it public. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(d)->accept();
        });
    }
    void cancelFileDialog() {
        whenModalAppears([=](QWidget* modal) {
            auto* d = static_cast<QFileDialog*>(modal);
            auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            openedOnEntry = types ? types->currentIndex() + 1 : 0;
            openedOnFiles = d->selectedFiles();
            d->reject();
        });
    }
    // Chooses `name` and then answers the error box that follows.
    void chooseFileExpectingError(const QString& name) {
        whenModalAppears([=](QWidget* modal) {
            auto* d = static_cast<QFileDialog*>(modal);
            d->setDirectory(folder.path());
            typeName(d, name);
            // Armed before the file dialog is accepted, because the error box opens later within
            // the same trigger() call, when the test has no chance to act.
            whenModalAppears([=](QWidget* box) {
                errorText = static_cast<QMessageBox*>(box)->text();
                static_cast<QMessageBox*>(box)->accept();
            });
            static_cast<QDialog*>(d)->accept();
        });
    }
    // Blackens pixel (5, 5), gives the picture a bitmap and, through the press, enables the copy
    // command.
    void drawDot() { drag(Qt::LeftButton, {{5, 5}, {6, 5}}); }

    QTemporaryDir folder;
    int openedOnEntry = 0;
    QStringList openedOnFiles;
    QString errorText;
};

TEST_F(PictureCommandsTest, PasteFromReplacesThePictureWithoutMarkingTheDocument) {
    writeBitmap("small.BMP", 40, 30, 0x0000FF);
    click(form->penBut);
    form->PenWidth->setPosition(4);
    chooseFile("small.BMP");
    form->mEpastefrom->action()->trigger();

    const raster::Surface* bitmap = form->Image->picture().bitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), 40);
    EXPECT_EQ(bitmap->pixel({0, 0}), 0x0000FFu);
    EXPECT_EQ(form->Image->canvas().penWidth(), 1);  // a fresh canvas, until a tool sets the width
    EXPECT_EQ(form->windowTitle(), "未命名檔案");
    EXPECT_TRUE(Unit1::saved);
    // The canvas keeps its full 683 x 456 size although the picture is now only 40 x 30.
    EXPECT_EQ(form->Image->geometry(), QRect(81, 0, 683, 456));

    // Presses beyond the smaller picture draw nothing there and fail nothing.
    drag(Qt::LeftButton, {{100, 100}, {120, 100}});
    EXPECT_EQ(form->Image->picture().bitmap()->width(), 40);
}

TEST_F(PictureCommandsTest, CopyToWritesTheBitmapWhateverTheExtension) {
    drawDot();
    ASSERT_TRUE(form->mEcopyto->enabled());
    chooseFile("copy.jpg", 3);
    form->mEcopyto->action()->trigger();

    QFile written(path("copy.jpg"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.read(2), "BM");
    // The loader goes by the extension and refuses .jpg, so the file is read back through a copy
    // named .bmp.
    ASSERT_TRUE(QFile::copy(path("copy.jpg"), path("copy.bmp")));
    auto back = pictures::loadPicture(path("copy.bmp").toStdString());
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value().bitmap()->pixel({5, 5}), 0u);
    EXPECT_EQ(back.value().bitmap()->pixel({7, 5}), 0xFFFFFFu);
    EXPECT_EQ(form->windowTitle(), "未命名檔案");
}

TEST_F(PictureCommandsTest, DialogsReopenOnTheEntryAndNameLastConfirmed) {
    writeBitmap("first.bmp", 8, 8, 0);
    chooseFile("first.bmp", 2);
    form->mEpastefrom->action()->trigger();
    // A cancelled visit serves as the probe: it overwrites the fields with the state the dialog
    // opened in and chooses nothing.
    cancelFileDialog();
    form->mEpastefrom->action()->trigger();
    EXPECT_EQ(openedOnEntry, 2);
    EXPECT_EQ(openedOnFiles, QStringList{path("first.bmp")});

    // The save dialog keeps its own: a cancelled visit changes nothing.
    drawDot();
    chooseFile("saved.bmp", 5);
    form->mEcopyto->action()->trigger();
    cancelFileDialog();
    form->mEcopyto->action()->trigger();
    // The second cancelled visit shows that the first one did not disturb the remembered entry 5
    // and name.
    cancelFileDialog();
    form->mEcopyto->action()->trigger();
    EXPECT_EQ(openedOnEntry, 5);
    EXPECT_EQ(openedOnFiles, QStringList{path("saved.bmp")});
}

TEST_F(PictureCommandsTest, FailedLoadsShowTheirMessageAndKeepThePicture) {
    writeBytes("photo.JPG", QByteArray("\xFF\xD8\xFF\xE0", 4));
    writeBytes("noextension", QByteArray("BM"));
    writeBytes("text.bmp", QByteArray("not a picture at all, just some text"));
    writeBytes("short.bmp", QByteArray::fromHex("424d" "36000100" "00000000" "36000000" "28000000" "00010000"
                                                "00010000" "0100" "1800" "00000000"));
    struct Case {
        QString file, message;
    };
    // The first two are refused for their extension: it is quoted with its case kept, and the
    // leading "BM" does not help a name without one. The other two have an accepted extension and
    // fail on their contents.
    const Case cases[] = {
        {"photo.JPG", "Unknown picture file extension (.JPG)"},
        {"noextension", "Unknown picture file extension (.)"},
        {"text.bmp", "Bitmap image is not valid"},
        {"short.bmp", "Stream read error"},
    };
    drawDot();
    // Comparing the address later shows that a failed load leaves the very same surface in place,
    // not an equal copy.
    const raster::Surface* before = form->Image->picture().bitmap();
    for (const auto& c : cases) {
        // Cleared so that a message left from the previous case cannot pass for this one.
        errorText.clear();
        chooseFileExpectingError(c.file);
        form->mEpastefrom->action()->trigger();
        EXPECT_EQ(errorText, c.message) << c.file.toStdString();
        EXPECT_EQ(form->Image->picture().bitmap(), before) << c.file.toStdString();
    }
    EXPECT_EQ(pixel(5, 5), 0u);
}

TEST_F(PictureCommandsTest, CopyToAnUnwritableNameShowsItsMessage) {
    drawDot();
    // The parent folders are never created, so the file cannot be opened for writing. The message
    // quotes the full path as typed.
    const QString target = path("missing/folder/out.bmp");
    chooseFileExpectingError(target);
    form->mEcopyto->action()->trigger();
    EXPECT_EQ(errorText, "Cannot create file " + target);
}

// The file holds the white bitmap a first stroke would have made, at the
// canvas's size when saved; the canvas itself stays empty.
TEST_F(PictureCommandsTest, CopyToOfAnEmptyPictureWritesAWhiteBitmapOfTheCanvasSize) {
    // Enabled by hand, since the press that normally does it would also give the picture a bitmap.
    form->mEcopyto->setEnabled(true);
    // Moves the canvas away from its starting size, so a file written at that earlier size would
    // fail the check below.
    form->resize(form->width() - 100, form->height() - 50);
    const QSize canvas = form->Image->size();
    chooseFile("empty.bmp");
    form->mEcopyto->action()->trigger();
    auto written = pictures::loadPicture(path("empty.bmp").toStdString());
    ASSERT_TRUE(written.ok()) << written.error();
    const raster::Surface* bitmap = written.value().bitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(QSize(bitmap->width(), bitmap->height()), canvas);
    for (const raster::Point p : {raster::Point{0, 0}, raster::Point{canvas.width() - 1, canvas.height() - 1}})
        EXPECT_EQ(bitmap->pixel(p), 0xFFFFFFu);
    QFile file(path("empty.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(quint8(file.read(30).at(28)), 24) << "not a 24-bit BMP";
    EXPECT_TRUE(form->Image->picture().isEmpty());
}

TEST_F(PictureCommandsTest, IconLoadedThenDrawingFailsWithTheCanvasMessage) {
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(HUABU_TEST_DATA "/pictures/ico/icotool_24bpp_32x32.ico"),
                            path("picture.ico")));
    chooseFile("picture.ico");
    form->mEpastefrom->action()->trigger();
    ASSERT_EQ(form->Image->picture().kind(), pictures::Picture::Kind::Icon);

    // Armed before the press because the error box opens while the press is being handled, and
    // mousePress returns only after it is closed.
    whenModalAppears([&](QWidget* box) {
        errorText = static_cast<QMessageBox*>(box)->text();
        static_cast<QMessageBox*>(box)->accept();
    });
    press(Qt::LeftButton, {3, 3});
    release(Qt::LeftButton, {3, 3});
    EXPECT_EQ(errorText, "Can only modify an image if it contains a bitmap");
}

TEST_F(PictureCommandsTest, PrintSetupIsModalAndPrintDoesNothing) {
    bool modal = false;
    QString name;
    // Capturing the locals by reference is sound here: the answer runs within the trigger() call
    // below, while both are still in scope.
    whenModalAppears([&](QWidget* dialog) {
        modal = dialog->isModal();
        name = dialog->objectName();
        static_cast<QDialog*>(dialog)->reject();
    });
    form->mFprintsetup->action()->trigger();
    EXPECT_TRUE(modal);
    EXPECT_EQ(name, "PSDialog");

    // No answer is armed for this command, so a modal dialog opened here would block the test.
    form->mFprint->action()->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(form->Image->picture().isEmpty());
}

}  // namespace
