// SPDX-License-Identifier: GPL-3.0-or-later
// 開啟舊檔 and 儲存檔案 of large 24-bit BMP files, and of large enhanced
// metafiles, through the real main window on Qt's offscreen platform: the
// open dialog answered with the file, the picture read onto the canvas (a
// metafile played onto the pixels it is shown from), then saved under a new
// name (encoded, written to a temporary file, flushed and renamed). For each size it prints
// the time per pixel and the process's peak memory over what it held before
// the command, beside the canvas's own pixels and the time to make a white
// canvas of that size (fresh memory costs more to touch than decoding
// does). The ratios say how far the largest picture the program takes is
// from a mid-sized one, per pixel, how opening compares with making its
// canvas, and how much more than its canvas each command costs.
//
//   large_picture_bench [WIDTHxHEIGHT | emf:WIDTHxHEIGHT | emfxor:WIDTHxHEIGHT ...]
//       (default 8000x6000 16384x16384 emf:5000x4000 emfxor:5000x4000)
//
// emfxor: is the same metafile drawn with the XOR pen mix, which reads the
// picture, and closed by a wide XOR line across it.
//
// It also selects the file in the open dialog, which shows it in the
// dialog's preview, and prints that command's time and peak memory beside
// opening's and beside making the preview the way it was made before (the
// whole picture read, rendered and scaled by Qt). An RLE8 file of each
// size, runs of four pixels, is opened and previewed too: its preview has
// to walk every code of the file, as opening does.
//
// Each figure is the median of three turns.
#include <malloc.h>

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/unit1.h"
#include "forms/application.h"
#include "forms/shown_image.h"
#include "modal.h"
#include "pictures/picture_file.h"
#include "pictures/preview/picture_preview.h"
#include "ui/tform1.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

struct Size {
    int width, height;
    bool metafile = false;
    // Drawn with a raster operation that reads the picture.
    bool xorMix = false;
    const char* kind() const { return xorMix ? "emfx" : metafile ? "emf" : "bmp"; }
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

// An enhanced metafile shown at `s` (a 96 dpi device, one logical unit a
// pixel) of what a drawing program writes: a white page, a grid of filled
// ellipses and polygons in pens and brushes of their own, a clip and a
// line of text; for `xorMix` the grid and a wide line across the page are
// drawn with the XOR mix.
bool writeMetafile(const QString& path, Size s) {
    std::vector<std::uint8_t> out;
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    };
    std::uint32_t records = 0;
    const auto record = [&](std::uint32_t type, std::vector<std::int32_t> params) {
        put32(type), put32(std::uint32_t(8 + 4 * params.size()));
        for (std::int32_t v : params) put32(std::uint32_t(v));
        ++records;
    };
    // The header: bounds, frame in 0.01 mm, signature, version, sizes
    // filled in at the end, three handles, a 1920 x 1080 pixel device of
    // 508 x 286 mm.
    const std::int32_t frameRight = std::int32_t(std::lround(s.width * 2540.0 / 96));
    const std::int32_t frameBottom = std::int32_t(std::lround(s.height * 2540.0 / 96));
    record(1, {0, 0, s.width - 1, s.height - 1, 0, 0, frameRight, frameBottom, 0x464D4520, 0x10000, 0, 0, 3, 0, 0,
               0, 1920, 1080, 508, 286});
    const auto brush = [&](std::uint32_t colour) {
        record(40, {2}), record(39, {2, 0, std::int32_t(colour), 0}), record(37, {2});
    };
    const auto pen = [&](std::uint32_t colour, int width) {
        record(40, {1}), record(38, {1, 0, width, 0, std::int32_t(colour)}), record(37, {1});
    };
    pen(0, 1);
    brush(0xFFFFFF);
    record(43, {0, 0, s.width, s.height});
    record(33, {});
    record(30, {s.width / 20, s.height / 20, s.width - s.width / 20, s.height - s.height / 20});
    if (s.xorMix) record(20, {7});
    const int step = 100;
    for (int y = 0; y < s.height; y += step) {
        for (int x = 0; x < s.width; x += step) {
            const std::uint32_t colour = std::uint32_t(x * 7 + y * 13) & 0xFFFFFFu;
            pen(colour ^ 0x808080u, 1 + (x / step) % 3);
            brush(colour);
            if ((x / step + y / step) % 2) {
                record(42, {x + 10, y + 10, x + step - 10, y + step - 10});
            } else {
                // A five-pointed star in 16-bit points.
                record(86, {x, y, x + step, y + step, 5, (x + 50) | (y + 10) << 16, (x + 80) | (y + 90) << 16,
                            (x + 10) | (y + 40) << 16, (x + 90) | (y + 40) << 16, (x + 20) | (y + 90) << 16});
            }
        }
    }
    if (s.xorMix) {
        // A 41-pixel pen from corner to corner: its ends and body overlap.
        pen(0x00FFFF, 41);
        record(27, {0, 0}), record(54, {s.width - 1, s.height - 1});
        record(20, {13});
    }
    record(34, {-1});
    // One line of text: ExtTextOutW with its string after the fixed part.
    const std::u16string text = u"畫布 metafile";
    std::vector<std::int32_t> textRecord = {0, 0, s.width, 100, 1, 0, 0, 40, 40, std::int32_t(text.size()), 76, 0,
                                            0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < text.size(); i += 2)
        textRecord.push_back(std::int32_t(text[i] | (i + 1 < text.size() ? text[i + 1] : 0) << 16));
    record(84, textRecord);
    record(14, {0, 16, 20});
    const auto set32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = std::uint8_t(v >> (8 * i));
    };
    set32(48, std::uint32_t(out.size()));
    set32(52, records);
    std::ofstream file(path.toStdString(), std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return bool(file);
}

