// SPDX-License-Identifier: GPL-3.0-or-later
// Names for the files a save makes beside its target, and the clearing of
// temporaries that killed saves left.
#include "save_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace pictures::saving {

namespace {

constexpr const char* kTemporaryMark = ".huabu-save-";
constexpr const char* kCopyMark = ".huabu-saving";
// Leaves room in a file name (255 bytes) for the marks, a process id and a
// counter.
constexpr std::size_t kMaxNamePart = 200;
constexpr std::size_t kMaxExtension = 16;

std::string wholeFileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The target's file name, cut where it is too long, never inside a
// character.
std::string fileNameOf(const std::string& path) {
    std::string name = wholeFileNameOf(path);
    if (name.size() <= kMaxNamePart) return name;
    std::size_t end = kMaxNamePart;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

std::string temporaryPrefix(const std::string& target) { return "." + fileNameOf(target) + kTemporaryMark; }

// "PID-N" with both numbers plain decimal; 0 when the text is anything else.
pid_t processOf(const std::string& rest) {
    const auto dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size()) return 0;
    for (std::size_t i = 0; i < rest.size(); ++i)
        if (i != dash && (rest[i] < '0' || rest[i] > '9')) return 0;
    if (dash > 9) return 0;
    return static_cast<pid_t>(std::atol(rest.substr(0, dash).c_str()));
}

bool running(pid_t process) { return ::kill(process, 0) == 0 || errno == EPERM; }

bool makeFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) {
        struct stat st;
        return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    return false;
}

}  // namespace

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int createTemporary(const std::string& folder, const std::string& target, mode_t mode, std::string& name) {
    static std::atomic<unsigned> counter{0};
    const std::string prefix = folder + "/" + temporaryPrefix(target) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + std::to_string(counter++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) continue;
        // Where locks are not kept the temporary is still made; it is then
        // never taken for left over, because its lock cannot be had either.
        if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
        return fd;
    }
    return -1;
}

void removeStaleTemporaries(const std::string& folder, const std::string& target) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return;
    const std::string prefix = temporaryPrefix(target);
    const int folderFd = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const pid_t process = processOf(name.substr(prefix.size()));
        if (process <= 0 || running(process)) continue;
        const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        // A shared lock is refused while the writer holds its own, here or,
        // on a network folder, on another machine.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_SH | LOCK_NB) == 0)
            ::unlinkat(folderFd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(listing);
}

std::string cacheFolder() {
    std::string base;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (cache && cache[0] == '/') base = cache;
    else if (home && home[0] == '/') base = std::string(home) + "/.cache";
    else return {};
    const std::string folder = base + "/huabu";
    if (!makeFolder(base) || !makeFolder(folder)) return {};
    return folder;
}

std::string nameCopy(const std::string& temporary, const std::string& folder, const std::string& target) {
    const std::string name = fileNameOf(target), whole = wholeFileNameOf(target);
    const auto dot = whole.find_last_of('.');
    std::string extension = dot == std::string::npos || dot == 0 ? "" : whole.substr(dot);
    if (extension.size() > kMaxExtension) extension.clear();
    for (int number = 1; number <= 100; ++number) {
        const std::string copy = folder + "/" + name + kCopyMark + (number == 1 ? "" : "-" + std::to_string(number)) +
                                 extension;
        // A new link fails where the name is taken, so that no earlier copy
        // is lost; a rename over nothing then drops the temporary's name.
        if (::link(temporary.c_str(), copy.c_str()) == 0) {
            ::unlink(temporary.c_str());
            return copy;
        }
        if (errno == EEXIST) continue;
        // Folders without hard links: a rename that replaces nothing.
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, copy.c_str(), RENAME_NOREPLACE) == 0) return copy;
        if (errno != EEXIST) return {};
    }
    return {};
}

}  // namespace pictures::saving
