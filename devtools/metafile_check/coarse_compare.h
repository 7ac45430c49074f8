// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/picture.h"

namespace metafiletest {

// The coarse agreement of two renderings: `actual` is scaled to the size of
// `expected`, both are laid on white and averaged in 4-pixel cells, and a
// cell that is not white in either agrees when a cell of the other within
// one cell's shift has every channel within 64. Returns the share of
// agreeing cells (1 when no cell has anything drawn).
double coarseAgreement(const pictures::ArgbImage& actual, const pictures::ArgbImage& expected);

}  // namespace metafiletest
