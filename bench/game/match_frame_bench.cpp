// One frame of a match (tick, logic and drawing, four monsters on the ice)
// against a memcpy of the 440 x 330 framebuffer, in the same run.
#include "bench/support/bench_support.h"
#include "game/goalie.h"
#include "game/hockey_game.h"
#include "game/player_skater.h"
#include "game/puck.h"
#include "tools/sim/sim_engine.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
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

} // namespace

int main(int argc, char** argv)
{
    if (!benchsupport::initialize(argc, argv))
        return 1;
    benchsupport::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::printf("\nmedian CPU times, ours / theirs:\n");
    benchsupport::printRatio(collector, "match frame / memcpy of the framebuffer", "BM_MatchFrame",
                             "BM_MemcpyFramebuffer", 5.0);
    benchmark::Shutdown();
    return 0;
}
