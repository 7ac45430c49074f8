// SPDX-License-Identifier: GPL-3.0-or-later
// A reproducible random walk through the real main window: presses, drags
// and double clicks with any set of buttons held over every kind of control,
// tool changes in the middle of drags, every command of the menus, the
// dialogs they open answered at random (files opened and saved in a folder
// of its own, bitmaps, icons and metafiles among them), and resizes. It ends
// through 結束 and must leave with exit code 0; a crash, a sanitizer report
// or a stall (the watchdog) ends it otherwise.
//
//   monkey [--seed N] [--events N] [--stall-seconds N]
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "forms/application.h"
#include "forms/picture_control.h"
#include "ui/tform1.h"
#include "ui/tform2.h"

namespace {

struct Options {
    unsigned seed = 1;
    long events = 20000;
    int stallSeconds = 60;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const long value = std::strtol(argv[i + 1], nullptr, 10);
        if (flag == "--seed") o.seed = static_cast<unsigned>(value);
        else if (flag == "--events") o.events = value;
        else if (flag == "--stall-seconds") o.stallSeconds = static_cast<int>(value);
        else {
            std::fprintf(stderr, "monkey: unknown option %s\n", argv[i]);
            std::exit(2);
        }
    }
    return o;
}

// Counts steps; a second thread ends the process when it stops moving, so a
// handler that never returns fails the walk instead of hanging the run.
std::atomic<long> ticks{0};
std::atomic<bool> finished{false};

void watch(int stallSeconds) {
    long seen = -1;
    auto since = std::chrono::steady_clock::now();
    while (!finished) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long now = ticks.load();
        if (now != seen) {
            seen = now;
            since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(stallSeconds)) {
            std::fprintf(stderr, "monkey: no progress for %d s after tick %ld: the program stopped answering\n",
                         stallSeconds, now);
            std::_Exit(3);
        }
    }
}

class Walk {
public:
    Walk(TForm1& form, const Options& options, const QString& folder)
        : form_(form), options_(options), random_(options.seed), folder_(folder) {}

    // One tick of the walk. The next tick is queued first, so that it also
    // runs inside a modal window opened by this one, and answers it.
    void step() {
        ++ticks;
        QTimer::singleShot(0, [this] { step(); });
        if (answerModal()) return;
        // Qt's test input processes events itself, so a tick may arrive in
        // the middle of another; and a modal loop that has just been
        // answered is still unwinding. Either way, only the outer tick acts.
        if (busy_ || QThread::currentThread()->loopLevel() > 1) return;
        busy_ = true;
        if (walked_ >= options_.events) {
            finish();
        } else {
            ++walked_;
            act();
        }
        busy_ = false;
    }

private:
    int pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(int percent) { return pick(100) < percent; }

    QWindow* window() { return form_.windowHandle(); }

    // A point on a control, sometimes just outside it, in window coordinates
    // and inside the window (a control may reach past a small window's edge).
    QPoint pointOn(QWidget* w) {
        const int margin = chance(10) ? 12 : 0;
        const QPoint local(pick(w->width() + 2 * margin) - margin, pick(w->height() + 2 * margin) - margin);
        const QPoint p = w->mapTo(&form_, local);
        // Below the menu bar: its menus would reach 結束 and the modal commands.
        const int top = form_.menuBar()->height();
        return {std::clamp(p.x(), 0, form_.width() - 1), std::clamp(p.y(), top, form_.height() - 1)};
    }

    QWidget* target() {
        std::vector<QWidget*> controls = {form_.Image, form_.Image, form_.Image, form_.Image, form_.VImage,
                                          form_.Button2, form_.PenWidth, form_.leftShape, form_.rightShape,
                                          form_.ColorBox, form_.SBar, form_.ToolBox};
        QWidget* tools[] = {form_.penBut,   form_.lineBut,     form_.rectangleBut, form_.roundrectBut,
                            form_.ellispeBut, form_.polygonBut, form_.chcolor,   form_.curveBut,
                            form_.eraserBut, form_.SpeedButton9, form_.SpeedButton1, form_.SpeedButton3};
        QWidget* swatches[] = {form_.Shape1, form_.Shape7, form_.Shape14, form_.Shape15, form_.Shape17,
                               form_.Shape21, form_.Shape28};
        if (chance(15)) return tools[pick(std::size(tools))];
        if (chance(10)) return swatches[pick(std::size(swatches))];
        return controls[static_cast<std::size_t>(pick(static_cast<int>(controls.size())))];
    }

    Qt::MouseButton button() {
        static const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        return buttons[pick(4)];
    }

    void act() {
        switch (pick(12)) {
        case 0: case 1: case 2: drag(); break;
        case 3: press(); break;
        case 4: release(); break;
        case 5: QTest::mouseMove(window(), pointOn(target())); break;
        case 6: QTest::mouseDClick(window(), button(), {}, pointOn(target())); break;
        case 7: clickControl(); break;
        case 8: command(); break;
        case 9: if (chance(20)) resize(); break;
        case 10: key(); break;
        default: dragWithToolChange(); break;
        }
    }

    void press() {
        const Qt::MouseButton b = button();
        if (held_ & b) return;
        held_ |= b;
        QTest::mousePress(window(), b, {}, pointOn(target()));
    }

    void release() {
        if (!held_) return;
        const Qt::MouseButton b = (held_ & Qt::LeftButton) ? Qt::LeftButton
                                  : (held_ & Qt::RightButton) ? Qt::RightButton
                                                              : Qt::MiddleButton;
        held_ &= ~b;
        QTest::mouseRelease(window(), b, {}, pointOn(target()));
    }

