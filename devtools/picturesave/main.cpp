// SPDX-License-Identifier: GPL-3.0-or-later
// picturesave FILE TARGET: loads a picture file as the program does and
// saves it to TARGET as the program does. Prints "saving" once the picture
// is loaded and the save begins, so that a script can time a kill across
// the write alone.
#include <cstdio>

#include "pictures/file_io.h"
#include "pictures/picture_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picturesave FILE TARGET\n");
        return 2;
    }
    pictures::ignoreFileSizeLimitSignal();
    auto picture = pictures::loadPicture(argv[1]);
    if (!picture) {
        std::fprintf(stderr, "%s\n", picture.error().c_str());
        return 1;
    }
    std::printf("saving\n");
    std::fflush(stdout);
    const auto saved = pictures::savePicture(picture.value(), argv[2]);
    if (!saved) {
        std::fprintf(stderr, "%s\n", saved.error().c_str());
        return 1;
    }
    return 0;
}
