#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "pictures/dib/bmp_codec.h"
#include "result.h"

namespace pictures {

struct FileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
};

// Reads a whole regular file, as many bytes as its size says (fewer if it
// shrinks meanwhile). Error: "Cannot open file %s", also for folders and
// other files that are not regular.
Result<FileBytes> readWholeFile(const std::string& fileName);

// Writes a file so that a failure leaves what was there before: the bytes go
// to a new file in the same folder, which is flushed to disk and then renamed
// over the target. An existing target keeps its permission bits; a symbolic
// link is followed and the file it points to replaced. `produce` passes the
// bytes to the sink and returns false when it gave up.
// Error: "Cannot create file %s"; no temporary file is left behind.
Status writeFileSafely(const std::string& fileName, const std::function<bool(const ByteSink&)>& produce);

}  // namespace pictures
