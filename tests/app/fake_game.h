// A game that records what the shell asks of it.
#pragma once

#include "app/game.h"

#include <vector>

namespace testing_support {

// Counters shared by the fixture and every FakeGame built from it, so they keep counting across a
// restart that replaces the game.
struct GameLog {
    int created = 0;
    int ticks = 0;
    int logics = 0;
    int draws = 0;
    int clockSkips = 0;
    std::vector<uint32_t> holds;
    std::vector<int> drawnFrames; // tick number of each drawn frame
};

class FakeGame final : public app::Game {
public:
    // Counting each construction lets tests see how many games the factory built, for example 2
    // after one restart.
    explicit FakeGame(GameLog& log) : log_(log) { ++log_.created; }
    void tick() override { ++log_.ticks; }
    void logic() override { ++log_.logics; }
    void draw() override
    {
        ++log_.draws;
        log_.drawnFrames.push_back(log_.ticks);
    }
    void hold(uint32_t frames) override
    {
        log_.holds.push_back(frames);
        // hold(0) ends holding and any other count starts it; the frame count is logged but never
        // counted down here.
        holding = frames > 0;
    }
    bool isHolding() const override { return holding; }
    bool isOverWaiting() const override { return overWaiting; }
    int32_t screen() const override { return screenNumber; }
    int32_t team() const override { return teamNumber; }
    void setTeam(int32_t t) override { teamNumber = t; }
    int32_t score() const override { return points; }
    void resetScore() override { points = 0; }
    uint32_t matchPlayTime() const override { return playTime; }
    void skipClockPause() override { ++log_.clockSkips; }

    bool holding = false;
    bool overWaiting = false;
    // -1 until a test or a factory sets it; the application tests treat 0 as the choice screen and
    // 2 as a match.
    int32_t screenNumber = -1;
    int32_t teamNumber = 12;
    int32_t points = 0;
    uint32_t playTime = 0;

private:
    GameLog& log_;
};

} // namespace testing_support
