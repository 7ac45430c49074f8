// SPDX-License-Identifier: GPL-3.0-or-later
// 開啟舊檔 and 儲存檔案 of large 24-bit BMP files through the real main window
// on Qt's offscreen platform: the open dialog answered with the file, the
// picture read onto the canvas, then saved under a new name (encoded,
// written to a temporary file, flushed and renamed). For each size it prints
// the time per pixel and the process's peak memory over what it held before
// the command, beside the canvas's own pixels and the time to make a white
// canvas of that size (fresh memory costs more to touch than decoding
// does). The ratios say how far the largest picture the program takes is
// from a mid-sized one, per pixel, how opening compares with making its
// canvas, and how much more than its canvas each command costs.
//
//   large_picture_bench [WIDTHxHEIGHT ...]   (default 8000x6000 16384x16384)
//
// Each figure is the median of three turns.
#include <malloc.h>

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/unit1.h"
#include "forms/application.h"
#include "modal.h"
#include "ui/tform1.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

struct Size {
    int width, height;
    double pixels() const { return double(width) * height; }
    double canvasBytes() const { return pixels() * 4; }
};

// A field of /proc/self/status, in bytes.
double statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) == 0) return std::stod(line.substr(key.size())) * 1024.0;
    }
    return 0;
}

// From here on VmHWM counts from the memory held now.
double resetPeak() {
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return statusBytes("VmRSS");
}

// A bottom-up 24-bit BMP with a gradient, written a row at a time.
bool writeBitmap(const QString& path, Size s) {
    const std::uint32_t rowBytes = (std::uint32_t(s.width) * 3 + 3) & ~3u;
    const std::uint64_t bits = std::uint64_t(rowBytes) * s.height;
    std::vector<std::uint8_t> head(54, 0);
    const auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) head[at + i] = std::uint8_t(v >> (8 * i));
    };
    head[0] = 'B', head[1] = 'M';
    put(2, std::uint32_t(54 + bits), 4), put(10, 54, 4), put(14, 40, 4);
    put(18, std::uint32_t(s.width), 4), put(22, std::uint32_t(s.height), 4), put(26, 1, 2), put(28, 24, 2);
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(head.data()), 54);
    std::vector<char> row(rowBytes, 0);
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width * 3; ++x) row[x] = char(x + y);
        out.write(row.data(), rowBytes);
    }
    return bool(out);
}

struct Figures {
    double seconds = 0, peakOverBefore = 0;
};

struct Result {
    Size size;
    Figures canvas, open, save;
};

// Runs a menu command, timing it and taking the peak memory it added.
template <class Command>
Figures measure(Command command) {
    const double before = resetPeak();
    QElapsedTimer timer;
    timer.start();
    command();
    Figures f;
    f.seconds = timer.nsecsElapsed() / 1e9;
    f.peakOverBefore = statusBytes("VmHWM") - before;
    return f;
}

void print(const char* what, Size s, const Figures& f) {
    std::printf("%-5s %5d x %-5d  %8.1f ms  %6.2f ns/pixel  peak +%7.1f MiB  (canvas %.1f MiB)\n", what, s.width,
                s.height, f.seconds * 1e3, f.seconds * 1e9 / s.pixels(), f.peakOverBefore / kMiB,
                s.canvasBytes() / kMiB);
}

std::vector<Size> sizesFrom(int argc, char** argv) {
    std::vector<Size> sizes;
    for (int i = 1; i < argc; ++i) {
        Size s{};
        if (std::sscanf(argv[i], "%dx%d", &s.width, &s.height) == 2) sizes.push_back(s);
    }
    if (sizes.empty()) sizes = {{8000, 6000}, {16384, 16384}};
    return sizes;
}

// Answers every modal window while the commands run: a file dialog gets
// `fileName`, a message box is noted and closed.
class Answerer {
public:
    QString fileName;
    QStringList messages;

private:
    const modal::Answerer answerer_{[this](QWidget* window) {
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
            messages << box->text();
            box->accept();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(window)) {
            typeName(dialog, fileName);
            static_cast<QDialog*>(dialog)->accept();
        } else {
            return false;
        }
        return true;
    }};
};

Figures median(std::vector<Figures> turns) {
    std::sort(turns.begin(), turns.end(), [](const Figures& a, const Figures& b) { return a.seconds < b.seconds; });
    return turns[turns.size() / 2];
}

