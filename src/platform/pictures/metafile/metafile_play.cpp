// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile.h"
#include "metafile_header.h"
#include "metafile_players.h"
#include "playback_canvas.h"

namespace pictures {

ArgbImage playMetafile(const Metafile& m) { return playMetafile(m, m.width, m.height); }

ArgbImage playMetafile(const Metafile& m, int width, int height) {
    using namespace metafile;
    if (m.width <= 0 || m.height <= 0 || std::uint64_t(m.width) * std::uint64_t(m.height) > maxPicturePixels()) return {};
    if (width <= 0 || height <= 0 || std::uint64_t(width) * std::uint64_t(height) > maxPicturePixels()) return {};
    PlaybackBudget budget(m);
    PlaybackCanvas canvas(width, height, budget);
    if (m.form == Metafile::Form::Enhanced) playEnhancedRecords(m, canvas, budget, width, height);
    else playPlaceableRecords(m, canvas, budget, width, height);
    return canvas.take();
}

}  // namespace pictures
