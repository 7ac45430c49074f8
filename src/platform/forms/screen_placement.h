// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>

namespace forms {

// Where a window of rectangle `window` goes so that it lies within `area`
// (a screen's available area): each way it fits, it keeps its place or
// moves just far enough to come inside; each way it is larger than the
// area, it starts at the area's edge, so that its top left (title bar and
// menu) stays on the screen.
QPoint placeWithin(const QRect& window, const QRect& area);

}  // namespace forms