constexpr int kTurns = 3;

// Makes a white canvas, opens the file and saves it under a new name, each
// kTurns times; false with a message when a command failed.
bool runAt(Size s, TForm1& form, Answerer& answers, const QString& opened, const QString& saved, Result& out) {
    std::vector<Figures> canvas, open, save;
    for (int turn = 0; turn < kTurns; ++turn) {
        // The canvas of the turn before is let go first, as a small picture.
        form.Image->setPicture(pictures::Picture::fromBitmap(std::make_unique<raster::Surface>(64, 64)));
        canvas.push_back(measure([&] {
            raster::Surface white(s.width, s.height);
            asm volatile("" : : "r"(white.bits()) : "memory");
        }));
        Unit1::saved = true;
        answers.fileName = opened;
        open.push_back(measure([&] { form.mFopen->action()->trigger(); }));
        const raster::Surface* shown = form.Image->picture().bitmap();
        if (!answers.messages.isEmpty() || !shown || shown->width() != s.width || shown->height() != s.height)
            return std::fprintf(stderr, "open failed: %s\n", qPrintable(answers.messages.join(" / "))), false;
        form.setWindowTitle(saved);
        Unit1::askFileName = false;
        Unit1::saved = false;
        save.push_back(measure([&] { form.mFsave->action()->trigger(); }));
        if (!answers.messages.isEmpty() || !Unit1::saved || QFile(saved).size() != QFile(opened).size())
            return std::fprintf(stderr, "save failed: %s\n", qPrintable(answers.messages.join(" / "))), false;
    }
    out = {s, median(canvas), median(open), median(save)};
    return true;
}

void printRatios(const std::vector<Result>& results) {
    if (results.size() >= 2) {
        const Result& a = results.front();
        const Result& b = results.back();
        const auto perPixel = [&](Figures Result::*f) {
            return (b.*f).seconds / b.size.pixels() / ((a.*f).seconds / a.size.pixels());
        };
        std::printf("\nper pixel, %dx%d over %dx%d (goal: about 1):\n", b.size.width, b.size.height, a.size.width,
                    a.size.height);
        std::printf("  white %.2f\n  open  %.2f\n  save  %.2f\n", perPixel(&Result::canvas), perPixel(&Result::open),
                    perPixel(&Result::save));
    }
    std::printf("\nopen over making a white canvas of its size:\n");
    for (const Result& r : results)
        std::printf("  %dx%d  %.2f\n", r.size.width, r.size.height, r.open.seconds / r.canvas.seconds);
    // Opening adds the canvas; saving adds nothing that grows with the picture.
    std::printf("\npeak added beyond the canvas, MiB (goal: at most 16):\n");
    for (const Result& r : results)
        std::printf("  %dx%d  open %+.1f  save %+.1f\n", r.size.width, r.size.height,
                    (r.open.peakOverBefore - r.size.canvasBytes()) / kMiB, r.save.peakOverBefore / kMiB);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::Application application;
    // A window that does not come or does not close ends the run: its
    // figures would mean nothing.
    modal::setFailureHandler([](const QString& message) {
        std::fprintf(stderr, "large_picture_bench: %s\n", qPrintable(message));
        std::fflush(stderr);
        std::_Exit(1);
    });
    Unit1::initialization();
    TForm1 form;
    form.show();
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/huabu-large-bench-XXXXXX"));
    Answerer answers;
    const std::vector<Size> sizes = sizesFrom(argc, argv);
    // The first touch of memory the machine has not given the process before
    // costs far more than any later one; the largest canvas is touched once
    // first so that no figure pays for it.
    for (const Size s : sizes) raster::Surface(s.width, s.height);
    std::vector<Result> results;
    for (const Size s : sizes) {
        const QString opened = folder.filePath(QStringLiteral("%1x%2.bmp").arg(s.width).arg(s.height));
        const QString saved = folder.filePath(QStringLiteral("saved.bmp"));
        if (!writeBitmap(opened, s)) return std::fprintf(stderr, "cannot write %s\n", qPrintable(opened)), 1;
        Result r;
        if (!runAt(s, form, answers, opened, saved, r)) return 1;
        print("white", s, r.canvas);
        print("open", s, r.open);
        print("save", s, r.save);
        results.push_back(r);
        QFile::remove(opened);
        QFile::remove(saved);
    }
    printRatios(results);
    return 0;
}
