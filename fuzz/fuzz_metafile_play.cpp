// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a metafile: read and play every record, text included, at
// its own size and at a preview's.
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_limit.h"
#include "pictures/metafile/metafile.h"
#include "pictures/preview/picture_preview.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Must precede the QGuiApplication constructor, which reads the variable to choose its
    // platform; offscreen needs no display. The final 1 replaces any value already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    fuzz::limitPictures(20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto metafile = pictures::readMetafile(data, size);
    if (metafile) {
        const auto image = pictures::playMetafile(metafile.value());
        if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) __builtin_trap();
        // The last input byte also picks the preview box, from 8 to 157 pixels square: a byte of
        // 200 gives 8 + 50 = 58. Empty input gives 8.
        const int box = 8 + (size > 0 ? data[size - 1] % 150 : 0);
        const pictures::PreviewSize fitted = pictures::previewSize(image.width, image.height, box, box);
        const auto preview = pictures::playMetafile(metafile.value(), fitted.width, fitted.height);
        // The preview must have exactly the fitted size, unless the full-size playing gave no
        // pixels.
        if (!image.pixels.empty() && (preview.width != fitted.width || preview.height != fitted.height))
            __builtin_trap();
    }
    return 0;
}
