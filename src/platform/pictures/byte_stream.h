// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "result.h"

namespace pictures {

// Receives the bytes of a file being written, in order; a failure stops
// writing.
using ByteSink = std::function<Result<void>(const std::uint8_t* bytes, std::size_t size)>;

// The bytes of a file, read piece by piece where the reader asks, so that a
// large picture never has its whole file in memory beside its pixels.
// `read` fills `size` bytes from `offset` and is false when the file no
// longer holds them (it shrank, or the disk failed).
struct ByteSource {
    std::uint64_t size = 0;
    std::function<bool(std::uint64_t offset, std::uint8_t* into, std::size_t size)> read;
};

}  // namespace pictures
