// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Comparing a loaded picture with reference renderings, by the rules of the
// test pictures' README: bitmaps exact (16-bit sources within one level),
// icons by opaque, translucent and transparent pixels, metafiles coarsely.

#include <string>

#include "pictures/picture.h"

namespace picturetest {

struct Comparison {
    bool matches = false;
    std::string detail;  // what differed, or the agreement reached
};

enum class Rule { Bitmap, Bitmap16, Icon, Metafile };

// `reference` is a PNG or BMP file; a reference that cannot be read never matches.
Comparison compareWithReference(const pictures::ArgbImage& shown, const std::string& reference, Rule rule);

// Keeps NAME.actual.png and NAME.diff.png in the test's build folder, to look at.
void keepFailure(const pictures::ArgbImage& shown, const std::string& reference, const std::string& name);

}  // namespace picturetest
