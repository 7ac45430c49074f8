// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the processor running the program offers beyond the baseline the
// program is built for, asked once each; always false off x86-64. Pixel
// loops that have a faster form choose it with these.
namespace raster {

bool processorHasSsse3();
bool processorHasAvx2();

}  // namespace raster
