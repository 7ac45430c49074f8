// SPDX-License-Identifier: GPL-3.0-or-later
// Allocations that fail inside a handler: under a lowered address-space limit
// a picture too big for memory, or a point list that cannot grow, ends the
// handler with "Out of memory" and leaves the picture, flags and list as
// they were. Runs in a test program of its own, so the limit touches nothing else.
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <cstdio>

#include "main_window_fixture.h"
#include "modal.h"

namespace {

// The bytes the process maps now.
rlim_t mappedBytes() {
    long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

rlimit addressSpaceLimit() {
    rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
    getrlimit(RLIMIT_AS, &limit);
    return limit;
}

// A 2-colour RLE8 bitmap that declares `side` × `side` pixels in 64 bytes:
// its data is only the end-of-picture mark.
QByteArray tinyHugeBitmap(int side) {
    QByteArray b(64, '\0');
    auto put = [&](int at, quint32 v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, 64, 4);       // file size
    put(10, 62, 4);      // bits offset
    put(14, 40, 4);      // header size
    put(18, side, 4);    // width
    put(22, side, 4);    // height
    put(26, 1, 2);       // planes
    put(28, 8, 2);       // bits per pixel
    put(30, 1, 4);       // RLE8
    put(34, 2, 4);       // bits size
    put(46, 2, 4);       // colours used
    put(54, 0xFFFFFF, 4);  // palette: black, white
    put(62, 0x0100, 2);    // end of picture
    return b;
}

// A placeable old-form metafile of `side` × `side` pixels holding no records.
QByteArray emptyHugeMetafile(int side) {
    QByteArray b;
    auto put = [&](quint32 v, int n) {
        for (int i = 0; i < n; ++i)
            b += char((v >> (8 * i)) & 0xFF);
    };
    put(0x9AC6CDD7, 4), put(0, 2);
    put(0, 2), put(0, 2), put(side, 2), put(side, 2);  // bounds
    put(96, 2), put(0, 4);                             // units an inch
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= quint16(quint8(b[2 * i]) | quint8(b[2 * i + 1]) << 8);
    put(sum, 2);
    put(1, 2), put(9, 2), put(0x300, 2), put(12, 4), put(0, 2), put(3, 4), put(0, 2);  // header
    put(3, 4), put(0, 2);                                                              // end
    return b;
}

class OutOfMemoryTest : public MainWindowTest {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
        // Every modal window is answered for as long as the test runs, so a
        // box nobody expected cannot hang it: a file dialog gets `fileName`,
        // a message box is noted and closed.
        // The file dialogs, and the thread that lists their folder, are
        // made before any limit and have listed the test's folder: the limit
        // is for the picture, and Qt's listing thread ends the process on
        // memory it cannot have (in a large working folder it asks more).
        for (forms::PictureDialog* picture : {form->OPDialog, form->SPDialog}) {
            QFileDialog* dialog = picture->dialog();
            auto* files = dialog->findChild<QFileSystemModel*>();
            ASSERT_NE(files, nullptr);
            bool listed = false;
            const QMetaObject::Connection seen = QObject::connect(
                files, &QFileSystemModel::directoryLoaded, dialog,
                [&listed, this](const QString& path) { listed |= path == folder.path(); });
            dialog->setDirectory(folder.path());
            const bool loaded = QTest::qWaitFor([&] { return listed; });
            QObject::disconnect(seen);
            ASSERT_TRUE(loaded) << "the dialog never listed the test's folder";
        }
        answerer = std::make_unique<modal::Answerer>([this](QWidget* window) {
            if (auto* box = qobject_cast<QMessageBox*>(window)) {
                messages << box->text();
                box->accept();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(window)) {
                dialog->setDirectory(folder.path());
                typeName(dialog, fileName);
                static_cast<QDialog*>(dialog)->accept();
            } else {
                return false;
            }
            return true;
        });
    }
    void TearDown() override {
        answerer.reset();
        setrlimit(RLIMIT_AS, &startLimit);
    }

    // From here on the process may map only `headroom` more bytes.
    void limitMemory(rlim_t headroom = rlim_t(128) << 20) {
        rlimit lowered = startLimit;
        lowered.rlim_cur = mappedBytes() + headroom;
        ASSERT_EQ(setrlimit(RLIMIT_AS, &lowered), 0);
    }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A stroke with the pen still draws. The pen is chosen through its
    // handler: after an error box that interrupted a press, synthetic input
    // on the offscreen platform hands the next press to the canvas that had
    // the interrupted one (real X input does not; the e2e tests click on).
    void expectPenDraws() {
        form->penButClick(form->penBut);
        drag(Qt::LeftButton, {{30, 40}, {60, 40}});
        EXPECT_EQ(pixel(45, 40), 0u);
    }

    const rlimit startLimit = addressSpaceLimit();  // restored after each step
    std::unique_ptr<modal::Answerer> answerer;
    QTemporaryDir folder;
    QString fileName;
    QStringList messages;
};

TEST_F(OutOfMemoryTest, APictureTooBigForMemoryLeavesTheDocumentAsItWas) {
    writeFile("huge.bmp", tinyHugeBitmap(16000));
    writeFile("huge.wmf", emptyHugeMetafile(16000));
    const struct {
        forms::MenuItem* command;
        QString file;
    } cases[] = {{form->mEpastefrom, "huge.bmp"}, {form->mFopen, "huge.bmp"}, {form->mEpastefrom, "huge.wmf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.command->caption() + " " + c.file).toStdString());
        fileName = c.file;
        messages.clear();
        drag(Qt::LeftButton, {{5, 5}, {6, 5}});
        Unit1::saved = true;
        Unit1::askFileName = false;
        const raster::Surface before = form->Image->picture().bitmap()->copy();

        limitMemory();
        c.command->action()->trigger();
        setrlimit(RLIMIT_AS, &startLimit);

        EXPECT_EQ(messages, QStringList{"Out of memory"});
        const raster::Surface* after = form->Image->picture().bitmap();
        ASSERT_NE(after, nullptr);
        ASSERT_EQ(after->width(), before.width());
        ASSERT_EQ(after->height(), before.height());
        EXPECT_TRUE(std::equal(after->bits(), after->bits() + std::size_t(after->width()) * after->height(),
                               before.bits()));
        EXPECT_EQ(form->windowTitle(), "未命名檔案");
        EXPECT_TRUE(Unit1::saved);
        EXPECT_FALSE(Unit1::askFileName);
        expectPenDraws();
    }
}

TEST_F(OutOfMemoryTest, APointListThatCannotGrowKeepsItsPoints) {
    click(form->polygonBut);
    press(Qt::LeftButton, {5, 5});
    release(Qt::LeftButton, {5, 5});
    // Full to its capacity: the next point needs twice the room.
    Unit1::polyPoints.resize(std::size_t(1) << 24, {7, 9});
    ASSERT_EQ(Unit1::polyPoints.capacity(), Unit1::polyPoints.size());

    limitMemory();
    press(Qt::LeftButton, {20, 20});
    release(Qt::LeftButton, {20, 20});
    setrlimit(RLIMIT_AS, &startLimit);
    EXPECT_EQ(messages, QStringList{"Out of memory"});
    EXPECT_EQ(Unit1::polyPoints.size(), std::size_t(1) << 24);
    EXPECT_EQ(Unit1::polyPoints.back(), (raster::Point{7, 9}));
    EXPECT_EQ(pixel(20, 20), 0xFFFFFFu);
    expectPenDraws();
}

}  // namespace
