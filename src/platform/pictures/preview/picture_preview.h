// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "pictures/byte_stream.h"
#include "pictures/picture.h"
#include "pictures/result.h"

// A picture file shown small, as a file dialog's preview shows it: what the
// picture control would show for the file (renderPicture of loadPicture),
// fitted into a box. It is made at the box's size rather than at the
// picture's, so that a large picture costs little more than the box.
namespace pictures {

struct PreviewSize {
    int width = 0;
    int height = 0;
};

// The largest size within the box with the picture's aspect, each side
// rounded down and at least 1; smaller pictures are enlarged to it.
PreviewSize previewSize(int width, int height, int boxWidth, int boxHeight);

// For each of `out` samples spread over `in` pixels, the pixel under the
// sample's centre (the one before where the centre falls on an edge), in
// ascending order: the picks of Qt's scaling without smoothing, which the
// preview has always had.
std::vector<int> sampleColumns(int in, int out);
std::vector<int> sampleRows(int in, int out);

// `image` scaled to width x height, each pixel the one its samples pick.
ArgbImage scaleNearest(const ArgbImage& image, int width, int height);

// The file's picture at previewSize of its own size: a bitmap sampled from
// the file without decoding the rest (its pixels are those scaleNearest
// takes from the whole picture), an icon's shown image sampled likewise, a
// metafile larger than the box played at the preview's size (a smaller one
// is played at its own and enlarged). Errors: those of loadPicture. Throws std::bad_alloc
// when memory cannot hold the box.
Result<ArgbImage> loadPreview(const std::string& fileName, int boxWidth, int boxHeight);

// The bitmap part of loadPreview, over the bytes of a BMP file.
Result<ArgbImage> previewBmp(const ByteSource& source, int boxWidth, int boxHeight);
// The icon part, over the bytes of an icon file.
Result<ArgbImage> previewIcon(const std::uint8_t* data, std::size_t size, int boxWidth, int boxHeight);

}  // namespace pictures
