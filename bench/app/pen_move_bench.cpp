// SPDX-License-Identifier: GPL-3.0-or-later
// A pointer move with the pen, as the main window handles it: the pointer
// routing, the canvas handler drawing a short segment and the repaint of what
// it changed. The figure on a 16384 x 16384 picture, in the window at a
// screen's size, is compared with the same move on the picture the program
// makes at start-up size (683 x 456), so the ratio shows whether any step
// grows with the picture.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>

#include "app/unit1.h"
#include "forms/application.h"
#include "ratio_reporter.h"
#include "screen_window.h"
#include "ui/tform1.h"

namespace {

// Adds up the pixels the picture control paints.
class PaintMeter : public QObject {
public:
    explicit PaintMeter(QWidget* watched) { watched->installEventFilter(this); }
    double pixels = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += static_cast<double>(r.width()) * r.height();
        return false;
    }
};

constexpr int kStartupCanvasWidth = 683;

void sendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button) {
    const QPoint global = target->mapToGlobal(local);
    QMouseEvent event(type, local, target->window()->mapFromGlobal(global), global, button, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Delivers the repaint the move asked for, now, as the event loop would.
void paintPending() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void penMoves(benchmark::State& state, bool largePicture) {
    Unit1::initialization();
    TForm1 form;
    if (largePicture) {
        bench::showWithPicture(form, bench::kLargestSide);
    } else {
        form.show();
        QCoreApplication::processEvents();
    }
    // The press lays the pen down; on the start-up picture its first drawing
    // access makes the picture at the canvas's size.
    const QPoint ends[2] = {{40, 40}, {49, 44}};
    sendMouse(form.Image, QEvent::MouseButtonPress, ends[0], Qt::LeftButton);
    QCoreApplication::processEvents();
    const raster::Surface* bitmap = form.Image->picture().bitmap();
    const int expected = largePicture ? bench::kLargestSide : kStartupCanvasWidth;
    if (bitmap == nullptr || bitmap->width() != expected) {
        state.SkipWithError("the press made no picture of the expected size");
        return;
    }

    PaintMeter meter(form.Image);
    int i = 0;
    for (auto _ : state) {
        i ^= 1;
        sendMouse(form.Image, QEvent::MouseMove, ends[i], Qt::NoButton);
        paintPending();
    }
    state.counters["paintedPixels"] = benchmark::Counter(meter.pixels / static_cast<double>(state.iterations()));
    state.counters["pictureWidth"] = form.Image->picture().bitmap()->width();
    sendMouse(form.Image, QEvent::MouseButtonRelease, ends[i], Qt::LeftButton);
}

void Ours_PenMove(benchmark::State& state) { penMoves(state, true); }
void StartupPicture_PenMove(benchmark::State& state) { penMoves(state, false); }

}  // namespace

int main(int argc, char** argv) {
    // The real main window, without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::Application application;
    benchmark::RegisterBenchmark("Ours/PenMove", Ours_PenMove)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("StartupPicture/PenMove", StartupPicture_PenMove)->Unit(benchmark::kMicrosecond);
    return bench::runWithRatios(argc, argv);
}
