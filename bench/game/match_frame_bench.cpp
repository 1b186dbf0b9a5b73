// One frame of a match (tick, logic and drawing, four monsters on the ice)
// against a memcpy of the 440 x 330 framebuffer, in the same run.
#include "game/goalie.h"
#include "game/hockey_game.h"
#include "game/player_skater.h"
#include "game/puck.h"
#include "tools/sim/sim_engine.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t FramebufferBytes = 440 * 330;

// A third match (four monsters) under way, the player skating in circles.
sim::Simulator& matchUnderWay()
{
    static std::unique_ptr<sim::Simulator> simulator = [] {
        sim::Options options;
        options.seed = 2024;
        options.team = 6;
        auto s = std::make_unique<sim::Simulator>(options);
        for (int i = 0; i < 400 && s->game().screen() != game::MatchScreen; ++i)
            s->step();
        s->game().match.matchNumber.set(3);
        s->game().match.faceOffPending = true;
        s->setExtraKeys(sim::KeyU | sim::KeyL);
        for (int i = 0; i < 30; ++i)
            s->step();
        return s;
    }();
    return *simulator;
}

// Nothing ends the attack, so every measured frame is a frame of play.
void keepPlaying(game::HockeyGame& g)
{
    g.match.energy.set(30);
    g.match.bottleCountdown = 100000;
    g.goalie()->collided = false;
    g.player()->collided = false;
    g.player()->inNet = false;
    g.puck()->inNet = g.puck()->onGoalLine = false;
    g.holding = false;
    g.holdCountdown = 0;
}

void BM_MatchFrame(benchmark::State& state)
{
    sim::Simulator& s = matchUnderWay();
    game::HockeyGame& g = s.game();
    if (g.screen() != game::MatchScreen || g.monsters().size() != 4) {
        state.SkipWithError("no match with four monsters");
        return;
    }
    for (auto _ : state) {
        keepPlaying(g);
        g.tick();
        g.logic();
        g.draw();
    }
}
BENCHMARK(BM_MatchFrame);

void BM_MemcpyFramebuffer(benchmark::State& state)
{
    std::vector<uint8_t> from(FramebufferBytes, 17), to(FramebufferBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), FramebufferBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFramebuffer);

class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred)
                nanoseconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;
};

double timeOf(const Collector& c, const std::string& name)
{
    auto median = c.nanoseconds.find(name + "_median");
    if (median != c.nanoseconds.end())
        return median->second;
    auto single = c.nanoseconds.find(name);
    return single != c.nanoseconds.end() ? single->second : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    // The machine is shared: by default the median of five repetitions.
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        repetitionsGiven |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    std::string repetitions = "--benchmark_repetitions=5", aggregates = "--benchmark_report_aggregates_only=true";
    if (!repetitionsGiven) {
        args.push_back(repetitions.data());
        args.push_back(aggregates.data());
    }
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const double frame = timeOf(collector, "BM_MatchFrame");
    const double copy = timeOf(collector, "BM_MemcpyFramebuffer");
    if (frame > 0 && copy > 0) {
        const double ratio = frame / copy;
        std::printf("\nmatch frame / memcpy of the framebuffer (median CPU times): %.2f  (goal <= 5.00: %s)\n", ratio,
                    ratio <= 5.0 ? "met" : "NOT MET");
    }
    benchmark::Shutdown();
    return 0;
}
