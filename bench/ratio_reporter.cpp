// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratio_reporter.h"

#include <algorithm>
#include <cstdio>

namespace bench {

// Gathers times while the benchmarks run and compares them once all are done. ReportRuns sorts
// successful runs into single times and library medians before passing everything on to the
// console table. Finalize then reduces each name to one time through timeOf and prints a line for
// each match between ours and a peer.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.iterations == 0 || run.error_occurred) continue;
        if (run.run_type == Run::RT_Iteration)
            runTimes_[run.run_name.str()].push_back(run.GetAdjustedRealTime());
        else if (run.aggregate_name == "median")
            medians_[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::timeOf(const std::string& name) const {
    if (auto m = medians_.find(name); m != medians_.end()) return m->second;
    // Work on a copy, since nth_element reorders its input. For an even count this takes the upper
    // middle: {3, 1, 2, 4} gives 3.
    std::vector<double> times = runTimes_.at(name);
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\n%-28s %-14s %12s %12s %8s\n", "figure", "peer", "ours", "peer", "ratio");
    std::map<std::string, double> times;
    for (const auto& [name, _] : runTimes_) times[name] = timeOf(name);
    // When only aggregates are reported, a name appears in medians_ alone, so both maps must be
    // walked.
    for (const auto& [name, _] : medians_) times[name] = timeOf(name);
    for (const auto& [name, ours] : times) {
        if (name.rfind("Ours/", 0) != 0) continue;
        const std::string figure = name.substr(5);
        for (const auto& [peerName, peer] : times) {
            const auto slash = peerName.find('/');
            if (slash == std::string::npos || peerName.rfind("Ours/", 0) == 0) continue;
            // Only the first slash splits off the peer, so suffixes the library appends to a name,
            // such as /real_time, stay in the figure and must agree on both sides.
            if (peerName.substr(slash + 1) != figure) continue;
            std::printf("%-28s %-14s %12.0f %12.0f %8.2f\n", figure.c_str(),
                        peerName.substr(0, slash).c_str(), ours, peer, ours / peer);
        }
    }
    std::printf("(ratio = ours / peer, times per iteration in the benchmark's unit; below 1 is faster)\n");
}

int runWithRatios(int argc, char** argv) {
    // Initialize removes the flags it recognises from argv, so whatever remains is reported as an
    // error.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
