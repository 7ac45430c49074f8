// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "metafile_budget.h"
#include "metafile_target.h"
#include "pictures/picture.h"

namespace pictures::metafile {

// Plays the records of a metafile readMetafile accepted onto `target`, fitted
// to `width` x `height` device pixels. Records that are not understood or
// whose contents are out of range are skipped; playback stops once `budget`
// is spent.
void playEnhancedRecords(const Metafile& m, DrawTarget& target, PlaybackBudget& budget, int width, int height);
void playPlaceableRecords(const Metafile& m, DrawTarget& target, PlaybackBudget& budget, int width, int height);

}  // namespace pictures::metafile
