// SPDX-License-Identifier: GPL-3.0-or-later
// New, Open, Save, Save As and the close check through the real menus, with
// the dialogs and the save-changes question answered as a user would.
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <deque>

#include "forms/application.h"
#include "main_window_fixture.h"
#include "modal.h"
#include "pictures/picture_file.h"

namespace {

// What the user does with the next window that blocks the program.
struct Answer {
    enum Kind { Yes, No, Cancel, Confirm, Dismiss } kind;
    QString file;  // the name typed into a confirmed file dialog
};
const Answer kYes{Answer::Yes, {}}, kNo{Answer::No, {}}, kCancel{Answer::Cancel, {}};
const Answer kDismiss{Answer::Dismiss, {}};
Answer confirm(const QString& file) { return {Answer::Confirm, file}; }

// Answers every modal window in turn from a list, and notes what each was:
// "question" for the save-changes question as it must look, the dialog's
// name for a file dialog, "error: message" for an error box. A window for
// which no answer is left is noted and closed, so a test never hangs.
class Answers {
public:
    Answers(QString folder, std::deque<Answer> answers) : folder_(std::move(folder)), answers_(std::move(answers)) {}
    QStringList shown;
    bool allUsed() const { return answers_.empty(); }

private:
    bool answerShown(QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown << describe(box);
            if (box->icon() == QMessageBox::Critical) {
                box->accept();
                return true;
            }
        } else {
            shown << modal->objectName();
        }
        if (answers_.empty()) {
            shown << "(unexpected)";
            static_cast<QDialog*>(modal)->reject();
            return true;
        }
        const Answer a = answers_.front();
        answers_.pop_front();
        act(modal, a);
        return true;
    }
    void act(QWidget* modal, const Answer& a) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        auto* files = qobject_cast<QFileDialog*>(modal);
        if ((a.kind == Answer::Confirm && !files) || (a.kind <= Answer::Cancel && !box)) {
            shown << "(not the window the answer was for)";
            static_cast<QDialog*>(modal)->reject();
            return;
        }
        switch (a.kind) {
        case Answer::Yes: box->button(QMessageBox::Yes)->click(); break;
        case Answer::No: box->button(QMessageBox::No)->click(); break;
        case Answer::Cancel: box->button(QMessageBox::Cancel)->click(); break;
        case Answer::Confirm:
            files->setDirectory(folder_);
            typeName(files, a.file);
            static_cast<QDialog*>(files)->accept();
            break;
        case Answer::Dismiss: static_cast<QDialog*>(modal)->reject(); break;
        }
    }
    static QString describe(QMessageBox* box) {
        if (box->icon() == QMessageBox::Critical)
            return "error: " + box->text();
        const bool asIssued = box->text() == "檔案已變更，是否儲存變更？" && box->windowTitle() == "記事本" &&
                              box->icon() == QMessageBox::Warning &&
                              box->standardButtons() == (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) &&
                              box->defaultButton() == box->button(QMessageBox::Yes);
        return asIssued ? QStringLiteral("question") : "message box: " + box->text();
    }

    QString folder_;
    std::deque<Answer> answers_;
    const modal::Answerer answerer_{[this](QWidget* modal) { return answerShown(modal); }};
};

// The document states: their flags, and how a window is brought there.
enum class State {
    StartUp,          // nothing drawn, untitled
    Opened,           // doc.bmp just opened: Save asks for a name
    Clean,            // doc.bmp opened, drawn on, saved back
    Changed,          // doc.bmp opened and drawn on
    UntitledChanged,  // drawn on at start-up
    UntitledClean,    // drawn on at start-up, then New answered No
};
struct Flags {
    bool saved, askFileName;
    bool operator==(const Flags& o) const { return saved == o.saved && askFileName == o.askFileName; }
};
constexpr Flags kAsking{true, true}, kClean{true, false}, kChanged{false, false};

enum class Command { Save, SaveAs, New, Open, Close };
// What the caption is afterwards: as before, untitled, or a file's full name.
enum class Caption { Same, Untitled, Chosen, Other, Document };

