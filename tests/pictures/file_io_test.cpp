// SPDX-License-Identifier: GPL-3.0-or-later
// Saving that keeps the user's files: which way each target is written, what
// a failure leaves, and a file the user may not write left alone. Each case
// runs as the user running the tests and, when that is the superuser, again
// as the unprivileged user nobody, for whom permissions bind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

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
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const std::string before = cache ? cache : "";
    ::setenv("XDG_CACHE_HOME", run.cache.c_str(), 1);
    Problems problems;
    c(run, problems);
    if (cache) ::setenv("XDG_CACHE_HOME", before.c_str(), 1);
    else ::unsetenv("XDG_CACHE_HOME");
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

// The names of temporaries and copies are made from the target's: a name as
// long as a file name may be, of characters of several bytes, still saves
// both ways.
TEST(WriteFileSafely, TheLongestNamesSaveBothWays) {
    TestFolder folder;
    std::string name;
    for (int i = 0; i < 83; ++i) name += "圖";
    const fs::path single = folder.path() / (name + ".bmp"), linked = folder.path() / (name + ".BMP");
    writeBytes(single, {1});
    writeBytes(linked, {1});
    fs::create_hard_link(linked, folder.path() / "link.bmp");
    for (const fs::path& target : {single, linked}) {
        EXPECT_EQ(told(save(target)), "written") << target;
        EXPECT_EQ(fileBytes(target), kNew) << target;
    }
    EXPECT_EQ(entries(folder.path()).size(), 3u);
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

// How a save that is killed part way ended: killed at the chosen moment,
// finished before it, or neither within the deadline.
enum class Ending { Killed, Finished, Stuck };

// Saves `bytes` in chunks in a child process that stops before its chunk
// number `killAt` (counted from 1 across both runs of a save in place) and
// is killed there, as a kill at that moment of the write would.
Ending saveKilledAt(const fs::path& target, const Bytes& bytes, std::size_t chunk, int killAt) {
    int channel[2];
    if (::pipe(channel) != 0) return Ending::Stuck;
    const pid_t child = ::fork();
    if (child < 0) return Ending::Stuck;
    if (child == 0) {
        ::close(channel[0]);
        int sent = 0;
        const auto saved = pictures::writeFileSafely(target.string(), [&](const pictures::ByteSink& sink) {
            for (std::size_t at = 0; at < bytes.size(); at += chunk) {
                if (++sent == killAt) {
                    if (::write(channel[1], "k", 1) != 1) ::_exit(3);
                    for (;;) ::pause();
                }
                if (auto written = sink(bytes.data() + at, std::min(chunk, bytes.size() - at)); !written)
                    return written;
            }
            return pictures::Result<void>();
        });
        ::_exit(saved ? 0 : 1);
    }
    ::close(channel[1]);
    pollfd said{channel[0], POLLIN, 0};
    char what = 0;
    const bool heard = ::poll(&said, 1, 10000) == 1 && ::read(channel[0], &what, 1) == 1;
    ::close(channel[0]);
    if (heard) ::kill(child, SIGKILL);
    int status = 0;
    // A child that neither stopped nor ended in time is killed too.
    for (int waited = 0; ::waitpid(child, &status, WNOHANG) == 0; ++waited) {
        if (waited == 1000) ::kill(child, SIGKILL);
        ::usleep(10000);
    }
    if (heard) return Ending::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Ending::Finished : Ending::Stuck;
}

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// The temporaries of saves of t.bmp in these folders.
std::vector<std::string> temporaries(const fs::path& folder, const fs::path& cache) {
    std::vector<std::string> found;
    for (const fs::path& place : {folder, cache})
        for (const std::string& name : fs::exists(place) ? entries(place) : std::vector<std::string>{})
            if (startsWith(name, ".t.bmp.huabu-save-")) found.push_back(name);
    return found;
}

// A save killed at moments across its write never leaves the user without
// a whole picture: through a temporary the target is old or new; in place,
// where it can be torn, a copy of the new picture is there, whole. A copy
// is whole whenever it has its name. The temporaries the kills left are
// removed by the next save of the same target, and only those.
TEST(WriteFileSafely, AKilledSaveLeavesAWholePicture) {
    asEachUser([](const UserRun& run, Problems& p) {
        constexpr std::size_t kChunk = 4096;
        constexpr int kChunks = 48;
        Bytes old(kChunk * 30), fresh(kChunk * kChunks);
        for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<std::uint8_t>(i * 7);
        for (std::size_t i = 0; i < fresh.size(); ++i) fresh[i] = static_cast<std::uint8_t>(i * 13 + 1);
        const fs::path cache = run.cache / "huabu";

        struct Way {
            const char* name;
            bool linked;       // a second hard link: written in place
            bool closedFolder; // a folder that takes no file: in place, the copy in the cache
        };
        for (const Way& way : {Way{"through a temporary", false, false}, Way{"in place", true, false},
                               Way{"in place, closed folder", false, true}}) {
            if (way.closedFolder && run.superuser) continue;  // the folder would take files all the same
            const fs::path folder = run.folder / (way.linked ? "linked" : way.closedFolder ? "closed" : "single");
            fs::create_directories(folder);
            const fs::path target = folder / "t.bmp";
            writeBytes(target, old);
            if (way.linked) fs::create_hard_link(target, folder / "link.bmp");
            if (way.closedFolder) ::chmod(folder.c_str(), 0555);
            const bool inPlace = way.linked || way.closedFolder;
            const fs::path copies = way.closedFolder ? cache : folder;
            const int runs = inPlace ? 2 : 1;
            for (int killAt : {1, 2, kChunks / 2, kChunks, kChunks + 1, kChunks + 2, kChunks * 3 / 2, 2 * kChunks,
                               2 * kChunks + 1}) {
                const std::string moment = std::string(way.name) + ", kill before chunk " + std::to_string(killAt);
                const Ending ending = saveKilledAt(target, fresh, kChunk, killAt);
                p.expect(ending != Ending::Stuck, moment + ": the save neither stopped nor ended");
                p.expect((ending == Ending::Finished) == (killAt > runs * kChunks), moment + ": ended unexpectedly");
                const Bytes now = fileBytes(target);
                bool freshCopy = false;
                for (const std::string& name : fs::exists(copies) ? entries(copies) : std::vector<std::string>{}) {
                    if (!startsWith(name, "t.bmp.huabu-saving")) continue;
                    p.expect(fileBytes(copies / name) == fresh, moment + ": " + name + " is not the whole picture");
                    freshCopy = true;
                }
                p.expect(now == old || now == fresh || freshCopy, moment + ": the target is torn and no copy kept");
                p.expect(!inPlace || killAt <= kChunks || freshCopy || now == fresh,
                         moment + ": no copy while the target was written");
                if (way.linked) p.expect(statOf(target).st_nlink == 2, moment + ": the links were split");
                // This save removed what the kill before it left; its own
                // temporary is left while a kill stops it writing one.
                const bool writingTemporary = ending == Ending::Killed && killAt <= kChunks;
                p.expect(temporaries(folder, cache).size() == (writingTemporary ? 1u : 0u),
                         moment + ": " + std::to_string(temporaries(folder, cache).size()) + " temporaries left");
                if (inPlace) {
                    // Puts the old picture back where it is, for the next moment.
                    ::chmod(folder.c_str(), 0755);
                    writeBytes(target, old);
                    if (way.closedFolder) ::chmod(folder.c_str(), 0555);
                }
            }
            // The last moment is a save that ran to its end: nothing of the
            // kills before it is left.
            for (const std::string& name : temporaries(folder, cache))
                p.expect(false, std::string(way.name) + ": " + name + " left after a whole save");
            ::chmod(folder.c_str(), 0755);
            fs::remove_all(folder);
            fs::remove_all(cache);
        }
    });
}

// A temporary whose writer may still be at work stays: its process is
// running, or its lock is held (by a process this machine cannot see), or it
// is another target's.
TEST(WriteFileSafely, TemporariesInUseAreLeftAlone) {
    TestFolder folder;
    const fs::path target = folder.path() / "t.bmp";
    writeBytes(target, {1, 2, 3});
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string gone = std::to_string(ended), here = std::to_string(::getpid());
    const std::vector<std::string> kept = {".t.bmp.huabu-save-" + here + "-0", ".t.bmp.huabu-save-" + gone + "-1",
                                           ".other.bmp.huabu-save-" + gone + "-0", ".t.bmp.huabu-save-" + gone + "-x"};
    for (const std::string& name : kept) writeBytes(folder.path() / name, {9});
    writeBytes(folder.path() / (".t.bmp.huabu-save-" + gone + "-7"), {9});
    const int locked = ::open((folder.path() / kept[1]).c_str(), O_RDWR);
    ASSERT_EQ(::flock(locked, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(save(target).ok());
    ::close(locked);
    std::vector<std::string> expected = kept;
    expected.push_back("t.bmp");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(folder.path()), expected);
}

}  // namespace
