// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Prints the usual console table, then one line a pair: the time of our
// benchmark over the time of its peer. Benchmarks are paired by name:
// "Ours/<figure>" against "<Peer>/<figure>". With repetitions each side is
// its median: a single run on a shared machine says little.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    double timeOf(const std::string& name) const;

    std::map<std::string, std::vector<double>> runTimes_;  // every repetition
    std::map<std::string, double> medians_;                // from the median aggregate, when reported
};

// Runs the registered benchmarks with the ratio summary; returns main's exit code.
int runWithRatios(int argc, char** argv);

}  // namespace bench
