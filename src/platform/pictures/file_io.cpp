// SPDX-License-Identifier: GPL-3.0-or-later
// Reads of whole files or of pieces, and writes that replace by rename where
// that is safe and write in place where a rename would lose the file's links
// or owner.
#include "file_io.h"

#include "save_files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdint>
#include <new>
#include <utility>

namespace pictures {

using saving::folderOf;

namespace {

constexpr int kMaxLinkDepth = 40;

std::string cannotOpen(const std::string& name) { return "Cannot open file " + name; }
std::string cannotCreate(const std::string& name) { return "Cannot create file " + name; }

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now so that a late write error is seen.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The file a chain of symbolic links ends at (which need not exist yet).
std::string followLinks(std::string path) {
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0) return path;
        const std::string link(target, static_cast<std::size_t>(n));
        path = link[0] == '/' ? link : folderOf(path) + "/" + link;
    }
    return path;
}

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Opens a regular file for reading, -1 for anything else. A pipe, a socket
// or a device would make the read wait for ever or never end, so the name
// is looked at before it is opened (opening some devices does something),
// opened without waiting for a writer, and looked at again once open. A
// file whose size says 0 but which has bytes (those of /proc) has no size
// to read to, and is refused too; a truly empty file is read as empty.
int openRegularFile(const std::string& fileName, std::uint64_t& size) {
    struct stat st;
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    Descriptor fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    if (st.st_size == 0) {
        std::uint8_t probe;
        ssize_t n;
        while ((n = ::pread(fd.get(), &probe, 1, 0)) < 0 && errno == EINTR) {
        }
        if (n != 0) return -1;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return -1;
    size = static_cast<std::uint64_t>(st.st_size);
    return fd.release();
}

}  // namespace

