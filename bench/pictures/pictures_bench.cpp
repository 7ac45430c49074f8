// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving 8192 x 8192 BMP files: ours against Qt's BMP reader and
// writer, stb_image (stb_image_write for saving) and memcpy of the file's
// bytes. Fresh memory costs more to touch than decoding does, so each load
// is measured twice: "Cold" makes every reader allocate its picture anew, as
// opening a file does; "Reused" decodes into memory that the same reader
// filled before. Saving writes into a buffer that a first save filled.
//
// The program keeps a picture in a raster::Surface, which takes its pixels
// uncleared and, for pictures of 4 MiB or more, in transparent huge pages
// (2 MiB-aligned, madvise MADV_HUGEPAGE): a fresh 4 KiB page costs a fault on
// first touch, which on these machines outweighs decoding. So that the Cold
// figures compare decoding and not page sizes, the benchmark runs itself with
// glibc's malloc tunable that gives every large malloc block of Qt, stb and
// memcpy huge pages too.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

#include "bench_files.h"
#include "pictures/dib/bmp_codec.h"
#include "ratio_reporter.h"
#include "stb_codecs.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
enum class Memory { Cold, Reused };

std::string loadFigure(int bits, Memory memory) {
    return "Load" + std::to_string(bits) + (memory == Memory::Cold ? "Cold" : "Reused");
}

void setBytes(benchmark::State& state, const Bytes& file) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void oursLoad(benchmark::State& state, const Bytes* file, Memory memory) {
    std::unique_ptr<raster::Surface> reused;
    if (memory == Memory::Reused) reused = std::move(pictures::readBmp(file->data(), file->size()).value());
    for (auto _ : state) {
        if (memory == Memory::Cold) {
            auto surface = pictures::readBmp(file->data(), file->size());
            benchmark::DoNotOptimize(surface.value()->bits());
        } else {
            auto decoder = pictures::BmpDecoder::open(file->data(), file->size());
            benchmark::DoNotOptimize(decoder.value().decodeInto(*reused));
        }
    }
    setBytes(state, *file);
}

void qtLoad(benchmark::State& state, const Bytes* file, Memory memory) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(file->data()), qsizetype(file->size()));
    QImage image;
    if (memory == Memory::Reused) image.loadFromData(bytes, "BMP");
    for (auto _ : state) {
        if (memory == Memory::Cold) {
            QImage fresh;
            benchmark::DoNotOptimize(fresh.loadFromData(bytes, "BMP"));
        } else {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, "BMP");
            benchmark::DoNotOptimize(reader.read(&image));
        }
    }
    setBytes(state, *file);
}

// Qt reads an 8-bit file into an indexed picture, a quarter of the memory
// our canvas needs; this peer adds Qt's own conversion to the 32-bit pixels
// a canvas holds, so that both produce the same output.
void qtToRgb32Load(benchmark::State& state, const Bytes* file, Memory memory) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(file->data()), qsizetype(file->size()));
    QImage indexed;
    QImage canvas;
    if (memory == Memory::Reused) {
        indexed.loadFromData(bytes, "BMP");
        canvas = indexed.convertToFormat(QImage::Format_RGB32);
    }
    for (auto _ : state) {
        if (memory == Memory::Cold) {
            QImage fresh;
            fresh.loadFromData(bytes, "BMP");
            benchmark::DoNotOptimize(fresh.convertToFormat(QImage::Format_RGB32).constBits());
        } else {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader(&buffer, "BMP").read(&indexed);
            QPainter painter(&canvas);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, indexed);
        }
    }
    setBytes(state, *file);
}

void stbLoad(benchmark::State& state, const Bytes* file, Memory memory) {
    benchstb::reuseLargeBlocks(memory == Memory::Reused);
    int w = 0, h = 0;
    if (memory == Memory::Reused) benchstb::release(benchstb::loadRgba(file->data(), file->size(), &w, &h));
    for (auto _ : state) {
        unsigned char* pixels = benchstb::loadRgba(file->data(), file->size(), &w, &h);
        benchmark::DoNotOptimize(pixels);
        benchstb::release(pixels);
    }
    benchstb::reuseLargeBlocks(false);
    setBytes(state, *file);
}

