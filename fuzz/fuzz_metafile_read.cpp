// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a metafile of either form: read, and convert to the old form.
#include <cstddef>
#include <cstdint>

#include "fuzz_limit.h"
#include "pictures/metafile/metafile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::limitPictures(16) ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto metafile = pictures::readMetafile(data, size);
    if (metafile) {
        const auto placeable = pictures::encodeMetafile(metafile.value(), pictures::Metafile::Form::Placeable);
        // What we write must read back.
        if (!pictures::readMetafile(placeable.data(), placeable.size())) __builtin_trap();
    }
    return 0;
}
