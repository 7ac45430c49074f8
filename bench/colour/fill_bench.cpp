// SPDX-License-Identifier: GPL-3.0-or-later
// 清除影像 and the fill test on the largest picture, 16384 x 16384, as the
// main window at a screen's size runs them: the menu item or Button2, the
// handler, the border fill and the repaint of what is on show. Each is
// compared with the bare drawing-surface fill of a picture of the same size
// and content, so the ratio shows what the window adds to the fill.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>

#include "app/unit1.h"
#include "forms/application.h"
#include "forms/canvas.h"
#include "ratio_reporter.h"
#include "screen_window.h"
#include "ui/tform1.h"

namespace {

constexpr int kSide = bench::kLargestSide;
constexpr raster::Colour kWhite = 0xFFFFFF;
constexpr raster::Colour kBlack = 0x000000;
constexpr raster::Colour kRed = 0x0000FF;

// Delivers the repaint the command asked for, now, as the event loop would.
void paintPending() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// The main window at a screen's size holding a white picture kSide square.
class LargeWindow {
public:
    LargeWindow() {
        Unit1::initialization();
        bench::showWithPicture(form, kSide);
    }
    // False, with the benchmark marked skipped, when the picture is not kSide square.
    bool ready(benchmark::State& state) const {
        const raster::Surface* s = form.Image->picture().bitmap();
        if (s != nullptr && s->width() == kSide && s->height() == kSide)
            return true;
        state.SkipWithError("the picture is not of the size asked");
        return false;
    }
    // The whole picture `colour`, and painted, with the timer stopped; the
    // brush stays as it was.
    void paintAll(benchmark::State& state, raster::Colour colour) {
        state.PauseTiming();
        forms::Canvas& canvas = form.Image->canvas();
        const raster::Colour brush = canvas.brushColour();
        canvas.setBrushColour(colour);
        canvas.floodFillBorder(10, 0, kBlack);
        canvas.setBrushColour(brush);
        paintPending();
        state.ResumeTiming();
    }

    TForm1 form;
};

// Each run starts on a red picture; the right colour is black, which it
// lacks, so 清除影像 paints all of it with the white brush.
void Ours_CleanImage(benchmark::State& state) {
    LargeWindow w;
    if (!w.ready(state))
        return;
    w.form.rightShape->setBrushColour(kBlack);
    Unit1::rightColor = kBlack;
    for (auto _ : state) {
        w.paintAll(state, kRed);
        w.form.mIclean->action()->trigger();
        paintPending();
    }
}

void Surface_CleanImage(benchmark::State& state) {
    raster::Surface s(kSide, kSide);
    for (auto _ : state) {
        state.PauseTiming();
        s.setBrushColour(kRed);
        s.floodFillBorder({10, 0}, kBlack);
        s.setBrushColour(kWhite);
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.floodFillBorder({10, 0}, kBlack));
    }
}

// 清除影像 on a picture that is white already: the fill paints nothing new,
// and nothing needs repainting.
void Ours_CleanClearPicture(benchmark::State& state) {
    LargeWindow w;
    if (!w.ready(state))
        return;
    w.form.rightShape->setBrushColour(kBlack);
    Unit1::rightColor = kBlack;
    for (auto _ : state) {
        w.form.mIclean->action()->trigger();
        paintPending();
    }
}

void Surface_CleanClearPicture(benchmark::State& state) {
    raster::Surface s(kSide, kSide);
    for (auto _ : state) benchmark::DoNotOptimize(s.floodFillBorder({10, 0}, kBlack));
}

// Each run starts on a white picture, which the fill test turns red.
void Ours_FillTest(benchmark::State& state) {
    LargeWindow w;
    if (!w.ready(state))
        return;
    for (auto _ : state) {
        w.paintAll(state, kWhite);
        w.form.Button2->click();
        paintPending();
    }
}

void Surface_FillTest(benchmark::State& state) {
    raster::Surface s(kSide, kSide);
    for (auto _ : state) {
        state.PauseTiming();
        s.setBrushColour(kWhite);
        s.floodFillBorder({10, 0}, kBlack);
        state.ResumeTiming();
        s.setBrushColour(kRed);
        benchmark::DoNotOptimize(s.floodFillBorder({10, 0}, kRed));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The real main window, without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::Application application;
    const auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("Ours/CleanImage", Ours_CleanImage)->Unit(ms);
    benchmark::RegisterBenchmark("Surface/CleanImage", Surface_CleanImage)->Unit(ms);
    benchmark::RegisterBenchmark("Ours/CleanClearPicture", Ours_CleanClearPicture)->Unit(ms);
    benchmark::RegisterBenchmark("Surface/CleanClearPicture", Surface_CleanClearPicture)->Unit(ms);
    benchmark::RegisterBenchmark("Ours/FillTest", Ours_FillTest)->Unit(ms);
    benchmark::RegisterBenchmark("Surface/FillTest", Surface_FillTest)->Unit(ms);
    return bench::runWithRatios(argc, argv);
}
