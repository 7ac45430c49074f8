// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "metafile_drawing_state.h"

// The faces text of the records is drawn in. The families are named
// outright, so that the picture does not depend on how fontconfig is set up
// on the machine: the faces that keep the widths of the common faces of the
// recording systems where there are such, else a sans, serif or mono face by
// the font's pitch and family.
namespace pictures::metafile {

QString fontFamily(const Font& font);
// Text in a symbol font holds the font's own codes, in the low 256 or in the
// private range at U+F000; these become the characters they show.
QString symbolText(const QString& text);
bool isSymbolFont(const Font& font);

}  // namespace pictures::metafile
