// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile.h"
#include "metafile_header.h"
#include "metafile_players.h"
#include "playback_canvas.h"

namespace pictures {

// Plays a metafile's records onto a canvas and hands back the pixels, as a surface or copied into
// an ArgbImage. Overloads without a size use the picture's own.
raster::Surface playMetafileSurface(const Metafile& m) { return playMetafileSurface(m, m.width, m.height); }

raster::Surface playMetafileSurface(const Metafile& m, int width, int height) {
    using namespace metafile;
    // The picture's own size must pass even when another is asked for. The product is taken in 64
    // bits, since 65536 by 65536 overflows 32.
    if (m.width <= 0 || m.height <= 0 || std::uint64_t(m.width) * std::uint64_t(m.height) > maxPicturePixels())
        return raster::Surface(0, 0);
    if (width <= 0 || height <= 0 || std::uint64_t(width) * std::uint64_t(height) > maxPicturePixels())
        return raster::Surface(0, 0);
    // The same budget goes to the canvas and the player, so both draw on one allowance.
    PlaybackBudget budget(m);
    PlaybackCanvas canvas(width, height, budget);
    if (m.form == Metafile::Form::Enhanced) playEnhancedRecords(m, canvas, budget, width, height);
    else playPlaceableRecords(m, canvas, budget, width, height);
    return canvas.release();
}

ArgbImage playMetafile(const Metafile& m) { return playMetafile(m, m.width, m.height); }

// A refused size arrives as an empty surface and leaves as an image of no pixels.
ArgbImage playMetafile(const Metafile& m, int width, int height) {
    const raster::Surface played = playMetafileSurface(m, width, height);
    ArgbImage out;
    out.width = played.width();
    out.height = played.height();
    out.pixels.assign(played.bits(), played.bits() + std::size_t(out.width) * out.height);
    return out;
}

}  // namespace pictures
