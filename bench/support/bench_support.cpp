/*
 * Records each error-free run's adjusted CPU and real time by benchmark name while still printing
 * the console report, and looks times up preferring the "_median" aggregate. initialize adds five
 * repetitions reported as aggregates unless repetitions are given; printRatio divides two
 * looked-up times once RunSpecifiedBenchmarks has filled the collector.
 */
#include "bench/support/bench_support.h"

#include <cstdio>
#include <cstring>

namespace benchsupport {

void Collector::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (!run.error_occurred) {
            cpuNanoseconds_[run.benchmark_name()] = run.GetAdjustedCPUTime();
            realNanoseconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

double Collector::time(const std::string& name, Clock clock) const
{
    const auto& nanoseconds = clock == Clock::Cpu ? cpuNanoseconds_ : realNanoseconds_;
    // With repetitions only aggregates such as "presentFrame/real_time_median" arrive; a single
    // run is stored under its plain name.
    auto median = nanoseconds.find(name + "_median");
    if (median != nanoseconds.end())
        return median->second;
    auto single = nanoseconds.find(name);
    return single != nanoseconds.end() ? single->second : 0.0;
}

bool initialize(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        repetitionsGiven |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    // Static so the pointers pushed into args stay valid after return.
    static std::string repetitions = "--benchmark_repetitions=5";
    static std::string aggregates = "--benchmark_report_aggregates_only=true";
    if (!repetitionsGiven) {
        args.push_back(repetitions.data());
        args.push_back(aggregates.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

void printRatio(const Collector& collector, const char* what, const char* ours, const char* theirs, double goal,
                Clock clock)
{
    const double a = collector.time(ours, clock), b = collector.time(theirs, clock);
    if (a <= 0 || b <= 0) {
        std::printf("  %-46s not measured\n", what);
        return;
    }
    const double ratio = a / b;
    if (goal > 0)
        std::printf("  %-46s %6.2f  (goal <= %.2f: %s)\n", what, ratio, goal, ratio <= goal ? "met" : "not met");
    else
        std::printf("  %-46s %6.2f  (for comparison, no goal)\n", what, ratio);
}

} // namespace benchsupport
