// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictures/picture.h"
#include "pictures/result.h"
#include "raster/surface.h"

namespace pictures {

// Reads an enhanced metafile or a placeable old-form metafile, told apart by
// their contents. Errors: "Metafile is not valid", "Stream read error".
Result<Metafile> readMetafile(const std::uint8_t* data, std::size_t size);

// Plays the records at the metafile's own size onto a surface of their own,
// whose pixels are straight ARGB (QImage::Format_ARGB32): transparent where
// nothing was drawn. Records that are not drawn are skipped. A size that is
// refused gives a 0 x 0 surface.
raster::Surface playMetafileSurface(const Metafile& metafile);
// The same played at width x height: its frame fills that size, and its
// work is bounded as at its own size.
raster::Surface playMetafileSurface(const Metafile& metafile, int width, int height);
// The same pixels as an image.
ArgbImage playMetafile(const Metafile& metafile);
// The same picture played at width x height: its frame fills that size, and
// its work is bounded as at its own size.
ArgbImage playMetafile(const Metafile& metafile, int width, int height);

// The file bytes in the requested form: the bytes as read when the form is
// the one they were read in, otherwise the records converted.
std::vector<std::uint8_t> encodeMetafile(const Metafile& metafile, Metafile::Form form);

}  // namespace pictures
