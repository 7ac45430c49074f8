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
//   file: the bytes go to a temporary file beside it, ".NAME.huabu-save-PID-N",
//   flushed to disk and renamed over the target, keeping the old file's
//   permission bits and owner. A kill at any moment leaves the old file or
//   the new, whole; a failure leaves the old file (or no file) and no
//   temporary. Temporaries of the same target that killed saves left are
//   removed first.
// - Otherwise (several hard links, a folder that takes no new file, an owner
//   that cannot be given to a new file): the file is written where it is, so
//   its links and owner stay. A kill part way would leave it half old, half
//   new, so the new bytes are first written whole and flushed to
//   "NAME.huabu-saving.EXT" beside it, or in the cache folder
//   ($XDG_CACHE_HOME/huabu, ~/.cache/huabu) when its folder takes no file,
//   and that copy is removed once the target holds them. The room is
//   reserved before the first old byte is overwritten, and a write that
//   still fails puts the old bytes back.
// `produce` passes the bytes to the sink and fails when it gave up (or the
// sink failed); it is run twice for a save in place, and must pass the same
// bytes each time. Error: "Cannot create file %s", whatever `produce` failed
// with; also when no copy could be kept.
Result<void> writeFileSafely(const std::string& fileName,
                             const std::function<Result<void>(const ByteSink&)>& produce);

// A file size limit (ulimit -f) kills a process that writes past it unless
// SIGXFSZ is ignored; ignored, the write fails and the save says so. Called
// at the start of every program that saves.
void ignoreFileSizeLimitSignal();

}  // namespace pictures
