// SPDX-License-Identifier: GPL-3.0-or-later
// Names of pictures that lead to something other than a file: a pipe, a
// socket, a device, a /proc file whose size says 0. Opening one is refused
// at once with "Cannot open file". Each load runs in a child process with a
// deadline, so that a load which waits fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "pictures/picture_file.h"
#include "test_folder.h"

namespace {

namespace fs = std::filesystem;
using picturetest::TestFolder;

constexpr int kDeadlineMs = 5000;

// Runs `load` in a child and returns what it printed, or nothing when it did
// not finish within the deadline (the child is then killed).
std::optional<std::string> inChildWithDeadline(const std::function<std::string()>& load) {
    int channel[2];
    if (::pipe(channel) != 0) return std::string("no pipe");
    const pid_t child = ::fork();
    if (child < 0) return std::string("no fork");
    if (child == 0) {
        ::close(channel[0]);
        const std::string told = load();
        const ssize_t written = ::write(channel[1], told.data(), told.size());
        ::_exit(written == static_cast<ssize_t>(told.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string told;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    bool ended = false;
    while (!ended) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{channel[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) == 0) break;
        char buffer[512];
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n > 0) told.append(buffer, static_cast<std::size_t>(n));
        else ended = n == 0 || errno != EINTR;
    }
    ::close(channel[0]);
    if (!ended) ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    if (!ended) return std::nullopt;
    return told;
}

// A socket file at `path`; the descriptor is closed, the name stays.
void makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    ::close(fd);
}

struct Endless {
    const char* what;
    std::function<void(const std::string&)> make;
};

const std::vector<Endless>& endlessFiles() {
    static const std::vector<Endless> files = {
        {"pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); }},
        {"socket", makeSocket},
        {"/dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        {"/dev/urandom", [](const std::string& p) { fs::create_symlink("/dev/urandom", p); }},
        {"/proc file", [](const std::string& p) { fs::create_symlink("/proc/self/status", p); }},
        {"/proc file", [](const std::string& p) { fs::create_symlink("/proc/version", p); }},
    };
    return files;
}

// Every kind of picture is read through one of the two ways of opening a
// file (bitmaps in pieces, the others whole): both are covered.
TEST(EndlessFiles, AreRefusedAtOnceWhateverTheKind) {
    // A socket's name must fit sockaddr_un: a short folder.
    TestFolder folder;
    int made = 0;
    for (const Endless& file : endlessFiles()) {
        for (const char* extension : {"bmp", "ico", "emf", "wmf"}) {
            const std::string path = folder / ("f" + std::to_string(made++) + "." + extension);
            file.make(path);
            const auto told = inChildWithDeadline([&] {
                auto picture = pictures::loadPicture(path);
                return picture ? std::string("loaded") : picture.error();
            });
            EXPECT_EQ(told.value_or("load still waiting after the deadline"), "Cannot open file " + path)
                << file.what << " as ." << extension;
        }
    }
}

// A truly empty file is still a file: read as empty, not refused.
TEST(EndlessFiles, AnEmptyFileIsReadAsEmpty) {
    TestFolder folder;
    picturetest::writeBytes(folder / "empty.emf", {});
    EXPECT_EQ(pictures::loadPicture(folder / "empty.emf").error(), "Metafile is not valid");
}

// picturedump opens files as the program does: a pipe ends it with the
// message at once.
TEST(EndlessFiles, PictureDumpOfAPipeEndsWithTheMessage) {
    TestFolder folder;
    const std::string pipe = folder / "pipe.bmp";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    QTemporaryDir out;
    QProcess dump;
    dump.start(QStringLiteral(PICTUREDUMP), {QString::fromStdString(pipe), out.filePath(QStringLiteral("o.png"))});
    const bool finished = dump.waitForFinished(kDeadlineMs * 2);
    if (!finished) dump.kill(), dump.waitForFinished(kDeadlineMs);
    ASSERT_TRUE(finished) << "picturedump of a pipe still running after " << kDeadlineMs * 2 << " ms";
    EXPECT_EQ(dump.exitCode(), 1);
    const QByteArray text = dump.readAllStandardError().trimmed();
    EXPECT_EQ(text.mid(text.lastIndexOf('\n') + 1).toStdString(), "Cannot open file " + pipe);
}

}  // namespace