class DocumentTest : public MainWindowTest {
protected:
    DocumentTest() {
        QDir::setCurrent(folder.path());  // where a save to the bare caption would land
        writeBitmap("doc.bmp", 0x0000FF);
        writeBitmap("other.bmp", 0xFF0000);
    }
    ~DocumentTest() override { QDir::setCurrent(QDir::tempPath()); }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    void writeBitmap(const QString& name, raster::Colour corner) {
        auto surface = std::make_unique<raster::Surface>(60, 40);
        surface->setPixel({0, 0}, corner);
        ASSERT_EQ(pictures::savePicture(pictures::Picture::fromBitmap(std::move(surface)), path(name).toStdString())
                      .error(),
                  "");
    }
    // Every file of the folder with its bytes.
    QMap<QString, QByteArray> files() const {
        QMap<QString, QByteArray> all;
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile f(path(name));
            f.open(QIODevice::ReadOnly);
            all[name] = f.readAll();
        }
        return all;
    }
    // Runs a command with the given answers; returns what was shown.
    QStringList run(Command command, std::deque<Answer> answers) {
        Answers script(folder.path(), std::move(answers));
        switch (command) {
        case Command::Save: form->mFsave->action()->trigger(); break;
        case Command::SaveAs: form->mFsaveas->action()->trigger(); break;
        case Command::New: form->mFnew->action()->trigger(); break;
        case Command::Open: form->mFopen->action()->trigger(); break;
        case Command::Close: closed = form->close(); break;
        }
        EXPECT_TRUE(script.allUsed()) << script.shown.join(", ").toStdString();
        return script.shown;
    }
    void drawDot() { drag(Qt::LeftButton, {{5, 5}, {6, 5}}); }
    void enter(State state) {
        switch (state) {
        case State::StartUp: break;
        case State::Opened: run(Command::Open, {confirm("doc.bmp")}); break;
        case State::Clean:
            enter(State::Changed);
            run(Command::Save, {});
            break;
        case State::Changed:
            enter(State::Opened);
            drawDot();
            break;
        case State::UntitledChanged: drawDot(); break;
        case State::UntitledClean:
            drawDot();
            run(Command::New, {kNo});
            break;
        }
    }
    Flags flags() const { return {Unit1::saved, Unit1::askFileName}; }
    // The canvas's picture as its size and pixels; empty when there is no bitmap.
    std::vector<raster::Colour> snapshot() const {
        std::vector<raster::Colour> pixels;
        if (const raster::Surface* shown = form->Image->picture().bitmap()) {
            pixels = {raster::Colour(shown->width()), raster::Colour(shown->height())};
            for (int y = 0; y < shown->height(); ++y)
                for (int x = 0; x < shown->width(); ++x)
                    pixels.push_back(shown->pixel({x, y}));
        }
        return pixels;
    }
    // What saving an empty picture writes, as snapshot() gives it.
    std::vector<raster::Colour> blankCanvas() const {
        const QSize size = form->Image->size();
        std::vector<raster::Colour> pixels = {raster::Colour(size.width()), raster::Colour(size.height())};
        pixels.resize(pixels.size() + std::size_t(size.width()) * size.height(), 0xFFFFFF);
        return pixels;
    }
    // The picture in the file `name`, as snapshot() gives it.
    std::vector<raster::Colour> pictureIn(const QString& name) const {
        auto file = pictures::loadPicture(path(name).toStdString());
        std::vector<raster::Colour> pixels;
        if (file.ok() && file.value().bitmap()) {
            const raster::Surface& s = *file.value().bitmap();
            pixels = {raster::Colour(s.width()), raster::Colour(s.height())};
            for (int y = 0; y < s.height(); ++y)
                for (int x = 0; x < s.width(); ++x)
                    pixels.push_back(s.pixel({x, y}));
        }
        return pixels;
    }

    QTemporaryDir folder;
    bool closed = false;
};

struct Row {
    State from;
    Command command;
    std::deque<Answer> answers;
    QStringList shown;
    Flags to;
    Caption caption;
    QString written;     // the one file written, "" for none
    bool closes = false;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "from state " << int(row.from) << ", command " << int(row.command) << ", "
               << row.answers.size() << " answers";
}

