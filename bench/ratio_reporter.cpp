#include "ratio_reporter.h"

#include <cstdio>

namespace bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
        nsPerIteration_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\n%-28s %-14s %12s %12s %8s\n", "figure", "peer", "ours", "peer", "ratio");
    for (const auto& [name, ours] : nsPerIteration_) {
        if (name.rfind("Ours/", 0) != 0) continue;
        const std::string figure = name.substr(5);
        for (const auto& [peerName, peer] : nsPerIteration_) {
            const auto slash = peerName.find('/');
            if (slash == std::string::npos || peerName.rfind("Ours/", 0) == 0) continue;
            if (peerName.substr(slash + 1) != figure) continue;
            std::printf("%-28s %-14s %12.0f %12.0f %8.2f\n", figure.c_str(),
                        peerName.substr(0, slash).c_str(), ours, peer, ours / peer);
        }
    }
    std::printf("(ratio = ours / peer, times per iteration in the benchmark's unit; below 1 is faster)\n");
}

int runWithRatios(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
