// SPDX-License-Identifier: GPL-3.0-or-later
// startup_bench [--runs N] PROGRAM [PEER]: starts each program N times on the
// X display in $DISPLAY and measures the time from fork to the first map of a
// top-level window, the CPU time the process used, and its peak resident
// memory (both taken after the window has had time to paint). The CPU time
// moves less than the wall time on a loaded machine. Programs alternate run
// by run so that both see the same machine state. The programs are started with
// DBUS_SESSION_BUS_ADDRESS=disabled: so that Qt does not spawn a session bus.
#include <X11/Xlib.h>

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Sample {
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;
};

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

bool waitForMap(Display* display, double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    const int fd = ConnectionNumber(display);
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect) return true;
        }
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval tv{0, 2000};
        select(fd + 1, &set, nullptr, nullptr, &tv);
    }
    return false;
}

bool runOnce(Display* display, const char* program, Sample& out) {
    XSync(display, True);  // drop events left from the previous run
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    const bool mapped = waitForMap(display, 30.0);
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Let the first paint happen before sampling the peak.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    out.peakMiB = usage.ru_maxrss / 1024.0;
    out.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return mapped;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 15;
    std::vector<const char*> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else programs.push_back(argv[i]);
    }
    if (programs.empty() || programs.size() > 2) {
        std::fprintf(stderr, "usage: startup_bench [--runs N] PROGRAM [PEER]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_bench: cannot open the display in $DISPLAY\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    std::vector<std::vector<double>> times(programs.size()), cpu(programs.size()), peaks(programs.size());
    for (int r = 0; r < runs; ++r) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            Sample s;
            if (!runOnce(display, programs[p], s)) {
                std::fprintf(stderr, "startup_bench: %s mapped no window within 30 s\n", programs[p]);
                return 1;
            }
            times[p].push_back(s.seconds);
            cpu[p].push_back(s.cpuSeconds);
            peaks[p].push_back(s.peakMiB);
        }
    }
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::printf("%-40s start-up to map: median %.1f ms   CPU time: median %.1f ms   peak memory: median %.1f MiB"
                    "  (%d runs)\n",
                    programs[p], median(times[p]) * 1000, median(cpu[p]) * 1000, median(peaks[p]), runs);
    }
    if (programs.size() == 2) {
        std::printf("ratio start-up time %s / %s: %.2f\n", programs[0], programs[1],
                    median(times[0]) / median(times[1]));
        std::printf("ratio CPU time %s / %s: %.2f\n", programs[0], programs[1], median(cpu[0]) / median(cpu[1]));
    }
    XCloseDisplay(display);
    return 0;
}