TEST_F(DocumentTest, EveryStateEveryCommandEveryAnswer) {
    const QString chosen = "chosen.bmp", other = "other.bmp";
    using S = State;
    using C = Command;
    const QStringList none, question{"question"}, save{"SPDialog"}, open{"OPDialog"},
        questionSave{"question", "SPDialog"}, questionOpen{"question", "OPDialog"};
    const std::vector<Row> rows = {
        // Right after start-up the picture is empty: Save asks and writes a white bitmap of the canvas's size.
        {S::StartUp, C::Save, {confirm(chosen)}, save, kClean, Caption::Chosen, chosen},
        {S::StartUp, C::SaveAs, {confirm(chosen)}, save, kClean, Caption::Chosen, chosen},
        {S::StartUp, C::Close, {}, none, kAsking, Caption::Same, "", true},

        {S::Opened, C::Save, {confirm(chosen)}, save, kClean, Caption::Chosen, chosen},
        {S::Opened, C::Save, {kDismiss}, save, kAsking, Caption::Same, ""},
        {S::Opened, C::SaveAs, {confirm(chosen)}, save, kClean, Caption::Chosen, chosen},
        {S::Opened, C::SaveAs, {kDismiss}, save, kAsking, Caption::Same, ""},
        {S::Opened, C::New, {}, none, kClean, Caption::Untitled, ""},
        {S::Opened, C::Open, {confirm(other)}, open, kAsking, Caption::Other, ""},
        {S::Opened, C::Open, {kDismiss}, open, kAsking, Caption::Same, ""},
        {S::Opened, C::Close, {}, none, kAsking, Caption::Same, "", true},

        {S::Clean, C::Save, {}, none, kClean, Caption::Same, "doc.bmp"},
        {S::Clean, C::SaveAs, {confirm(chosen)}, save, kClean, Caption::Chosen, chosen},
        {S::Clean, C::New, {}, none, kClean, Caption::Untitled, ""},
        {S::Clean, C::Open, {confirm(other)}, open, kAsking, Caption::Other, ""},
        {S::Clean, C::Open, {kDismiss}, open, kClean, Caption::Same, ""},
        {S::Clean, C::Close, {}, none, kClean, Caption::Same, "", true},

        {S::Changed, C::Save, {}, none, kClean, Caption::Same, "doc.bmp"},
        {S::Changed, C::SaveAs, {confirm(chosen)}, save, kChanged, Caption::Chosen, chosen},
        {S::Changed, C::SaveAs, {kDismiss}, save, kChanged, Caption::Same, ""},
        {S::Changed, C::New, {kYes}, question, kClean, Caption::Untitled, "doc.bmp"},
        {S::Changed, C::New, {kNo}, question, kClean, Caption::Untitled, ""},
        {S::Changed, C::New, {kCancel}, question, kChanged, Caption::Same, ""},
        {S::Changed, C::New, {kDismiss}, question, kChanged, Caption::Same, ""},  // closed without a button
        {S::Changed, C::Open, {kYes, confirm(other)}, questionOpen, kAsking, Caption::Other, "doc.bmp"},
        {S::Changed, C::Open, {kYes, kDismiss}, questionOpen, kClean, Caption::Same, "doc.bmp"},
        {S::Changed, C::Open, {kNo, confirm(other)}, questionOpen, kAsking, Caption::Other, ""},
        {S::Changed, C::Open, {kNo, kDismiss}, questionOpen, kChanged, Caption::Same, ""},
        {S::Changed, C::Open, {kCancel}, question, kChanged, Caption::Same, ""},
        {S::Changed, C::Close, {kYes}, question, kClean, Caption::Same, "doc.bmp", true},
        {S::Changed, C::Close, {kNo}, question, kChanged, Caption::Same, "", true},
        {S::Changed, C::Close, {kCancel}, question, kChanged, Caption::Same, ""},

        // Untitled: a save without a dialog would have no file to write, so it asks.
        {S::UntitledChanged, C::Save, {confirm(chosen)}, save, kClean, Caption::Chosen, chosen},
        {S::UntitledChanged, C::Save, {kDismiss}, save, kChanged, Caption::Same, ""},
        {S::UntitledChanged, C::New, {kYes, confirm(chosen)}, questionSave, kClean, Caption::Untitled, chosen},
        {S::UntitledChanged, C::New, {kYes, kDismiss}, questionSave, kChanged, Caption::Same, ""},
        {S::UntitledChanged, C::Open, {kYes, confirm(chosen), confirm(other)}, {"question", "SPDialog", "OPDialog"},
         kAsking, Caption::Other, chosen},
        {S::UntitledChanged, C::Open, {kYes, kDismiss}, questionSave, kChanged, Caption::Same, ""},
        {S::UntitledChanged, C::Close, {kYes, confirm(chosen)}, questionSave, kClean, Caption::Chosen, chosen, true},
        {S::UntitledChanged, C::Close, {kYes, kDismiss}, questionSave, kChanged, Caption::Same, ""},
        {S::UntitledClean, C::Save, {confirm(chosen)}, save, kClean, Caption::Chosen, chosen},
        {S::UntitledClean, C::Save, {kDismiss}, save, kClean, Caption::Same, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row));
        Unit1::initialization();
        form = std::make_unique<TForm1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        writeBitmap("doc.bmp", 0x0000FF);
        QFile::remove(path(chosen));
        closed = false;

        enter(row.from);
        const QString captionBefore = form->windowTitle();
        const auto filesBefore = files();
        const auto pictureBefore = snapshot();

        EXPECT_EQ(run(row.command, row.answers), row.shown);

        EXPECT_EQ(flags(), row.to) << "saved " << Unit1::saved << ", askFileName " << Unit1::askFileName;
        const QString expectedCaption[] = {captionBefore, "未命名檔案", path(chosen), path(other), path("doc.bmp")};
        EXPECT_EQ(form->windowTitle(), expectedCaption[int(row.caption)]);
        EXPECT_EQ(closed, row.closes);
        EXPECT_EQ(form->isVisible(), !row.closes);
        auto filesAfter = files();
        if (!row.written.isEmpty()) {
            EXPECT_EQ(pictureIn(row.written), pictureBefore.empty() ? blankCanvas() : pictureBefore)
                << row.written.toStdString() << " holds another picture";
            filesAfter.remove(row.written);
        }
        auto unchanged = filesBefore;
        unchanged.remove(row.written);
        EXPECT_EQ(filesAfter.keys(), unchanged.keys()) << "files made or removed";
        EXPECT_TRUE(filesAfter == unchanged) << "a file was written that should not have been";
        if (row.caption == Caption::Other)
            EXPECT_EQ(snapshot(), pictureIn(other)) << "other.bmp not shown";
        else
            EXPECT_EQ(snapshot(), pictureBefore) << "the picture changed";
    }
}

