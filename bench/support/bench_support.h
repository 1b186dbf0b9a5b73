// What the benchmark programs share: the median of five repetitions by
// default (the machine is shared), CPU times collected by name, and the
// ratios against their goals.
#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

enum class Clock { Cpu, Real };

class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // The median time in nanoseconds, or the single run's; 0 when absent.
    double time(const std::string& name, Clock clock = Clock::Cpu) const;

private:
    std::map<std::string, double> cpuNanoseconds_;
    std::map<std::string, double> realNanoseconds_;
};

// benchmark::Initialize with five repetitions reported as aggregates unless
// the command line asks for something else; false on unknown arguments.
bool initialize(int argc, char** argv);

// Prints ours / theirs beside the goal when there is one (> 0), and whether it is met.
void printRatio(const Collector& collector, const char* what, const char* ours, const char* theirs, double goal,
                Clock clock = Clock::Cpu);

} // namespace benchsupport
