// TODO: placeholder until the codecs land.
#include "picture_file.h"

namespace pictures {

Result<Picture> loadPicture(const std::string&) { return Result<Picture>::failure("Bitmap image is not valid"); }
Status savePicture(const Picture&, const std::string&) { return std::nullopt; }
ArgbImage renderPicture(const Picture&) { return {}; }

}  // namespace pictures