// New keeps the picture whatever the answer; Open replaces it with the file's.
TEST_F(DocumentTest, NewKeepsThePictureOnTheCanvas) {
    enter(State::Changed);
    const raster::Surface* before = form->Image->picture().bitmap();
    for (const Answer& a : {kCancel, kNo}) {
        run(Command::New, {a});
        EXPECT_EQ(form->Image->picture().bitmap(), before);
        EXPECT_EQ(pixel(5, 5), 0u);
        EXPECT_EQ(pixel(0, 0), 0x0000FFu);
    }
    // After New, Save asks for a name rather than writing 未命名檔案 here.
    drawDot();
    EXPECT_EQ(run(Command::Save, {kDismiss}), QStringList{"SPDialog"});
    EXPECT_FALSE(QFile::exists(path("未命名檔案")));
}

// After Open, Save asks until the next press; after it, Save writes back to
// the opened file without asking.
TEST_F(DocumentTest, AfterOpenSaveAsksUntilTheNextPress) {
    enter(State::Opened);
    EXPECT_EQ(run(Command::Save, {kDismiss}), QStringList{"SPDialog"});
    drawDot();
    EXPECT_EQ(run(Command::Save, {}), QStringList{});
    EXPECT_EQ(pictureIn("doc.bmp"), snapshot());
    EXPECT_EQ(form->windowTitle(), path("doc.bmp"));
}

