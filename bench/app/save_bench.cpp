// SPDX-License-Identifier: GPL-3.0-or-later
// 儲存檔案 of a 4096 x 4096 picture through the command, as the menu runs it:
// the picture encoded as a 24-bit BMP and written safely, flushed to disk.
// Its peer writes and flushes the same number of bytes with plain system
// calls in the same folder, so the ratio shows what the encoding and the
// safe path cost over the disk's own work. A file with a second hard link is
// written in place instead, which the second pair shows.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "app/unit1.h"
#include "forms/application.h"
#include "ratio_reporter.h"
#include "ui/tform1.h"

namespace {

constexpr int kSide = 4096;

QTemporaryDir& folder() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/huabu-save-bench-XXXXXX"));
    return dir;
}

QString target(const char* name) {
    return QDir(folder().path()).filePath(QString::fromLatin1(name));
}

// A picture with something in every row, so no page of the file is empty.
std::unique_ptr<raster::Surface> picture() {
    auto surface = std::make_unique<raster::Surface>(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        surface->setPixel({y, y}, static_cast<raster::Colour>(y * 2654435761u) & 0xFFFFFF);
    return surface;
}

void saveThroughTheCommand(benchmark::State& state, bool hardLinked) {
    Unit1::initialization();
    TForm1 form;
    form.Image->setPicture(pictures::Picture::fromBitmap(picture()));
    const QString file = target(hardLinked ? "linked.bmp" : "picture.bmp");
    form.setWindowTitle(file);
    Unit1::saved = false;
    Unit1::askFileName = false;
    form.mFsave->action()->trigger();  // the file exists from here on
    if (!QFile::exists(file)) {
        state.SkipWithError("the save wrote no file");
        return;
    }
    if (hardLinked)
        ::link(QFile::encodeName(file).constData(), QFile::encodeName(target("linked-too.bmp")).constData());
    for (auto _ : state) {
        Unit1::saved = false;
        form.mFsave->action()->trigger();
    }
    if (!Unit1::saved)
        state.SkipWithError("the save failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * QFileInfo(file).size());
    state.counters["fileBytes"] = static_cast<double>(QFileInfo(file).size());
}

// The same number of bytes as the BMP file, written and flushed.
void writeAndSync(benchmark::State& state) {
    const std::size_t rowBytes = kSide * 3;
    const std::size_t size = 54 + rowBytes * kSide;
    std::vector<std::uint8_t> bytes(size, 0x5A);
    const QByteArray path = QFile::encodeName(target("plain.bmp"));
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd, bytes.data() + done, size - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        ::fsync(fd);
        ::close(fd);
        if (done != size)
            state.SkipWithError("the plain write fell short");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}

void Ours_Save(benchmark::State& state) { saveThroughTheCommand(state, false); }
void Ours_SaveHardLinked(benchmark::State& state) { saveThroughTheCommand(state, true); }

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::Application application;
    for (const char* figure : {"Save", "SaveHardLinked"}) {
        const std::string name(figure);
        benchmark::RegisterBenchmark(("Ours/" + name).c_str(), name == "Save" ? Ours_Save : Ours_SaveHardLinked)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Syscalls/" + name).c_str(), writeAndSync)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return bench::runWithRatios(argc, argv);
}
