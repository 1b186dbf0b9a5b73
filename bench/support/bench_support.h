// What the benchmark programs share: the median of five repetitions by
// default (the machine is shared), CPU times collected by name, and the
// ratios against their goals.
#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // The median CPU time in nanoseconds, or the single run's; 0 when absent.
    double time(const std::string& name) const;

private:
    std::map<std::string, double> nanoseconds_;
};

// benchmark::Initialize with five repetitions reported as aggregates unless
// the command line asks for something else; false on unknown arguments.
bool initialize(int argc, char** argv);

// Prints ours / theirs, and whether it meets the goal when there is one (> 0).
void printRatio(const Collector& collector, const char* what, const char* ours, const char* theirs, double goal);

} // namespace benchsupport
