// SPDX-License-Identifier: GPL-3.0-or-later
// Every packing form the processor runs gives the bytes of the plain one,
// at widths around each form's step, and writes nothing past the row.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "pictures/dib/pixel_packing.h"
#include "raster/processor.h"

namespace {

using pictures::dib::packRow;
using pictures::dib::packRowPlain;

constexpr std::uint8_t kGuard = 0xA5;

std::vector<std::uint32_t> randomPixels(int width, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width));
    for (auto& p : pixels) p = random();  // top bytes vary too: they must be dropped
    return pixels;
}

std::vector<std::uint8_t> expectedBytes(const std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t p : pixels) {
        bytes.push_back(static_cast<std::uint8_t>(p));
        bytes.push_back(static_cast<std::uint8_t>(p >> 8));
        bytes.push_back(static_cast<std::uint8_t>(p >> 16));
    }
    return bytes;
}

// Packs into a row with guard bytes after it; a form that packs only whole
// steps leaves the rest to the plain form, as packRow does.
std::vector<std::uint8_t> packWith(const std::function<int(const std::uint32_t*, std::uint8_t*, int)>& form,
                                   const std::vector<std::uint32_t>& pixels) {
    const int width = static_cast<int>(pixels.size());
    std::vector<std::uint8_t> row(3 * pixels.size() + 64, kGuard);
    const int done = form(pixels.data(), row.data(), width);
    packRowPlain(pixels.data() + done, row.data() + 3 * done, width - done);
    return row;
}

void expectPacked(const std::vector<std::uint8_t>& row, const std::vector<std::uint32_t>& pixels) {
    const auto expected = expectedBytes(pixels);
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), row.begin())) << "width " << pixels.size();
    for (std::size_t i = expected.size(); i < row.size(); ++i)
        ASSERT_EQ(row[i], kGuard) << "byte " << i << " past a row of width " << pixels.size();
}

TEST(PixelPacking, EveryFormTheProcessorRunsMatchesTheBytes) {
    std::vector<std::pair<const char*, std::function<int(const std::uint32_t*, std::uint8_t*, int)>>> forms = {
        {"packRow", [](const std::uint32_t* s, std::uint8_t* d, int w) { packRow(s, d, w); return w; }},
        {"packRow with a next row", [](const std::uint32_t* s, std::uint8_t* d, int w) { packRow(s, d, w, s); return w; }},
        {"plain", [](const std::uint32_t*, std::uint8_t*, int) { return 0; }},
    };
    if (raster::processorHasSsse3()) forms.emplace_back("ssse3", pictures::dib::packRowSsse3);
    if (pictures::dib::packingHasByteShuffle()) {
        forms.emplace_back("byte shuffle", [](const std::uint32_t* s, std::uint8_t* d, int w) {
            return pictures::dib::packRowByteShuffle(s, d, w, s);
        });
    }
    for (const auto& [name, form] : forms) {
        SCOPED_TRACE(name);
        for (int width : {0, 1, 3, 4, 5, 15, 16, 17, 63, 64, 65, 79, 80, 127, 128, 129, 191, 255, 1000}) {
            const auto pixels = randomPixels(width, static_cast<unsigned>(width));
            expectPacked(packWith(form, pixels), pixels);
        }
    }
}

}  // namespace