void memcpyLoad(benchmark::State& state, const Bytes* file, Memory memory) {
    std::unique_ptr<std::uint8_t[]> reused(new std::uint8_t[file->size()]);
    std::memset(reused.get(), 0, file->size());
    for (auto _ : state) {
        if (memory == Memory::Cold) {
            std::unique_ptr<std::uint8_t[]> fresh(new std::uint8_t[file->size()]);
            std::memcpy(fresh.get(), file->data(), file->size());
            benchmark::DoNotOptimize(fresh.get());
        } else {
            std::memcpy(reused.get(), file->data(), file->size());
            benchmark::DoNotOptimize(reused.get());
        }
    }
    setBytes(state, *file);
}

void oursSave(benchmark::State& state, const Bytes* file) {
    const auto surface = pictures::readBmp(file->data(), file->size());
    Bytes out;
    auto save = [&] {
        out.clear();
        return pictures::writeBmp(*surface.value(),
                                  [&](const std::uint8_t* bytes, std::size_t size) -> pictures::Result<void> {
                                      out.insert(out.end(), bytes, bytes + size);
                                      return {};
                                  });
    };
    save();
    for (auto _ : state) benchmark::DoNotOptimize(save());
    setBytes(state, *file);
}

void qtSave(benchmark::State& state, const Bytes* file) {
    QImage image;
    image.loadFromData(file->data(), int(file->size()), "BMP");
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    image.save(&buffer, "BMP");
    for (auto _ : state) {
        buffer.seek(0);
        benchmark::DoNotOptimize(image.save(&buffer, "BMP"));
    }
    setBytes(state, *file);
}

void stbSave(benchmark::State& state, const Bytes* file) {
    int w = 0, h = 0;
    unsigned char* rgba = benchstb::loadRgba(file->data(), file->size(), &w, &h);
    // Three bytes a pixel, so that stb writes a 24-bit file as we do.
    Bytes rgb(std::size_t(w) * h * 3);
    for (std::size_t i = 0; i < std::size_t(w) * h; ++i) std::memcpy(&rgb[3 * i], rgba + 4 * i, 3);
    benchstb::release(rgba);
    Bytes out;
    benchstb::writeBmp(w, h, 3, rgb.data(), out);
    for (auto _ : state) benchmark::DoNotOptimize(benchstb::writeBmp(w, h, 3, rgb.data(), out));
    setBytes(state, *file);
}

void memcpySave(benchmark::State& state, const Bytes* file) { memcpyLoad(state, file, Memory::Reused); }

// Cold runs take seconds each, mostly in page faults; give them time for a few.
template <class... Args>
void add(const std::string& name, double minSeconds, Args&&... args) {
    benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(minSeconds);
}

void registerAll() {
    const std::pair<int, const Bytes*> files[] = {{24, &benchfiles::bmp24()}, {8, &benchfiles::bmp8()}};
    for (const auto& [bits, file] : files) {
        for (Memory memory : {Memory::Cold, Memory::Reused}) {
            const std::string figure = loadFigure(bits, memory);
            const double seconds = memory == Memory::Cold ? 4.0 : 1.0;
            add("Ours/" + figure, seconds, oursLoad, file, memory);
            add("Qt/" + figure, seconds, qtLoad, file, memory);
            add("Stb/" + figure, seconds, stbLoad, file, memory);
            if (bits == 8) add("QtToRgb32/" + figure, seconds, qtToRgb32Load, file, memory);
            add("Memcpy/" + figure, seconds, memcpyLoad, file, memory);
        }
        const std::string figure = "SaveFrom" + std::to_string(bits);
        add("Ours/" + figure, 1.0, oursSave, file);
        add("Qt/" + figure, 1.0, qtSave, file);
        add("Stb/" + figure, 1.0, stbSave, file);
        add("Memcpy/" + figure, 1.0, memcpySave, file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables == nullptr || std::strstr(tunables, "glibc.malloc.hugetlb") == nullptr) {
        std::string value = "glibc.malloc.hugetlb=1";
        if (tunables != nullptr && *tunables != '\0') value = std::string(tunables) + ":" + value;
        setenv("GLIBC_TUNABLES", value.c_str(), 1);
        execv("/proc/self/exe", argv);  // returns only on failure: run with the default pages then
    }
    // Qt refuses pictures above 256 MiB by default; these need 256 MiB of pixels.
    QImageReader::setAllocationLimit(2048);
    registerAll();
    return bench::runWithRatios(argc, argv);
}
