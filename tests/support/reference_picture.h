// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reference pictures for tests: reading one (BMP or PNG), counting the pixels
// a drawn picture has otherwise, and keeping the drawn picture and a map of
// the differences where a person can look at them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace reference {

// Pixels as 0xAARRGGBB, top row first, no padding between rows: the layout
// of the drawing surface and of a loaded picture, seen without a copy.
struct Pixels {
    const std::uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::uint32_t at(int x, int y) const { return data[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    Pixels pixels() const { return {argb.data(), width, height}; }
};

// Reads a BMP or PNG file, whatever its depth; nothing when it cannot be read.
std::optional<Picture> readPicture(const std::string& path);

// Whether a drawn pixel stands for the reference pixel.
using SamePixel = bool (*)(std::uint32_t drawn, std::uint32_t reference);

// The 24 colour bits are equal; alpha is not looked at.
bool sameColour(std::uint32_t drawn, std::uint32_t reference);

// The pixels of `drawn` that are not the same as the reference's; -1 when
// the sizes differ.
long countDiffering(Pixels drawn, Pixels reference, SamePixel same = sameColour);

// Keeps NAME.actual.png (the drawn picture) and, when the sizes agree,
// NAME.diff.png (the reference faded, the differing pixels red) in `folder`,
// by default the calling test's build folder. Returns the path of the
// picture to look at: the diff, or the drawn picture when the sizes differ.
std::string keepFailure(const std::string& name, Pixels drawn, Pixels reference, SamePixel same = sameColour,
                        const std::string& folder = HUABU_FAILURE_FOLDER);

}  // namespace reference
