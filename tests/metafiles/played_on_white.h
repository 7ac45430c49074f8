// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "metafile_bytes.h"
#include "pictures/metafile/metafile.h"

namespace metafiletest {

// A metafile file's picture as the picture control shows it: 0x00RRGGBB a
// pixel, white where nothing was drawn; empty, and the test failed, when the
// file is not read.
inline std::vector<std::uint32_t> playedOnWhite(const Bytes& file) {
    auto m = pictures::readMetafile(file.data(), file.size());
    if (!m.ok()) {
        ADD_FAILURE() << m.error();
        return {};
    }
    const pictures::ArgbImage img = pictures::playMetafile(m.value());
    std::vector<std::uint32_t> shown;
    shown.reserve(img.pixels.size());
    for (std::uint32_t p : img.pixels) shown.push_back((p >> 24) == 0 ? 0xFFFFFFu : p & 0xFFFFFFu);
    return shown;
}

}  // namespace metafiletest