    void drag() {
        press();
        const int moves = 1 + pick(8);
        QWidget* over = chance(80) ? form_.Image : target();
        for (int i = 0; i < moves; ++i)
            QTest::mouseMove(window(), pointOn(over));
        if (chance(30)) press();  // a second button joins
        release();
        if (chance(50)) release();
    }

    void dragWithToolChange() {
        press();
        QTest::mouseMove(window(), pointOn(form_.Image));
        clickControl();
        QTest::mouseMove(window(), pointOn(form_.Image));
        release();
    }

    void clickControl() {
        QWidget* w = target();
        QTest::mouseClick(window(), button(), {}, pointOn(w));
    }

    // Any command of the menus but 結束; those that open a modal window
    // less often, as they cost more.
    void command() {
        forms::MenuItem* plain[] = {form_.mVtool, form_.mVcolor, form_.mVstatus, form_.mVword, form_.mIclean,
                                    form_.mFprint, form_.mEcut, form_.mvZnormal};
        forms::MenuItem* modal[] = {form_.mFnew,    form_.mFopen,     form_.mFsave,        form_.mFsaveas,
                                    form_.mEcopyto, form_.mEpastefrom, form_.mCedit,       form_.mFprintsetup,
                                    form_.mHabout};
        forms::MenuItem* item = chance(30) ? modal[pick(std::size(modal))] : plain[pick(std::size(plain))];
        if (item->enabled()) item->action()->trigger();
    }

    // A name in the walk's folder: pictures put there at the start, what the
    // walk saved, a name that is not there, or a folder that is not there.
    // Bitmaps come up most: only they can be drawn on.
    QString fileName() {
        static const char* names[] = {"picture.bmp", "picture.bmp", "saved.bmp",  "saved.bmp",  "icon.ico",
                                      "shapes.emf",  "shapes.wmf",  "saved.ico",  "saved.emf",  "saved.WMF",
                                      "absent.bmp",  "no-folder/x.bmp"};
        return QDir(folder_).filePath(QString::fromLatin1(names[pick(std::size(names))]));
    }

    void key() {
        static const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
                                       Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        form_.PenWidth->setFocus();
        QTest::keyClick(window(), keys[pick(8)]);
    }

    void resize() {
        form_.resize(200 + pick(900), 150 + pick(700));
    }

    // An error box or a question may open inside a handler: answer it with
    // one of its buttons (No when the walk is ending, so that it can end).
    bool answerModal() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return false;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ++seen_[box->text().startsWith(QStringLiteral("Cannot")) ? box->text() : box->text().left(40)];
            const auto buttons = box->buttons();
            QAbstractButton* choice = buttons.value(pick(std::max<int>(1, buttons.size())));
            if (ending_)
                if (QAbstractButton* no = box->button(QMessageBox::No)) choice = no;
            if (choice) choice->click();
            else box->reject();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal); files && chance(70)) {
            ++seen_[QStringLiteral("(file dialog confirmed)")];
            // Typed as a user does; an open dialog answers a missing file with a box of its own.
            if (auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(fileName());
            else files->selectFile(fileName());
            static_cast<QDialog*>(files)->accept();
        } else if (auto* colours = qobject_cast<QColorDialog*>(modal); colours && chance(70)) {
            colours->setCurrentColor(QColor::fromRgb(static_cast<QRgb>(random_())));
            colours->accept();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            if (chance(50)) dialog->accept();
            else dialog->reject();
        } else {
            modal->close();
        }
        return true;
    }

    // Ends through 結束; while the window stays open (a refused close), the
    // next tick tries again.
    void finish() {
        if (!ending_) {
            ending_ = true;
            while (held_) release();
            std::fprintf(stderr, "monkey: seed %u, %ld events walked\n", options_.seed, walked_);
            for (const auto& [what, count] : seen_) std::fprintf(stderr, "  %5d  %s\n", count, qPrintable(what));
        }
        form_.mFend->action()->trigger();
    }

    TForm1& form_;
    Options options_;
    std::mt19937 random_;
    QString folder_;
    std::map<QString, int> seen_;  // boxes by text, and confirmed file dialogs
    Qt::MouseButtons held_;
    long walked_ = 0;
    bool busy_ = false;
    bool ending_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::thread watchdog(watch, options.stallSeconds);
    QTemporaryDir folder;
    const QString shared = QStringLiteral(HUABU_TEST_DATA "/pictures/");
    const std::pair<const char*, const char*> pictures[] = {{"bmpsuite/g/pal8.bmp", "picture.bmp"},
                                                            {"ico/icotool_24bpp_32x32.ico", "icon.ico"},
                                                            {"metafiles-recorded/scene-shapes-then-fill.emf", "shapes.emf"},
                                                            {"metafiles-recorded/scene-shapes-then-fill.wmf", "shapes.wmf"}};
    for (const auto& [from, to] : pictures) {
        if (!QFile::copy(shared + QLatin1String(from), QDir(folder.path()).filePath(QLatin1String(to)))) {
            std::fprintf(stderr, "monkey: cannot copy %s into %s\n", from, qPrintable(folder.path()));
            return 2;
        }
    }
    int code;
    {
        forms::Application application;
        Walk* walk = nullptr;
        code = application.run([&] {
            Form1 = application.createForm<TForm1>();
            Form2 = application.createForm<TForm2>();
            walk = new Walk(*Form1, options, folder.path());
            QTimer::singleShot(0, [walk] { walk->step(); });
        });
        delete walk;
    }
    finished = true;
    watchdog.join();
    return code;
}
