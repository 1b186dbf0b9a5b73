/*
 * Runs the soak: for each seed in turn, a fresh simulator is driven by held random keys,
 * occasionally has its attack ended by force, and steps one frame at a time. After each step a
 * per-seed Checker compares the frame's snapshot with the one before and with the game's state,
 * and adds tallies and findings to the Report that run shares with it. The heap is sampled before
 * each simulation after the first, and growth over the limit becomes one more finding at the end.
 * Each frame runs keys, forced event, step, check in that order, so the check sees the frame's
 * result.
 */
#include "tools/soak/soak_engine.h"

#include "audio/sound_effect.h"
#include "game/goalie.h"
#include "game/hockey_game.h"
#include "game/monster.h"
#include "game/player_skater.h"
#include "game/puck.h"
#include "game/snapshot.h"
#include "tools/sim/sim_engine.h"

#include <algorithm>
#include <malloc.h>
#include <map>
#include <random>
#include <sstream>

#if defined(__SANITIZE_ADDRESS__)
#define PUCKVALE_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PUCKVALE_SOAK_ASAN 1
#endif
#endif
#ifdef PUCKVALE_SOAK_ASAN
// From the sanitizer runtime (gcc does not install its header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace soak {

// Under AddressSanitizer, malloc is served by the sanitizer's own allocator, so its counter is
// read; otherwise glibc's count of allocated bytes is used.
int64_t heapBytesInUse()
{
#ifdef PUCKVALE_SOAK_ASAN
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<int64_t>(mallinfo2().uordblks);
#endif
}

namespace {

// Keys held for a random stretch, as a player mashing them would.
class RandomKeys {
public:
    explicit RandomKeys(uint32_t seed) : engine_(seed) {}
    // Returns the same six-bit key set for a random run of 1 to 40 calls. With left_ drawn as 3,
    // three calls return one byte, then a new run starts.
    uint8_t next()
    {
        if (left_ == 0) {
            left_ = std::uniform_int_distribution<int>(1, 40)(engine_);
            keys_ = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 63)(engine_));
            // Up is what moves the play on; hold it more often than not.
            if (std::bernoulli_distribution(0.6)(engine_))
                keys_ |= sim::KeyU;
        }
        --left_;
        return keys_;
    }

private:
    std::mt19937 engine_;
    int left_ = 0;
    uint8_t keys_ = 0;
};

class Checker {
public:
    Checker(Report& report, const Options& options, uint32_t seed) : report_(report), options_(options), seed_(seed) {}

    // Checks must run before previous_ is overwritten at the end, since several compare this frame
    // with the last one.
    void check(sim::Simulator& simulator, const game::GameSnapshot& s)
    {
        frame_ = simulator.frame();
        game::HockeyGame& game = simulator.game();
        if (s.energy > 30)
            fail("energy " + std::to_string(s.energy) + " above 30");
        // Below 0 only in the frame that ends the game; frozen from then on.
        if (s.energy < 0 && s.energy != previous_.energy && !(previous_.energy >= 0 && endingGame(game)))
            fail("energy " + std::to_string(s.energy) + " below 0 outside the frame that ends the game");
        if (s.score < 0)
            fail("score " + std::to_string(s.score) + " below 0");
        if (s.screen == game::MatchScreen) {
            if (s.bonus < 25 || s.bonus > 250)
                fail("bonus " + std::to_string(s.bonus) + " outside 25-250");
            if (s.period < 1 || s.period > 3)
                fail("period " + std::to_string(s.period) + " outside 1-3");
            checkActorsInRink(game);
            checkFaceOff(game, s);
            checkOneSirenPerPeriod(s);
        } else {
            // Cleared off the match screen so a new game's first period is not taken as a second
            // siren.
            lastSiren_ = {-1, -1};
        }
        if (s.screen == game::MatchScreen && previous_.screen != game::MatchScreen)
            ++report_.games;
        // A rise in goals across a screen change is not counted as a goal.
        if (s.goals > previous_.goals && s.screen == previous_.screen)
            ++report_.goals;
        if (s.attackOver && !previous_.attackOver)
            ++report_.attacksLost;
        if (s.screen == game::GameOverScreen && previous_.screen != game::GameOverScreen)
            ++report_.gamesOver;
        previous_ = s;
    }

private:
    // Energy at or below 0 sends the game to the game-over screen.
    static bool endingGame(game::HockeyGame& game)
    {
        return game.nextScreen == game::GameOverScreen || game.currentScreen == game::GameOverScreen;
    }

    void checkActorsInRink(game::HockeyGame& game)
    {
        // Without a rink image or a player there is nothing to measure against, so the check is
        // skipped.
        gfx::Bitmap* rink = game.assets.rink.image(0);
        if (!rink || !game.player())
            return;
        // The boards stand around the ice; nothing may go further than them.
        const float margin = 64.0f;
        auto inside = [&](const char* what, const gfx::SceneObject* actor) {
            if (!actor)
                return;
            if (actor->x < -margin || actor->y < -margin || actor->x > rink->width + margin ||
                actor->y > rink->height + margin) {
                std::ostringstream text;
                text << what << " at (" << actor->x << ", " << actor->y << ") outside the rink " << rink->width << " x "
                     << rink->height;
                fail(text.str());
            }
        };
        inside("player", game.player());
        inside("puck", game.puck());
        inside("goalie", game.goalie());
        for (const game::Monster* monster : game.monsters())
            inside("monster", monster);
    }

