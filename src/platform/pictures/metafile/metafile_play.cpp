// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile.h"
#include "metafile_header.h"
#include "metafile_players.h"
#include "playback_canvas.h"

namespace pictures {

ArgbImage playMetafile(const Metafile& m) {
    using namespace metafile;
    if (m.width <= 0 || m.height <= 0 || std::uint64_t(m.width) * std::uint64_t(m.height) > maxPicturePixels()) return {};
    PlaybackBudget budget(m);
    PlaybackCanvas canvas(m.width, m.height, budget);
    if (m.form == Metafile::Form::Enhanced) playEnhancedRecords(m, canvas, budget, m.width, m.height);
    else playPlaceableRecords(m, canvas, budget, m.width, m.height);
    return canvas.take();
}

}  // namespace pictures
