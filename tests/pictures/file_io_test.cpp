// SPDX-License-Identifier: GPL-3.0-or-later
// Saving that keeps the user's files: which way each target is written, what
// a failure leaves, and a file the user may not write left alone. Each case
// runs as the user running the tests and, when that is the superuser, again
// as the unprivileged user nobody, for whom permissions bind.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>

#include "pictures/file_io.h"
#include "test_folder.h"

namespace {

namespace fs = std::filesystem;
using picturetest::fileBytes;
using picturetest::TestFolder;
using picturetest::writeBytes;
using Bytes = std::vector<std::uint8_t>;

constexpr uid_t kNobody = 65534;

// What went wrong in one run of a case, gathered as text so that a run in a
// child process can hand it back through a pipe.
class Problems {
public:
    void expect(bool holds, const std::string& what) {
        if (!holds) out_ << what << "; ";
    }
    std::string text() const { return out_.str(); }

private:
    std::ostringstream out_;
};

struct UserRun {
    fs::path folder;  // empty, owned by the user of the run
    bool superuser;   // permissions do not bind this user
    fs::path cache;   // $XDG_CACHE_HOME of the run, owned by its user
};
using Case = std::function<void(const UserRun&, Problems&)>;

std::string runCase(const Case& c, const UserRun& run) {
    ::setenv("XDG_CACHE_HOME", run.cache.c_str(), 1);
    Problems problems;
    c(run, problems);
    return problems.text();
}

// Runs `c` as the current user and, as root, again as nobody in a forked
// child, so that the unprivileged paths are tested wherever the tests run.
void asEachUser(const Case& c) {
    TestFolder folder;
    const fs::path own = folder.path() / "own", ownCache = folder.path() / "own-cache";
    fs::create_directories(own);
    fs::create_directories(ownCache);
    EXPECT_EQ(runCase(c, {own, ::geteuid() == 0, ownCache}), "") << "as uid " << ::geteuid();
    if (::geteuid() != 0) return;

    const fs::path theirs = folder.path() / "nobody", theirCache = folder.path() / "nobody-cache";
    for (const fs::path& made : {theirs, theirCache}) {
        fs::create_directories(made);
        ASSERT_EQ(::chown(made.c_str(), kNobody, kNobody), 0);
    }
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        std::string problems = "could not become nobody";
        if (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0)
            problems = runCase(c, {theirs, false, theirCache});
        const ssize_t written = ::write(channel[1], problems.data(), problems.size());
        ::_exit(written == static_cast<ssize_t>(problems.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string problems;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) problems.append(buffer, std::size_t(n));
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(problems, "") << "as nobody";
}

const Bytes kNew = {'B', 'M', 1, 2, 3, 4, 5, 6};

// Writes `bytes`. On its run number `failingRun` it gives up `failAfter`
// bytes into the write, as a writer does when a later write call fails (a
// save in place runs it twice: once to count, once to write).
pictures::Result<void> save(const fs::path& path, const Bytes& bytes = kNew, std::size_t failAfter = SIZE_MAX,
                            int failingRun = 1) {
    int run = 0;
    return pictures::writeFileSafely(path.string(), [&](const pictures::ByteSink& sink) {
        if (++run != failingRun || failAfter >= bytes.size()) return sink(bytes.data(), bytes.size());
        sink(bytes.data(), failAfter);
        return pictures::Result<void>::failure("writer gave up");
    });
}

// What a save told, for the problem lists.
std::string told(const pictures::Result<void>& saved) { return saved ? "written" : saved.error(); }

struct stat statOf(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string cannotCreate(const fs::path& path) { return "Cannot create file " + path.string(); }

// A new file, and an ordinary file of one link, go through a temporary that
// replaces the target: a new inode, the old permission bits, nothing left over.
TEST(WriteFileSafely, NewFilesAndSingleLinksAreReplacedThroughATemporary) {
    asEachUser([](const UserRun& run, Problems& p) {
        const fs::path fresh = run.folder / "new.bmp", old = run.folder / "old.bmp";
        p.expect(save(fresh).ok(), "new file not written");
        p.expect(fileBytes(fresh) == kNew, "new file holds other bytes");

        writeBytes(old, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
        ::chmod(old.c_str(), 0640);
        const struct stat before = statOf(old);
        p.expect(save(old).ok(), "old file not written");
        const struct stat after = statOf(old);
        p.expect(fileBytes(old) == kNew, "old file holds other bytes");
        p.expect(after.st_ino != before.st_ino, "old file not replaced by rename");
        p.expect((after.st_mode & 07777) == 0640, "permission bits not kept");
        p.expect(after.st_uid == before.st_uid && after.st_gid == before.st_gid, "owner not kept");
        p.expect(entries(run.folder) == std::vector<std::string>{"new.bmp", "old.bmp"}, "stray files left");
    });
}

// A file with hard links is written where it is, so every name keeps showing
// the same file; a shorter picture leaves no tail of the old one.
TEST(WriteFileSafely, HardLinkedFilesAreWrittenInPlace) {
    asEachUser([](const UserRun& run, Problems& p) {
        const fs::path file = run.folder / "a.bmp", link = run.folder / "b.bmp";
        writeBytes(file, Bytes(100, 7));
        fs::create_hard_link(file, link);
        const struct stat before = statOf(file);
        p.expect(save(link).ok(), "linked file not written");
        p.expect(statOf(file).st_ino == before.st_ino && statOf(file).st_nlink == 2, "links split");
        p.expect(fileBytes(file) == kNew, "the other name holds other bytes");
        p.expect(entries(run.folder) == std::vector<std::string>{"a.bmp", "b.bmp"}, "stray files left");
    });
}

// A file the user may not write is refused and kept, though its folder
// would take a file to rename over it. The superuser may write it.
TEST(WriteFileSafely, AFileTheUserMayNotWriteIsKept) {
    asEachUser([](const UserRun& run, Problems& p) {
        const fs::path readOnly = run.folder / "read_only.bmp";
        writeBytes(readOnly, {4, 5, 6});
        ::chmod(readOnly.c_str(), 0444);
        const auto status = save(readOnly);
        if (run.superuser) {
            p.expect(status.ok() && fileBytes(readOnly) == kNew, "superuser's write refused");
            return;
        }
        p.expect(status.error() == cannotCreate(readOnly), "read-only file: " + told(status));
        p.expect(fileBytes(readOnly) == Bytes{4, 5, 6}, "read-only file changed");
        p.expect((statOf(readOnly).st_mode & 07777) == 0444, "read-only file's bits changed");
        p.expect(entries(run.folder) == std::vector<std::string>{"read_only.bmp"}, "stray files left");
    });
}

// A folder that takes no new file: its writable files are written in place,
// a new name cannot be made, and a file the user may not write is refused
// and kept. The superuser is bound by none of this, and writes.
TEST(WriteFileSafely, PermissionsDecideBetweenInPlaceAndRefusal) {
    asEachUser([](const UserRun& run, Problems& p) {
        const fs::path writable = run.folder / "writable.bmp", readOnly = run.folder / "read_only.bmp",
                       fresh = run.folder / "fresh.bmp";
        writeBytes(writable, {1, 2, 3});
        writeBytes(readOnly, {4, 5, 6});
        ::chmod(readOnly.c_str(), 0444);
        const ino_t writableInode = statOf(writable).st_ino;
        ::chmod(run.folder.c_str(), 0555);

        const auto toWritable = save(writable), toReadOnly = save(readOnly), toFresh = save(fresh);
        ::chmod(run.folder.c_str(), 0755);
        p.expect(toWritable.ok() && fileBytes(writable) == kNew, "writable file in a closed folder not written");
        if (run.superuser) {
            p.expect(toReadOnly.ok() && fileBytes(readOnly) == kNew, "superuser's write refused");
            p.expect(toFresh.ok(), "superuser's new file refused");
            return;
        }
        p.expect(statOf(writable).st_ino == writableInode, "writable file not written in place");
        p.expect(toReadOnly.error() == cannotCreate(readOnly), "read-only file: " + told(toReadOnly));
        p.expect(fileBytes(readOnly) == Bytes{4, 5, 6}, "read-only file changed");
        p.expect((statOf(readOnly).st_mode & 07777) == 0444, "read-only file's bits changed");
        p.expect(toFresh.error() == cannotCreate(fresh), "new name in a closed folder: " + told(toFresh));
        p.expect(entries(run.folder) == std::vector<std::string>{"read_only.bmp", "writable.bmp"}, "stray files");
    });
}

// A write that fails part way, on either path, leaves the old bytes and no
// temporary: a file size limit stands in for a full disk, a writer giving up
// part way for a failing write call.
TEST(WriteFileSafely, AFailureHalfWayKeepsTheOldFile) {
    asEachUser([](const UserRun& run, Problems& p) {
        const Bytes old = {1, 2, 3};
        const Bytes large(4000, 0xAB);
        const fs::path single = run.folder / "single.bmp", linked = run.folder / "linked.bmp",
                       other = run.folder / "other.bmp";
        writeBytes(single, old);
        writeBytes(linked, old);
        fs::create_hard_link(linked, other);
        const auto expected = entries(run.folder);

        for (const auto& [target, writingRun] : {std::pair{single, 1}, std::pair{linked, 2}}) {
            p.expect(save(target, large, 2000, writingRun).error() == cannotCreate(target),
                     target.string() + ": writer's failure not told");
            p.expect(fileBytes(target) == old, target.string() + ": changed by a writer's failure");
        }

        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 1000;
        ::setrlimit(RLIMIT_FSIZE, &small);
        const auto toSingle = save(single, large), toLinked = save(linked, large);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        p.expect(toSingle.error() == cannotCreate(single), "size limit on the rename path not told");
        p.expect(toLinked.error() == cannotCreate(linked), "size limit in place not told");
        p.expect(fileBytes(single) == old && fileBytes(linked) == old, "changed by a failed write");
        p.expect(statOf(linked).st_nlink == 2, "links split by a failed write");
        p.expect(entries(run.folder) == expected, "stray files left");
    });
}

// Folders, pipes and devices are no picture files: refused, never written
// to and never waited on.
TEST(WriteFileSafely, TargetsThatAreNotFilesAreRefused) {
    TestFolder folder;
    const fs::path sub = folder.path() / "folder.bmp", pipe = folder.path() / "pipe.bmp";
    fs::create_directories(sub);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    for (const fs::path& target : {sub, pipe, fs::path("/dev/null")})
        EXPECT_EQ(save(target).error(), cannotCreate(target));
}

}  // namespace