// An RLE8 BMP of runs of four pixels, a row of codes at a time.
bool writeRleBitmap(const QString& path, Size s) {
    std::vector<std::uint8_t> codes;
    std::vector<std::uint8_t> head(54 + 256 * 4, 0);
    const auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) head[at + i] = std::uint8_t(v >> (8 * i));
    };
    const std::uint64_t rowCodes = (std::uint64_t(s.width) + 3) / 4 * 2 + 2;
    const std::uint64_t bits = rowCodes * s.height + 2;
    head[0] = 'B', head[1] = 'M';
    put(2, std::uint32_t(head.size() + bits), 4), put(10, std::uint32_t(head.size()), 4), put(14, 40, 4);
    put(18, std::uint32_t(s.width), 4), put(22, std::uint32_t(s.height), 4), put(26, 1, 2), put(28, 8, 2);
    put(30, 1, 4), put(46, 256, 4);
    for (std::uint32_t i = 0; i < 256; ++i) put(54 + 4 * i, i * 0x010101u ^ 0x3F00u, 4);
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
    std::vector<char> row;
    for (int y = 0; y < s.height; ++y) {
        row.clear();
        for (int x = 0; x < s.width; x += 4) row.push_back(char(std::min(4, s.width - x))), row.push_back(char(x / 4 + y));
        row.push_back(0), row.push_back(0);
        out.write(row.data(), std::streamsize(row.size()));
    }
    out.write("\0\1", 2);
    return bool(out);
}

struct Figures {
    double seconds = 0, peakOverBefore = 0;
};

struct Result {
    Size size;
    Figures canvas, open, save, preview, previewBefore, openRle, previewRle;
};

constexpr int kPreviewBox = 160;

double previewBytes(Size s) {
    const pictures::PreviewSize p = pictures::previewSize(s.width, s.height, kPreviewBox, kPreviewBox);
    return double(p.width) * p.height * 4;
}

// The preview as it was made before: the whole picture read, rendered and
// scaled down by Qt.
QPixmap previewAsBefore(const QString& path) {
    auto loaded = pictures::loadPicture(path.toStdString());
    if (!loaded) return {};
    const pictures::ArgbImage rendered = pictures::renderPicture(loaded.value());
    const QImage image =
        forms::wrapPixels(rendered.pixels.data(), rendered.width, rendered.height, QImage::Format_ARGB32).copy();
    return QPixmap::fromImage(image.scaled(kPreviewBox, kPreviewBox, Qt::KeepAspectRatio));
}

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
    std::printf("%-6s %-3s %5d x %-5d  %8.1f ms  %6.2f ns/pixel  peak +%7.1f MiB  (canvas %.1f MiB)\n", what,
                s.kind(), s.width, s.height, f.seconds * 1e3, f.seconds * 1e9 / s.pixels(),
                f.peakOverBefore / kMiB,
                s.canvasBytes() / kMiB);
}

