// Whole-file reads and replace-by-rename writes on POSIX file descriptors.
#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <new>

namespace pictures {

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
    // Closes now so that a late write error is seen.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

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

// Creates a file no one else has in `folder`, with the permission bits the
// umask gives a new file.
int createTemporary(const std::string& folder, std::string& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/.huabu-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

Result<FileBytes> readWholeFile(const std::string& fileName) {
    Descriptor fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return Result<FileBytes>::failure(cannotOpen(fileName));
    }
    FileBytes file;
    const std::size_t size = static_cast<std::size_t>(st.st_size);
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

Status writeFileSafely(const std::string& fileName, const std::function<bool(const ByteSink&)>& produce) {
    const std::string target = followLinks(fileName);
    const std::string folder = folderOf(target);
    std::string temporary;
    Descriptor fd(createTemporary(folder, temporary));
    if (fd.get() < 0) return cannotCreate(fileName);

    struct stat existing;
    bool ok = true;
    if (::stat(target.c_str(), &existing) == 0) {
        ok = S_ISREG(existing.st_mode) && ::fchmod(fd.get(), existing.st_mode & 07777) == 0;
    }
    const ByteSink sink = [&](const std::uint8_t* bytes, std::size_t size) { return writeAll(fd.get(), bytes, size); };
    ok = ok && produce(sink) && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return cannotCreate(fileName);
    }
    Descriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() >= 0) ::fsync(folderFd.get());
    return std::nullopt;
}

}  // namespace pictures
