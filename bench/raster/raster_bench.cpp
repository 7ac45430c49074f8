// SPDX-License-Identifier: GPL-3.0-or-later
// Our drawing operations against QPainter (antialiasing off) drawing the same
// figure into the same memory, and our border fill against memset.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "raster/pixel_fill.h"
#include "raster/surface.h"
#include "ratio_reporter.h"

namespace {

// Times one figure at a time drawn in two ways on the same pixels: by raster::Surface, and by a
// QPainter on a QImage laid over that surface's memory. For three of the figures a third benchmark
// only stores the figure's pixel runs, which runsOf finds on a scratch surface and storeRuns
// replays. The whole-picture fill has a larger surface of its own and memset as its peer. The two
// surfaces outlive the benchmarks, so pixels and pen width carry over from one to the next, and
// the Ours figure benchmarks set the pen width before their loop. main registers everything,
// creates both surfaces and then runs.
constexpr int kSide = 1024;
constexpr int kFillSide = 4096;

// One picture for every figure benchmark, touched once up front so that
// first-touch page faults do not land in the measurements.
raster::Surface& picture() {
    static raster::Surface s(kSide, kSide);
    return s;
}

// The image neither copies nor owns the pixels, so the surface must outlive it. Passing
// bytesPerLine makes each image row start where the surface's row does.
QImage imageOver(raster::Surface& s) {
    return QImage(reinterpret_cast<uchar*>(s.bits()), s.width(), s.height(),
                  static_cast<qsizetype>(s.bytesPerLine()), QImage::Format_RGB32);
}

// Ends of 64 spokes round a circle of radius 480 about the centre. Coordinates stay within 32 to
// 992, inside the picture: spoke 0 ends at (992, 512).
std::vector<raster::Point> starSpokes() {
    std::vector<raster::Point> ends;
    for (int i = 0; i < 64; ++i) {
        const double a = i * 2 * M_PI / 64;
        ends.push_back({int(kSide / 2 + std::cos(a) * 480), int(kSide / 2 + std::sin(a) * 480)});
    }
    return ends;
}

// Each vertex lies two elevenths of a turn after the last, so the outline goes round twice before
// it closes and crosses itself. The middle is therefore enclosed twice, and the even-odd rule
// leaves it unfilled.
std::vector<raster::Point> evenOddStar() {
    std::vector<raster::Point> pts;
    for (int i = 0; i < 11; ++i) {
        const double a = i * 4 * M_PI / 11;
        pts.push_back({int(kSide / 2 + std::cos(a) * 480), int(kSide / 2 + std::sin(a) * 480)});
    }
    return pts;
}

// Two cubic curves in seven points: a start, then two control points and an end for each. {980,
// 900} ends the first curve and starts the second.
const std::vector<raster::Point> kBezier = {{40, 900}, {200, 40}, {800, 40}, {980, 900},
                                            {1000, 980}, {500, 1000}, {60, 500}};

QPen qtPen(int width) {
    return QPen(QColor(Qt::black), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void oursLines(benchmark::State& state, int width) {
    auto& s = picture();
    const auto ends = starSpokes();
    s.setPenWidth(width);
    for (auto _ : state) {
        for (const auto& e : ends) {
            // Puts the start of every spoke back at the centre, as qtLines does by passing both
            // ends. One iteration is all 64 spokes.
            s.moveTo({kSide / 2, kSide / 2});
            benchmark::DoNotOptimize(s.lineTo(e));
        }
    }
}

void qtLines(benchmark::State& state, int width) {
    auto& s = picture();
    QImage image = imageOver(s);
    const auto ends = starSpokes();
    // Made once outside the timed loop, so its set-up is not measured. Declared after the image,
    // it is destroyed first, as Qt requires of a painter and its device.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(qtPen(width));
    for (auto _ : state) {
        for (const auto& e : ends) p.drawLine(kSide / 2, kSide / 2, e.x, e.y);
    }
}

void Ours_LineWidth1(benchmark::State& st) { oursLines(st, 1); }
void QPainter_LineWidth1(benchmark::State& st) { qtLines(st, 1); }
void Ours_LineWidth5(benchmark::State& st) { oursLines(st, 5); }
void QPainter_LineWidth5(benchmark::State& st) { qtLines(st, 5); }

void Ours_FilledEllipse(benchmark::State& state) {
    auto& s = picture();
    s.setPenWidth(1);
    for (auto _ : state) benchmark::DoNotOptimize(s.ellipse(100, 150, 900, 850));
}

void QPainter_FilledEllipse(benchmark::State& state) {
    auto& s = picture();
    QImage image = imageOver(s);
    QPainter p(&image);
    p.setPen(qtPen(1));
    p.setBrush(Qt::white);
    // QRect takes a width and height where ellipse takes the far corner: 900 - 100 = 800 and 850 -
    // 150 = 700.
    for (auto _ : state) p.drawEllipse(QRect(100, 150, 800, 700));
}

// The least a figure can cost: storing each run of its pixels once, row by
// row, with the widest stores, and nothing else. The runs are taken from the
// figure itself drawn once in black on a white picture.
struct Run {
    // Row, first column and length of one unbroken stretch of black pixels; the length is at least
    // 1.
    int y, x, count;
};

// Pen and brush are both black so that outline and interior merge into the same runs. `draw` must
// leave the colours alone, since only black pixels are collected.
std::vector<Run> runsOf(const std::function<void(raster::Surface&)>& draw) {
    raster::Surface scratch(kSide, kSide);
    scratch.setPenWidth(1);
    scratch.setBrushColour(0x00000000);
    scratch.setPenColour(0x00000000);
    draw(scratch);
    std::vector<Run> runs;
    for (int y = 0; y < kSide; ++y) {
        const std::uint32_t* row = scratch.row(y);
        // No step in the loop header, because both branches advance x. With black in columns 3 to
        // 5, x walks to 3, the inner loop stops at 6 and {y, 3, 3} is stored.
        for (int x = 0; x < kSide;) {
            // The mask leaves the top byte out of the comparison, so only the three colour bytes
            // decide.
            if ((row[x] & 0x00FFFFFF) != 0) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < kSide && (row[x] & 0x00FFFFFF) == 0) ++x;
            runs.push_back({y, from, x - from});
        }
    }
    return runs;
}

void storeRuns(benchmark::State& state, const std::vector<Run>& runs) {
    auto& s = picture();
    for (auto _ : state) {
        for (const Run& r : runs) raster::fillLongRun(s.row(r.y) + r.x, static_cast<std::size_t>(r.count), 0x00FFFFFF);
        // Makes the compiler treat the stored pixels as read, so it cannot drop the repeated
        // stores.
        benchmark::ClobberMemory();
    }
}

void RowFill_FilledEllipse(benchmark::State& state) {
    // The runs are worked out as an argument, before storeRuns starts its timed loop.
    storeRuns(state, runsOf([](raster::Surface& s) { s.ellipse(100, 150, 900, 850); }));
}

void RowFill_RoundRect(benchmark::State& state) {
    storeRuns(state, runsOf([](raster::Surface& s) { s.roundRect(100, 150, 900, 850, 30, 30); }));
}

void RowFill_EvenOddPolygon(benchmark::State& state) {
    const auto pts = evenOddStar();
    storeRuns(state, runsOf([&](raster::Surface& s) { s.polygon(pts.data(), pts.size()); }));
}

void Ours_RoundRect(benchmark::State& state) {
    auto& s = picture();
    s.setPenWidth(1);
    for (auto _ : state) benchmark::DoNotOptimize(s.roundRect(100, 150, 900, 850, 30, 30));
}

void QPainter_RoundRect(benchmark::State& state) {
    auto& s = picture();
    QImage image = imageOver(s);
    QPainter p(&image);
    p.setPen(qtPen(1));
    p.setBrush(Qt::white);
    // Qt takes corner radii, hence 15 against the 30 given to roundRect, which is the full width
    // and height of the corner ellipse.
    for (auto _ : state) p.drawRoundedRect(QRect(100, 150, 800, 700), 15, 15);
}

void Ours_EvenOddPolygon(benchmark::State& state) {
    auto& s = picture();
    s.setPenWidth(1);
    const auto pts = evenOddStar();
    for (auto _ : state) benchmark::DoNotOptimize(s.polygon(pts.data(), pts.size()));
}

void QPainter_EvenOddPolygon(benchmark::State& state) {
    auto& s = picture();
    QImage image = imageOver(s);
    QPolygon poly;
    for (const auto& pt : evenOddStar()) poly << QPoint(pt.x, pt.y);
    QPainter p(&image);
    p.setPen(qtPen(1));
    p.setBrush(Qt::white);
    for (auto _ : state) p.drawPolygon(poly, Qt::OddEvenFill);
}

void Ours_Bezier(benchmark::State& state) {
    auto& s = picture();
    s.setPenWidth(1);
    for (auto _ : state) benchmark::DoNotOptimize(s.polyBezier(kBezier.data(), kBezier.size()));
}

void QPainter_Bezier(benchmark::State& state) {
    auto& s = picture();
    QImage image = imageOver(s);
    QPainterPath path(QPointF(kBezier[0].x, kBezier[0].y));
    // Takes three points a curve: with seven points i is 1, then 4, and stops at 7.
    for (std::size_t i = 1; i + 2 < kBezier.size(); i += 3) {
        path.cubicTo(kBezier[i].x, kBezier[i].y, kBezier[i + 1].x, kBezier[i + 1].y,
                     kBezier[i + 2].x, kBezier[i + 2].y);
    }
    QPainter p(&image);
    p.setPen(qtPen(1));
    p.setBrush(Qt::NoBrush);
    for (auto _ : state) p.drawPath(path);
}

raster::Surface& fillPicture() {
    static raster::Surface s(kFillSide, kFillSide);
    return s;
}

// The border colour never occurs, so every iteration repaints the whole picture.
void Ours_FillWholePicture(benchmark::State& state) {
    auto& s = fillPicture();
    for (auto _ : state) benchmark::DoNotOptimize(s.floodFillBorder({10, 0}, 0x000000FF));
    // iterations() is 64 bits wide and comes first, so the product is too. One iteration counts
    // 4096 * 4096 * 4 = 67108864 bytes, and 32 of them would already overflow a 32-bit int.
    state.SetBytesProcessed(state.iterations() * kFillSide * kFillSide * 4);
}

void memset_FillWholePicture(benchmark::State& state) {
    auto& s = fillPicture();
    for (auto _ : state) {
        std::memset(s.bits(), 0xFF, s.bytesPerLine() * s.height());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kFillSide * kFillSide * 4);
}

// Both names end in the same figure, as in Ours/Bezier and QPainter/Bezier.
void registerPair(const char* figure, void (*ours)(benchmark::State&), const char* peer,
                  void (*theirs)(benchmark::State&)) {
    benchmark::RegisterBenchmark((std::string("Ours/") + figure).c_str(), ours)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(peer) + "/" + figure).c_str(), theirs)->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    registerPair("LineWidth1", Ours_LineWidth1, "QPainter", QPainter_LineWidth1);
    registerPair("LineWidth5", Ours_LineWidth5, "QPainter", QPainter_LineWidth5);
    registerPair("FilledEllipse", Ours_FilledEllipse, "QPainter", QPainter_FilledEllipse);
    benchmark::RegisterBenchmark("RowFill/FilledEllipse", RowFill_FilledEllipse)->Unit(benchmark::kMicrosecond);
    registerPair("RoundRect", Ours_RoundRect, "QPainter", QPainter_RoundRect);
    benchmark::RegisterBenchmark("RowFill/RoundRect", RowFill_RoundRect)->Unit(benchmark::kMicrosecond);
    registerPair("EvenOddPolygon", Ours_EvenOddPolygon, "QPainter", QPainter_EvenOddPolygon);
    benchmark::RegisterBenchmark("RowFill/EvenOddPolygon", RowFill_EvenOddPolygon)->Unit(benchmark::kMicrosecond);
    registerPair("Bezier", Ours_Bezier, "QPainter", QPainter_Bezier);
    registerPair("FillWholePicture4096", Ours_FillWholePicture, "memset", memset_FillWholePicture);
    // Creates both surfaces here instead of inside the first benchmark that asks for them.
    picture();
    fillPicture();
    return bench::runWithRatios(argc, argv);
}
