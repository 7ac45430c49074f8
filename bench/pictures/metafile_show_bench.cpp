// SPDX-License-Identifier: GPL-3.0-or-later
// Showing metafiles as the picture control does: the records played onto the
// surface the control then draws from. Beside each file, the same picture
// without its records (the header and the end record alone), which is what
// setting up the picture costs; the rest is drawing. It prints the time of
// each, their ratio (goal: drawing costs more than setting up) and the
// share of the whole.
//
//   metafile_show_bench [FILE ...]   (default: the polygon-heavy old-form
//                                     test files)
//
// Each figure is the median of 15 turns of as many playbacks as fill 20 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pictures/metafile/metafile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Milliseconds a playback of `m` takes.
double showMilliseconds(const pictures::Metafile& m) {
    using Clock = std::chrono::steady_clock;
    const auto turn = [&](int playbacks) {
        const auto start = Clock::now();
        for (int i = 0; i < playbacks; ++i) {
            const raster::Surface shown = pictures::playMetafileSurface(m);
            asm volatile("" : : "r"(shown.bits()) : "memory");
        }
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    int playbacks = 1;
    while (turn(playbacks) < 20 && playbacks < (1 << 20)) playbacks *= 2;
    std::vector<double> turns;
    for (int i = 0; i < 15; ++i) turns.push_back(turn(playbacks) / playbacks);
    std::sort(turns.begin(), turns.end());
    return turns[turns.size() / 2];
}

// The file's headers and an end record: the same picture with nothing drawn.
Bytes withoutRecords(const Bytes& file, pictures::Metafile::Form form) {
    if (form == pictures::Metafile::Form::Placeable) {
        Bytes out(file.begin(), file.begin() + 22 + 18);
        for (std::uint8_t b : {3, 0, 0, 0, 0, 0}) out.push_back(b);
        const std::uint32_t words = (out.size() - 22) / 2;
        for (int i = 0; i < 4; ++i) out[22 + 6 + i] = std::uint8_t(words >> (8 * i));
        return out;
    }
    const std::uint32_t headerSize = std::uint32_t(file[4] | file[5] << 8 | file[6] << 16 | file[7] << 24);
    Bytes out(file.begin(), file.begin() + headerSize);
    for (std::uint8_t b : {14, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 20, 0, 0, 0}) out.push_back(b);
    const std::uint32_t bytes = std::uint32_t(out.size());
    for (int i = 0; i < 4; ++i) out[48 + i] = std::uint8_t(bytes >> (8 * i));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files(argv + 1, argv + argc);
    if (files.empty())
        for (const char* name : {"inkscape_text.wmf", "libreoffice_text.wmf"})
            files.push_back(std::string(HUABU_TEST_DATA) + "/pictures/metafile/" + name);
    std::printf("%-28s %9s  %10s %9s  %8s  %s\n", "file", "size", "whole ms", "set-up", "drawing", "drawing over set-up (goal: above 1)");
    for (const std::string& path : files) {
        std::ifstream in(path, std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto whole = pictures::readMetafile(bytes.data(), bytes.size());
        if (!whole) return std::fprintf(stderr, "%s: %s\n", path.c_str(), whole.error().c_str()), 1;
        const Bytes emptyBytes = withoutRecords(bytes, whole.value().form);
        auto empty = pictures::readMetafile(emptyBytes.data(), emptyBytes.size());
        if (!empty) return std::fprintf(stderr, "%s without records: %s\n", path.c_str(), empty.error().c_str()), 1;
        const double all = showMilliseconds(whole.value()), setUp = showMilliseconds(empty.value());
        const std::string name = path.substr(path.find_last_of('/') + 1);
        const std::string size = std::to_string(whole.value().width) + "x" + std::to_string(whole.value().height);
        std::printf("%-28s %9s  %10.4f %8.0f%%  %7.0f%%  %.2f\n", name.c_str(), size.c_str(), all, 100 * setUp / all,
                    100 * (all - setUp) / all, (all - setUp) / setUp);
    }
    return 0;
}
