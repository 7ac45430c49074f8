// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "byte_stream.h"
#include "result.h"

namespace pictures {

struct FileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
};

// A regular file open for reading in pieces, as many bytes as its size said
// when it was opened. Error: "Cannot open file %s", also for folders and
// other files that are not regular.
class FileSource {
public:
    static Result<FileSource> open(const std::string& fileName);
    FileSource(FileSource&& other) noexcept;
    FileSource& operator=(FileSource&&) = delete;
    ~FileSource();

    const ByteSource& bytes() const { return bytes_; }

private:
    explicit FileSource(int fd, std::uint64_t size);
    int fd_;
    ByteSource bytes_;
};

// Reads a whole regular file, as many bytes as its size says (fewer if it
// shrinks meanwhile). Error: "Cannot open file %s", also for folders and
// other files that are not regular.
Result<FileBytes> readWholeFile(const std::string& fileName);

// Writes a file without harming what the user keeps there. A symbolic link
// is followed and the file it points to written. The target must be one the
// user may write (or a new name in a folder that takes files); a file the
// user may not write stays as it was.
// - A new file, or an ordinary file with one link whose folder takes a new
//   file: the bytes go to a temporary file beside it, flushed to disk and
//   renamed over the target, keeping the old file's permission bits and
//   owner. A failure leaves the old file (or no file) and no temporary.
// - Otherwise (several hard links, a folder that takes no new file, an owner
//   that cannot be given to a new file): the file is written where it is, so
//   its links and owner stay. The bytes are counted and their room reserved
//   before the first old byte is overwritten, and a write that still fails
//   puts the old bytes back.
// `produce` passes the bytes to the sink and fails when it gave up (or the
// sink failed); it may be run twice. Error: "Cannot create file %s", whatever
// `produce` failed with.
Result<void> writeFileSafely(const std::string& fileName,
                             const std::function<Result<void>(const ByteSink&)>& produce);

}  // namespace pictures