FileSource::FileSource(int fd, std::uint64_t size) : fd_(fd) {
    bytes_.size = size;
    bytes_.read = [fd](std::uint64_t offset, std::uint8_t* into, std::size_t size) {
        while (size > 0) {
            const ssize_t n = ::pread(fd, into, size, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            into += n;
            size -= static_cast<std::size_t>(n);
            offset += static_cast<std::uint64_t>(n);
        }
        return true;
    };
}

FileSource::FileSource(FileSource&& other) noexcept : fd_(other.fd_), bytes_(std::move(other.bytes_)) {
    other.fd_ = -1;
}

FileSource::~FileSource() {
    if (fd_ >= 0) ::close(fd_);
}

Result<FileSource> FileSource::open(const std::string& fileName) {
    std::uint64_t size = 0;
    const int fd = openRegularFile(fileName, size);
    if (fd < 0) return Result<FileSource>::failure(cannotOpen(fileName));
    return FileSource(fd, size);
}

Result<FileBytes> readWholeFile(const std::string& fileName) {
    std::uint64_t fileSize = 0;
    Descriptor fd(openRegularFile(fileName, fileSize));
    if (fd.get() < 0) return Result<FileBytes>::failure(cannotOpen(fileName));
    FileBytes file;
    const std::size_t size = static_cast<std::size_t>(fileSize);
    try {
        file.data.reset(new std::uint8_t[size == 0 ? 1 : size]);
    } catch (const std::bad_alloc&) {
        return Result<FileBytes>::failure(cannotOpen(fileName));
    }
    while (file.size < size) {
        const ssize_t n = ::read(fd.get(), file.data.get() + file.size, size - file.size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Result<FileBytes>::failure(cannotOpen(fileName));
        if (n == 0) break;
        file.size += static_cast<std::size_t>(n);
    }
    return file;
}

namespace {

using Producer = std::function<Result<void>(const ByteSink&)>;

enum class Outcome { Written, Failed, NoTemporary };

// Whether a save in place makes the file or overwrites the one there.
enum class Target { New, Existing };

// A sink's failure carries the message the save gives the user.
ByteSink sinkTo(const std::function<bool(const std::uint8_t*, std::size_t)>& write, const std::string& fileName) {
    return [write, &fileName](const std::uint8_t* bytes, std::size_t size) -> Result<void> {
        if (write(bytes, size)) return {};
        return Result<void>::failure(cannotCreate(fileName));
    };
}

void syncFolder(const std::string& folder) {
    Descriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() >= 0) ::fsync(folderFd.get());
}

bool mayMakeFilesIn(const std::string& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Writes a temporary file beside `target` and renames it over it. `existing`
// is the target's state when there is one: the new file takes its owner and
// permission bits, and when the owner cannot be given the temporary is
// dropped and NoTemporary returned, as when the folder takes no new file.
Outcome replaceThroughTemporary(const std::string& target, const std::string& fileName, const struct stat* existing,
                                const Producer& produce) {
    const std::string folder = folderOf(target);
    std::string temporary;
    Descriptor fd(saving::createTemporary(folder, target, 0666, temporary));
    if (fd.get() < 0) return Outcome::NoTemporary;
    if (existing) {
        struct stat made;
        const bool ownerKept = ::fstat(fd.get(), &made) == 0 &&
                               ((made.st_uid == existing->st_uid && made.st_gid == existing->st_gid) ||
                                ::fchown(fd.get(), existing->st_uid, existing->st_gid) == 0);
        if (!ownerKept || ::fchmod(fd.get(), existing->st_mode & 07777) != 0) {
            ::unlink(temporary.c_str());
            return Outcome::NoTemporary;
        }
    }
    const ByteSink sink = sinkTo(
        [&](const std::uint8_t* bytes, std::size_t size) { return writeAll(fd.get(), bytes, size); }, fileName);
    bool ok = produce(sink).ok() && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return Outcome::Failed;
    }
    syncFolder(folder);
    return Outcome::Written;
}

bool writeAllAt(int fd, const std::uint8_t* bytes, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, bytes, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

// The old contents, kept so that a write that fails part way can put them
// back. Empty when the file cannot be read (a write-only file).
FileBytes oldContents(const std::string& target) {
    auto old = readWholeFile(target);
    return old ? old.take() : FileBytes{};
}

// Writes the new bytes, whole and flushed, to a file of their own before a
// save in place overwrites anything: beside the target where its folder
// takes files, else in the cache folder. Written under a temporary name and
// named only when whole, so that a file with the copy's name is always a
// whole picture. Returns the copy's path (empty when no folder took it) and
// the bytes' count in `length`.
std::string keepNewCopy(const std::string& target, const std::string& fileName, const struct stat* existing,
                        const Producer& produce, std::size_t& length) {
    const std::string beside = folderOf(target);
    for (const bool inCache : {false, true}) {
        if (!inCache && !mayMakeFilesIn(beside)) continue;
        const std::string folder = inCache ? saving::cacheFolder() : beside;
        if (folder.empty()) continue;
        if (inCache) saving::removeStaleTemporaries(folder, target);
        std::string temporary;
        // Beside the target the copy is as private as the target; the cache
        // folder is the user's alone.
        Descriptor fd(saving::createTemporary(folder, target, inCache ? 0600 : 0666, temporary));
        if (fd.get() < 0) continue;
        bool ok = inCache || !existing || ::fchmod(fd.get(), existing->st_mode & 0777) == 0;
        length = 0;
        const ByteSink sink = sinkTo(
            [&](const std::uint8_t* bytes, std::size_t size) {
                length += size;
                return writeAll(fd.get(), bytes, size);
            },
            fileName);
        ok = ok && produce(sink).ok() && ::fsync(fd.get()) == 0;
        ok = fd.close() && ok;
        const std::string copy = ok ? saving::nameCopy(temporary, folder, target) : std::string();
        if (copy.empty()) {
            ::unlink(temporary.c_str());
            continue;
        }
        syncFolder(folder);
        return copy;
    }
    return {};
}

// Writes over the file where it is, which a kill part way would leave half
// old and half new: so the new bytes are first kept whole in a copy of their
// own, removed once the target holds them. The new length is checked
// against the file size limit and its room reserved before the first old
// byte is overwritten, so that a full disk or the limit fails with the old
// file as it was; a write that fails all the same puts the old bytes back.
Result<void> writeInPlace(const std::string& target, const std::string& fileName, Target kind,
                          const Producer& produce) {
    const auto failed = [&] { return Result<void>::failure(cannotCreate(fileName)); };
    const bool create = kind == Target::New;
    Descriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0), 0666));
    if (fd.get() < 0) return failed();
    struct stat before;
    if (::fstat(fd.get(), &before) != 0 || !S_ISREG(before.st_mode)) return failed();
    std::size_t length = 0;
    const std::string copy = keepNewCopy(target, fileName, create ? nullptr : &before, produce, length);
    if (copy.empty()) {
        if (create) ::unlink(target.c_str());
        return failed();
    }
    const FileBytes old = create ? FileBytes{} : oldContents(target);
    const off_t oldLength = before.st_size;
    // The copy goes once the target is whole, old or new; when the old bytes
    // cannot be put back it stays, the one whole picture.
    auto giveUp = [&] {
        bool whole = true;
        if (create) {
            ::unlink(target.c_str());
        } else {
            whole = old.size == static_cast<std::size_t>(oldLength) &&
                    writeAllAt(fd.get(), old.data.get(), old.size, 0) && ::ftruncate(fd.get(), oldLength) == 0 &&
                    ::fsync(fd.get()) == 0;
        }
        if (whole) ::unlink(copy.c_str());
        return failed();
    };
    // The room is reserved past the old end without moving it, so that
    // until the first write the file is still the old one, whole.
    rlimit sizeLimit{};
    const bool overLimit = ::getrlimit(RLIMIT_FSIZE, &sizeLimit) == 0 && sizeLimit.rlim_cur != RLIM_INFINITY &&
                           length > sizeLimit.rlim_cur;
    if (overLimit || (length > 0 && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length)) != 0 &&
                      errno != EOPNOTSUPP && errno != ENOSYS)) {
        if (create) ::unlink(target.c_str());
        ::unlink(copy.c_str());
        return failed();
    }
    off_t offset = 0;
    const ByteSink sink = sinkTo(
        [&](const std::uint8_t* bytes, std::size_t size) {
            if (!writeAllAt(fd.get(), bytes, size, offset)) return false;
            offset += static_cast<off_t>(size);
            return true;
        },
        fileName);
    if (!produce(sink) || static_cast<std::size_t>(offset) != length || ::ftruncate(fd.get(), offset) != 0 ||
        ::fsync(fd.get()) != 0)
        return giveUp();
    if (!fd.close()) return failed();
    ::unlink(copy.c_str());
    return {};
}

}  // namespace

void ignoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

Result<void> writeFileSafely(const std::string& fileName, const Producer& produce) {
    const auto failed = [&] { return Result<void>::failure(cannotCreate(fileName)); };
    const std::string target = followLinks(fileName);
    struct stat existing;
    if (::stat(target.c_str(), &existing) != 0) {
        if (errno != ENOENT) return failed();
        saving::removeStaleTemporaries(folderOf(target), target);
        switch (replaceThroughTemporary(target, fileName, nullptr, produce)) {
        case Outcome::Written: return {};
        case Outcome::Failed: return failed();
        case Outcome::NoTemporary: break;
        }
        return writeInPlace(target, fileName, Target::New, produce);
    }
    // Devices and pipes are not picture files, and a pipe without a reader
    // would hang the save.
    if (!S_ISREG(existing.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return failed();
    // Before writing: what killed saves left may be the room this one needs.
    saving::removeStaleTemporaries(folderOf(target), target);
    if (existing.st_nlink == 1) {
        switch (replaceThroughTemporary(target, fileName, &existing, produce)) {
        case Outcome::Written: return {};
        case Outcome::Failed: return failed();
        case Outcome::NoTemporary: break;
        }
    }
    return writeInPlace(target, fileName, Target::Existing, produce);
}

}  // namespace pictures