std::vector<Size> sizesFrom(int argc, char** argv) {
    std::vector<Size> sizes;
    for (int i = 1; i < argc; ++i) {
        Size s{};
        const std::string arg = argv[i];
        s.xorMix = arg.rfind("emfxor:", 0) == 0;
        s.metafile = s.xorMix || arg.rfind("emf:", 0) == 0;
        const std::size_t skip = s.xorMix ? 7 : s.metafile ? 4 : 0;
        if (std::sscanf(argv[i] + skip, "%dx%d", &s.width, &s.height) == 2) sizes.push_back(s);
    }
    if (sizes.empty()) sizes = {{8000, 6000}, {16384, 16384}, {5000, 4000, true}, {5000, 4000, true, true}};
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
    std::vector<Figures> canvas, open, save, preview, previewBefore;
    QFileDialog* dialog = form.OPDialog->dialog();
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("preview"));
    const pictures::PreviewSize box = pictures::previewSize(s.width, s.height, kPreviewBox, kPreviewBox);
    for (int turn = 0; turn < kTurns; ++turn) {
        // The canvas of the turn before is let go first, as a small picture.
        form.Image->setPicture(pictures::Picture::fromBitmap(std::make_unique<raster::Surface>(64, 64)));
        canvas.push_back(measure([&] {
            raster::Surface white(s.width, s.height);
            asm volatile("" : : "r"(white.bits()) : "memory");
        }));
        label->clear();
        preview.push_back(measure([&] { emit dialog->currentChanged(opened); }));
        if (label->pixmap().size() != QSize(box.width, box.height))
            return std::fprintf(stderr, "no preview of %s\n", qPrintable(opened)), false;
        label->clear();
        QPixmap before;
        previewBefore.push_back(measure([&] { before = previewAsBefore(opened); }));
        if (before.size() != QSize(box.width, box.height))
            return std::fprintf(stderr, "no preview as before of %s\n", qPrintable(opened)), false;
        before = {};
        Unit1::saved = true;
        answers.fileName = opened;
        open.push_back(measure([&] { form.mFopen->action()->trigger(); }));
        const pictures::Picture& shown = form.Image->picture();
        const bool kindShown = s.metafile ? shown.metafile() != nullptr : shown.bitmap() != nullptr;
        if (!answers.messages.isEmpty() || !kindShown || shown.width() != s.width || shown.height() != s.height)
            return std::fprintf(stderr, "open failed: %s\n", qPrintable(answers.messages.join(" / "))), false;
        form.setWindowTitle(saved);
        Unit1::askFileName = false;
        Unit1::saved = false;
        save.push_back(measure([&] { form.mFsave->action()->trigger(); }));
        if (!answers.messages.isEmpty() || !Unit1::saved || QFile(saved).size() != QFile(opened).size())
            return std::fprintf(stderr, "save failed: %s\n", qPrintable(answers.messages.join(" / "))), false;
    }
    out.size = s;
    out.canvas = median(canvas);
    out.open = median(open);
    out.save = median(save);
    out.preview = median(preview);
    out.previewBefore = median(previewBefore);
    return true;
}

// Opens the RLE file and previews it, kTurns times each.
bool runRleAt(Size s, TForm1& form, Answerer& answers, const QString& path, Result& out) {
    std::vector<Figures> open, preview;
    QFileDialog* dialog = form.OPDialog->dialog();
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("preview"));
    for (int turn = 0; turn < kTurns; ++turn) {
        form.Image->setPicture(pictures::Picture::fromBitmap(std::make_unique<raster::Surface>(64, 64)));
        label->clear();
        preview.push_back(measure([&] { emit dialog->currentChanged(path); }));
        if (label->pixmap().isNull()) return std::fprintf(stderr, "no preview of %s\n", qPrintable(path)), false;
        label->clear();
        Unit1::saved = true;
        answers.fileName = path;
        open.push_back(measure([&] { form.mFopen->action()->trigger(); }));
        const raster::Surface* shown = form.Image->picture().bitmap();
        if (!answers.messages.isEmpty() || !shown || shown->width() != s.width || shown->height() != s.height)
            return std::fprintf(stderr, "open failed: %s\n", qPrintable(answers.messages.join(" / "))), false;
    }
    out.openRle = median(open);
    out.previewRle = median(preview);
    return true;
}

