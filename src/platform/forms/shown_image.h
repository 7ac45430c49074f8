// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include "pictures/picture.h"

namespace forms {

// A rendered picture as Qt draws it; empty for an empty picture. Throws
// std::bad_alloc when memory cannot hold it (Qt would give a null image).
QImage toQImage(const pictures::ArgbImage& argb);

}  // namespace forms
