// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of a picture file, chosen by its extension as loadPicture
// chooses. Bitmaps are sampled from the file (bmp_preview.cpp); icons
// (icon_preview.cpp) and metafiles are read whole as opening reads them.
#include "picture_preview.h"

#include <algorithm>

#include "pictures/file_io.h"
#include "pictures/metafile/metafile.h"
#include "pictures/picture_file.h"

namespace pictures {

PreviewSize previewSize(int width, int height, int boxWidth, int boxHeight) {
    if (width <= 0 || height <= 0) return {};
    PreviewSize size;
    const std::int64_t widthAtBoxHeight = std::int64_t(boxHeight) * width / height;
    if (widthAtBoxHeight <= boxWidth) {
        size = {static_cast<int>(widthAtBoxHeight), boxHeight};
    } else {
        size = {boxWidth, static_cast<int>(std::int64_t(boxWidth) * height / width)};
    }
    return {std::max(size.width, 1), std::max(size.height, 1)};
}

namespace {

// Qt's nearest-neighbour scaling, whose look the preview keeps: each sample
// is taken a hair (one unit of 16.16 fixed point) before its centre, so
// that a centre on a pixel edge takes the pixel before it. Along a row the
// step is added sample after sample; each row is worked out afresh.
constexpr double kFixedOne = 65536.0;

struct SampleStep {
    double scale;     // picture pixels a sample
    double offset;    // where the first sample is taken, less its half
    int in;

    int clamp(std::int64_t fixed) const {
        return static_cast<int>(std::clamp<std::int64_t>(fixed >> 16, 0, in - 1));
    }
};

SampleStep stepOf(int in, int out) {
    const double shrink = double(out) / in;
    return {1.0 / shrink, -(shrink / kFixedOne) / shrink, in};
}

}  // namespace

std::vector<int> sampleColumns(int in, int out) {
    std::vector<int> positions(static_cast<std::size_t>(std::max(out, 0)));
    if (in <= 0 || out <= 0) return positions;
    const SampleStep step = stepOf(in, out);
    const auto advance = static_cast<std::int64_t>(step.scale * kFixedOne);
    auto fixed = static_cast<std::int64_t>((step.scale * 0.5 + step.offset) * kFixedOne);
    for (int& position : positions) {
        position = step.clamp(fixed);
        fixed += advance;
    }
    return positions;
}

std::vector<int> sampleRows(int in, int out) {
    std::vector<int> positions(static_cast<std::size_t>(std::max(out, 0)));
    if (in <= 0 || out <= 0) return positions;
    const SampleStep step = stepOf(in, out);
    for (int i = 0; i < out; ++i)
        positions[std::size_t(i)] =
            step.clamp(static_cast<std::int64_t>((step.scale * (i + 0.5) + step.offset) * kFixedOne));
    return positions;
}

ArgbImage scaleNearest(const ArgbImage& image, int width, int height) {
    ArgbImage out;
    if (image.width <= 0 || image.height <= 0 || width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;
    out.pixels.resize(std::size_t(width) * height);
    const std::vector<int> cols = sampleColumns(image.width, width);
    const std::vector<int> rows = sampleRows(image.height, height);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* src = image.pixels.data() + std::size_t(rows[std::size_t(y)]) * image.width;
        std::uint32_t* dst = out.pixels.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) dst[x] = src[cols[std::size_t(x)]];
    }
    return out;
}

Result<ArgbImage> loadPreview(const std::string& fileName, int boxWidth, int boxHeight) {
    auto kind = pictureKindOf(fileName);
    if (!kind) return Result<ArgbImage>::failure(kind.error());
    if (kind.value() == "bmp") {
        auto file = FileSource::open(fileName);
        if (!file) return Result<ArgbImage>::failure(file.error());
        return previewBmp(file.value().bytes(), boxWidth, boxHeight);
    }
    auto file = readWholeFile(fileName);
    if (!file) return Result<ArgbImage>::failure(file.error());
    if (kind.value() == "ico") {
        return previewIcon(file.value().data.get(), file.value().size, boxWidth, boxHeight);
    }
    auto metafile = readMetafile(file.value().data.get(), file.value().size);
    if (!metafile) return Result<ArgbImage>::failure(metafile.error());
    const Metafile& m = metafile.value();
    const PreviewSize size = previewSize(m.width, m.height, boxWidth, boxHeight);
    // A picture that fits the box is played at its own size and enlarged,
    // as it always was: played larger its lines would be thinner than its
    // enlarged pixels.
    if (size.width >= m.width && size.height >= m.height) return scaleNearest(playMetafile(m), size.width, size.height);
    return playMetafile(m, size.width, size.height);
}

}  // namespace pictures