// A failed save changes neither caption nor flags, and a failed save for the
// answer Yes stops the command that asked: New keeps its caption, Open shows
// no dialog, the window stays open. A failed Open keeps the picture too.
TEST_F(DocumentTest, FailedSavesChangeNothingAndStopTheCommandThatAsked) {
    const QString missing = path("no/such/folder.bmp");
    struct Case {
        Command command;
        std::deque<Answer> answers;
        QStringList shown;
    };
    const QString cannot = "error: Cannot create file " + path("doc.bmp");
    const Case cases[] = {
        {Command::Save, {}, {cannot}},
        {Command::SaveAs, {confirm(missing)}, {"SPDialog", "error: Cannot create file " + missing}},
        {Command::New, {kYes}, {"question", cannot}},
        {Command::Open, {kYes}, {"question", cannot}},
        {Command::Close, {kYes}, {"question", cannot}},
        {Command::Open, {kNo, confirm("broken.bmp")}, {"question", "OPDialog", "error: Bitmap image is not valid"}},
    };
    {
        QFile broken(path("broken.bmp"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture at all, only some text");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.command));
        Unit1::initialization();
        form = std::make_unique<TForm1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        writeBitmap("doc.bmp", 0x0000FF);
        enter(State::Changed);
        // The opened file's name now names a folder: it cannot be written.
        ASSERT_TRUE(QFile::remove(path("doc.bmp")));
        ASSERT_TRUE(QDir(folder.path()).mkdir("doc.bmp"));
        closed = false;
        const auto pictureBefore = snapshot();

        EXPECT_EQ(run(c.command, c.answers), c.shown);
        EXPECT_EQ(snapshot(), pictureBefore);
        EXPECT_EQ(flags(), kChanged);
        EXPECT_EQ(form->windowTitle(), path("doc.bmp"));
        EXPECT_FALSE(closed);
        EXPECT_TRUE(form->isVisible());
        ASSERT_TRUE(QDir(folder.path()).rmdir("doc.bmp"));
    }
}

// A file size limit below the picture's size makes the save a write error
// in the error box, not the end of the program: the old file whole and
// nothing left beside it.
TEST_F(DocumentTest, ASaveOverTheFileSizeLimitIsAWriteError) {
    enter(State::Changed);
    const auto before = files();
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = static_cast<rlim_t>(before["doc.bmp"].size() / 2);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QStringList shown = run(Command::Save, {});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(shown, QStringList{"error: Cannot create file " + path("doc.bmp")});
    EXPECT_EQ(files(), before);
    EXPECT_EQ(flags(), kChanged);
}

// The desktop session's end asks the main window's close query: refused by
// Cancel, and by a save for Yes whose dialog is cancelled (the document is
// untitled); allowed by No.
TEST_F(DocumentTest, TheSessionsEndAsksBeforeChangesAreLost) {
    struct Case {
        std::deque<Answer> answers;
        QStringList shown;
        bool mayEnd;
    };
    const Case cases[] = {
        {{kCancel}, {"question"}, false},
        {{kYes, kDismiss}, {"question", "SPDialog"}, false},
        {{kNo}, {"question"}, true},
    };
    for (const Case& c : cases) {
        Unit1::initialization();
        forms::Application application;  // shares the test's Qt application
        TForm1* main = application.createForm<TForm1>();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        Unit1::saved = false;  // as after a stroke at start-up
        Unit1::askFileName = false;
        Answers script(folder.path(), c.answers);
        EXPECT_EQ(application.mayEndSession(), c.mayEnd);
        EXPECT_EQ(script.shown, c.shown);
        EXPECT_EQ(main->windowTitle(), "未命名檔案");
    }
}

// 貼上來源 and 複製到 leave the caption and both flags as they were.
TEST_F(DocumentTest, PasteFromAndCopyToLeaveTheDocumentAlone) {
    for (State state : {State::StartUp, State::Opened, State::Clean, State::Changed}) {
        SCOPED_TRACE(int(state));
        Unit1::initialization();
        form = std::make_unique<TForm1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        enter(state);
        const Flags before = flags();
        const QString caption = form->windowTitle();

        form->mEcopyto->setEnabled(true);
        {
            Answers copy(folder.path(), {confirm("copy.bmp")});
            form->mEcopyto->action()->trigger();
            EXPECT_EQ(copy.shown, QStringList{"SPDialog"});
        }
        {
            Answers paste(folder.path(), {confirm("other.bmp")});
            form->mEpastefrom->action()->trigger();
            EXPECT_EQ(paste.shown, QStringList{"OPDialog"});
        }
        EXPECT_EQ(form->Image->picture().bitmap()->pixel({0, 0}), 0xFF0000u);
        EXPECT_EQ(flags(), before);
        EXPECT_EQ(form->windowTitle(), caption);
        // Closing right after does not ask when the document was saved.
        Answers close(folder.path(), {kCancel});
        EXPECT_EQ(form->close(), before.saved);
        EXPECT_EQ(close.shown, before.saved ? QStringList{} : QStringList{"question"});
    }
}

}  // namespace