void printRatios(const std::vector<Result>& results) {
    std::vector<Result> bitmaps;
    for (const Result& r : results)
        if (!r.size.metafile) bitmaps.push_back(r);
    if (bitmaps.size() >= 2) {
        const Result& a = bitmaps.front();
        const Result& b = bitmaps.back();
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
        std::printf("  %s %dx%d  %.2f\n", r.size.kind(), r.size.width, r.size.height,
                    r.open.seconds / r.canvas.seconds);
    // Opening adds the canvas; saving adds nothing that grows with the picture.
    std::printf("\npreview over opening, time and peak (goal: time at most 1):\n");
    for (const Result& r : results)
        std::printf("  %dx%d  time %.4f  peak %.4f\n", r.size.width, r.size.height, r.preview.seconds / r.open.seconds,
                    r.preview.peakOverBefore / r.open.peakOverBefore);
    for (const Result& r : bitmaps)
        std::printf("  %dx%d RLE8  time %.4f  peak %.4f\n", r.size.width, r.size.height,
                    r.previewRle.seconds / r.openRle.seconds, r.previewRle.peakOverBefore / r.openRle.peakOverBefore);
    std::printf("\npreview peak added beyond its pixels, MiB (goal: at most 16):\n");
    for (const Result& r : results) {
        std::printf("  %dx%d  %+.1f", r.size.width, r.size.height, (r.preview.peakOverBefore - previewBytes(r.size)) / kMiB);
        if (!r.size.metafile) std::printf("  RLE8 %+.1f", (r.previewRle.peakOverBefore - previewBytes(r.size)) / kMiB);
        std::printf("\n");
    }
    std::printf("\npreview as before over now, time and peak:\n");
    for (const Result& r : results)
        std::printf("  %dx%d  time %.0f  peak %.0f\n", r.size.width, r.size.height,
                    r.previewBefore.seconds / r.preview.seconds, r.previewBefore.peakOverBefore / r.preview.peakOverBefore);
    std::printf("\npeak added beyond the canvas, MiB (goal: at most 16):\n");
    for (const Result& r : results)
        std::printf("  %s %dx%d  open %+.1f  save %+.1f\n", r.size.kind(), r.size.width, r.size.height,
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
        const QString type = s.metafile ? QStringLiteral("emf") : QStringLiteral("bmp");
        const QString opened = folder.filePath(
            QStringLiteral("%1x%2%3.%4").arg(s.width).arg(s.height).arg(s.xorMix ? "-xor" : "").arg(type));
        const QString saved = folder.filePath(QStringLiteral("saved.") + type);
        if (!(s.metafile ? writeMetafile(opened, s) : writeBitmap(opened, s)))
            return std::fprintf(stderr, "cannot write %s\n", qPrintable(opened)), 1;
        Result r;
        if (!runAt(s, form, answers, opened, saved, r)) return 1;
        QFile::remove(opened);
        // The RLE8 file of the same size is a bitmap's figure.
        const QString rle = folder.filePath(QStringLiteral("%1x%2-rle8.bmp").arg(s.width).arg(s.height));
        if (!s.metafile) {
            if (!writeRleBitmap(rle, s)) return std::fprintf(stderr, "cannot write %s\n", qPrintable(rle)), 1;
            if (!runRleAt(s, form, answers, rle, r)) return 1;
            QFile::remove(rle);
        }
        print("white", s, r.canvas);
        print("open", s, r.open);
        print("save", s, r.save);
        print("prev", s, r.preview);
        print("prev0", s, r.previewBefore);
        if (!s.metafile) print("open8r", s, r.openRle), print("prev8r", s, r.previewRle);
        results.push_back(r);
        QFile::remove(saved);
    }
    printRatios(results);
    return 0;
}
