// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing tools through the main window, as a user drives them:
//  - one curve move (erase and preview) and one rectangle (press, release
//    and repaint) on a 16384 x 16384 picture, in the window at a screen's
//    size, against the same on the start-up picture (683 x 456): the ratio
//    shows whether anything but the figure's own pixels costs;
//  - a polygon click with 10,000, 100,000 and 1,000,000 points in the list:
//    the time per point should stay flat, and the list's memory should be the
//    points alone;
//  - rectangle, rounded rectangle and ellipse from press to repaint against
//    the bare drawing-surface call: the ratio is what the tool path adds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <memory>
#include <string>
#include <utility>

#include "app/unit1.h"
#include "forms/application.h"
#include "forms/canvas.h"
#include "ratio_reporter.h"
#include "screen_window.h"
#include "ui/tform1.h"

namespace {

void sendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons held,
               Qt::MouseButton button = Qt::NoButton) {
    const QPoint global = target->mapToGlobal(local);
    QMouseEvent event(type, local, target->window()->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void press(QWidget* w, QPoint p) { sendMouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
void moveTo(QWidget* w, QPoint p) { sendMouse(w, QEvent::MouseMove, p, Qt::LeftButton); }
void release(QWidget* w, QPoint p) { sendMouse(w, QEvent::MouseButtonRelease, p, Qt::NoButton, Qt::LeftButton); }

// Delivers the repaint the event asked for, now, as the event loop would.
void paintPending() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

// The main window shown with the picture made at the canvas's size, or at a
// screen's size holding the largest picture when asked.
std::unique_ptr<TForm1> shownForm(bool largePicture) {
    Unit1::initialization();
    auto form = std::make_unique<TForm1>();
    if (largePicture) {
        bench::showWithPicture(*form, bench::kLargestSide);
        return form;
    }
    form->show();
    QCoreApplication::processEvents();
    form->Image->canvas().penColour();
    return form;
}

// Third drag of a curve: every move erases the last preview and draws the
// next, with the control point at the start swinging between two places.
void curveMoves(benchmark::State& state, bool largePicture) {
    auto form = shownForm(largePicture);
    QWidget* canvas = form->Image;
    form->curveBut->click();
    press(canvas, {60, 300});
    moveTo(canvas, {400, 300});
    release(canvas, {400, 300});
    press(canvas, {300, 60});
    moveTo(canvas, {350, 80});
    release(canvas, {350, 80});
    press(canvas, {100, 100});
    moveTo(canvas, {120, 60});
    paintPending();
    const QPoint swing[2] = {{120, 60}, {140, 420}};
    int i = 0;
    for (auto _ : state) {
        i ^= 1;
        moveTo(canvas, swing[i]);
        paintPending();
    }
    release(canvas, swing[i]);
    state.counters["pictureWidth"] = form->Image->picture().bitmap()->width();
}

void Ours_CurveMove(benchmark::State& state) { curveMoves(state, true); }
void StartupPicture_CurveMove(benchmark::State& state) { curveMoves(state, false); }

// A click with the polygon tool with state.range(0) points already listed,
// which the click draws through again. The points walk in short steps over
// the picture, so that each segment costs about the same.
void PolygonClick(benchmark::State& state) {
    auto form = shownForm(false);
    QWidget* canvas = form->Image;
    form->polygonBut->click();
    const auto count = static_cast<std::size_t>(state.range(0));
    Unit1::polyPoints.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const int step = static_cast<int>(i % 400);
        const int row = static_cast<int>(i / 400 % 100);
        Unit1::polyPoints.push_back({300 + step, 20 + 4 * row + static_cast<int>(i % 2) * 3});
    }
    for (auto _ : state) {
        press(canvas, {500, 440});
        release(canvas, {500, 440});
        paintPending();
        state.PauseTiming();
        Unit1::polyPoints.pop_back();
        state.ResumeTiming();
    }
    // Seconds a listed point costs a click.
    state.counters["perPoint"] = benchmark::Counter(
        static_cast<double>(count) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytesPerPoint"] =
        static_cast<double>(Unit1::polyPoints.capacity() * sizeof(raster::Point)) / static_cast<double>(count);
}

enum class Box { Rectangle, RoundRect, Ellipse };

const QPoint kBoxFrom{150, 100};
const QPoint kBoxTo{450, 350};

// Press and release with a box tool, and the repaint of what it drew.
void toolBox(benchmark::State& state, Box box, bool largePicture = false) {
    auto form = shownForm(largePicture);
    QWidget* canvas = form->Image;
    forms::SpeedButton* buttons[] = {form->rectangleBut, form->roundrectBut, form->ellispeBut};
    buttons[static_cast<int>(box)]->click();
    for (auto _ : state) {
        press(canvas, kBoxFrom);
        release(canvas, kBoxTo);
        paintPending();
    }
}

// The same figure straight on a drawing surface of the picture's size.
void surfaceBox(benchmark::State& state, Box box) {
    raster::Surface surface(683, 456);
    for (auto _ : state) {
        switch (box) {
        case Box::Rectangle: surface.rectangle(kBoxFrom.x(), kBoxFrom.y(), kBoxTo.x(), kBoxTo.y()); break;
        case Box::RoundRect: surface.roundRect(kBoxFrom.x(), kBoxFrom.y(), kBoxTo.x(), kBoxTo.y(), 30, 30); break;
        case Box::Ellipse: surface.ellipse(kBoxFrom.x(), kBoxFrom.y(), kBoxTo.x(), kBoxTo.y()); break;
        }
        benchmark::DoNotOptimize(surface.bits());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The real main window, without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::Application application;
    const auto us = benchmark::kMicrosecond;
    benchmark::RegisterBenchmark("Ours/CurveMove", Ours_CurveMove)->Unit(us);
    benchmark::RegisterBenchmark("StartupPicture/CurveMove", StartupPicture_CurveMove)->Unit(us);
    benchmark::RegisterBenchmark("PolygonClick", PolygonClick)
        ->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
    const std::pair<const char*, Box> boxes[] = {
        {"Rectangle", Box::Rectangle}, {"RoundRect", Box::RoundRect}, {"Ellipse", Box::Ellipse}};
    benchmark::RegisterBenchmark("Ours/RectangleOnLargest",
                                 [](benchmark::State& s) { toolBox(s, Box::Rectangle, true); })->Unit(us);
    benchmark::RegisterBenchmark("StartupPicture/RectangleOnLargest",
                                 [](benchmark::State& s) { toolBox(s, Box::Rectangle); })->Unit(us);
    for (const auto& [name, box] : boxes) {
        benchmark::RegisterBenchmark((std::string("Ours/") + name + "Release").c_str(),
                                     [box = box](benchmark::State& s) { toolBox(s, box); })->Unit(us);
        benchmark::RegisterBenchmark((std::string("Surface/") + name + "Release").c_str(),
                                     [box = box](benchmark::State& s) { surfaceBox(s, box); })->Unit(us);
    }
    return bench::runWithRatios(argc, argv);
}
