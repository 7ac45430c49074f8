// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "metafile_target.h"
#include "pictures/picture.h"

namespace pictures::metafile {

// Plays the records of a metafile readMetafile accepted onto `target`, fitted
// to `width` x `height` device pixels. Records that are not understood or
// whose contents are out of range are skipped.
void playEnhancedRecords(const Metafile& m, DrawTarget& target, int width, int height);
void playPlaceableRecords(const Metafile& m, DrawTarget& target, int width, int height);

}  // namespace pictures::metafile