    // After every face-off of a match the scene holds as many actors as after
    // the match's first.
    void checkFaceOff(game::HockeyGame& game, const game::GameSnapshot& s)
    {
        // Bonus back at 250 counts as a face-off only after a pending face-off, a period end or
        // entering the match, so a bonus that just stays at 250 is not counted twice.
        const bool faceOff = s.bonus == 250 && (previous_.faceOffPending || previous_.periodOver ||
                                                previous_.screen != game::MatchScreen);
        if (!faceOff)
            return;
        ++report_.faceOffs;
        const int32_t actors = game.drawList().size();
        // A face-off can come in the frame the match ends, which already
        // counts the next match.
        const int32_t match = s.matchOver ? s.match - 1 : s.match;
        // The first face-off of a match records the actor count; each later one in that match must
        // match it.
        auto [it, first] = actorsByMatch_.emplace(match, actors);
        if (!first && it->second != actors)
            fail("face-off left " + std::to_string(actors) + " actors, " + std::to_string(it->second) +
                 " before in match " + std::to_string(match));
    }

    void checkOneSirenPerPeriod(const game::GameSnapshot& s)
    {
        const auto siren = static_cast<int32_t>(audio::PeriodSiren);
        if (std::find(s.effects.begin(), s.effects.end(), siren) == s.effects.end())
            return;
        // Keyed like the face-off match so a siren in the frame the match ends is credited to the
        // match that just finished.
        const std::pair<int32_t, int32_t> period{s.matchOver ? s.match - 1 : s.match, s.period};
        if (period == lastSiren_)
            fail("a second siren in period " + std::to_string(period.second) + " of match " +
                 std::to_string(period.first));
        lastSiren_ = period;
    }

    // Every finding is counted, but only the first maxFindingsKept keep their text.
    void fail(const std::string& what)
    {
        ++report_.findingCount;
        if (report_.findings.size() < options_.maxFindingsKept)
            report_.findings.push_back("seed " + std::to_string(seed_) + " frame " + std::to_string(frame_) + ": " +
                                       what);
    }

    Report& report_;
    const Options& options_;
    uint32_t seed_;
    uint32_t frame_ = 0;
    game::GameSnapshot previous_;
    std::map<int32_t, int32_t> actorsByMatch_;
    std::pair<int32_t, int32_t> lastSiren_{-1, -1}; // match and period of the last siren
};

// Draws 0 to 999 on eligible frames, so the default 4 forces an ending on about 0.4% of attack
// frames. Nothing is drawn while the game is holding or off the match screen, which keeps the
// events stream in step only with eligible frames.
void endAttackAtRandom(sim::Simulator& simulator, std::mt19937& events, uint32_t perThousand)
{
    game::HockeyGame& game = simulator.game();
    if (game.screen() != game::MatchScreen || game.isHolding() || !game.puck() ||
        std::uniform_int_distribution<uint32_t>(0, 999)(events) >= perThousand)
        return;
    if (std::bernoulli_distribution(0.5)(events)) {
        // Free, still, on the strip before the net: a goal.
        game.puck()->detach();
        game.puck()->setPosition(220.0f, 122.0f);
        game.puck()->speed = 0.0f;
    } else {
        game.goalie()->collided = true;
    }
}

} // namespace

Report run(const Options& options)
{
    Report report;
    // Seeds keep coming until the frame total is met; a simulator whose step returns false ends
    // its seed early and the next seed begins.
    for (uint32_t seed = options.firstSeed; report.frames < options.frames; ++seed) {
        // Sampled before this seed's simulator exists. The first simulation is skipped so one-time
        // setup is not counted as growth. For example, 10 MB at the second seed and 10.5 MB at the
        // fourth give a growth of 0.5 MB.
        if (report.seeds >= 1) {
            const int64_t bytes = heapBytesInUse();
            if (report.seeds == 1)
                report.memoryAtSecondSeed = bytes;
            else if (report.memoryAtSecondSeed >= 0)
                report.memoryGrowth = std::max(report.memoryGrowth, bytes - report.memoryAtSecondSeed);
        }
        ++report.seeds;
        sim::Options simOptions;
        simOptions.seed = seed;
        // The team choice cycles with the seed, so consecutive seeds cover every team.
        simOptions.team = static_cast<int32_t>(seed % game::HockeyGame::TeamCount);
        sim::Simulator simulator(simOptions);
        // The keys engine gets a seed different from the events engine, so the two streams are not
        // the same sequence.
        RandomKeys keys(seed * 2654435761u);
        std::mt19937 events(seed);
        Checker checker(report, options, seed);
        for (uint32_t f = 0; f < options.framesPerSeed && report.frames < options.frames; ++f) {
            simulator.setExtraKeys(keys.next());
            endAttackAtRandom(simulator, events, options.attackEndsPerThousand);
            if (!simulator.step())
                break;
            ++report.frames;
            checker.check(simulator, simulator.snapshot());
        }
    }
    // Checked once after all seeds; with a single seed no sample is taken and growth stays 0.
    if (report.memoryGrowth > options.memoryGrowthLimit) {
        ++report.findingCount;
        report.findings.push_back("heap grew by " + std::to_string(report.memoryGrowth) + " bytes across " +
                                  std::to_string(report.seeds) + " simulations");
    }
    return report;
}

} // namespace soak
