// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "picture.h"
#include "result.h"

namespace pictures {

// Reads a picture file, its kind chosen by the extension (bmp, ico, emf, wmf
// in any case). Errors: "Unknown picture file extension (.%s)",
// "Cannot open file %s", "Bitmap image is not valid", "Icon image is not
// valid", "Metafile is not valid", "Stream read error".
// A loaded bitmap has a fresh canvas state.
Result<Picture> loadPicture(const std::string& fileName);

// The reader loadPicture picks for the name: its extension in lower case,
// "bmp", "ico", "emf" or "wmf". Error: loadPicture's for other extensions.
Result<std::string> pictureKindOf(const std::string& fileName);

// Writes the picture in its own kind whatever the extension; a metafile is
// written in the placeable form when the name ends in .wmf (any case) or
// when it was read in that form. An empty picture writes nothing and
// succeeds. Error: "Cannot create file %s". A failed save leaves any existing
// file as it was.
Result<void> savePicture(const Picture& picture, const std::string& fileName);

// What the picture control shows for a non-empty picture: the bitmap's
// pixels, the icon's shown image, or the metafile played at its own size.
// Transparent where nothing covers the picture (icons, metafiles).
ArgbImage renderPicture(const Picture& picture);

}  // namespace pictures
