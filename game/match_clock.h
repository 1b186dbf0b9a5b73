// The period clock: twenty clock minutes counted down from the millisecond
// timer, one clock second every 40 ms of play, with a pause that shifts the
// start so paused time is never counted.
#pragma once

#include "gfx/checked_counter.h"
#include "gfx/number_display.h"

#include <cstdint>

namespace game {

class MatchClock {
public:
    MatchClock() = default;

    // Gives the clock its digits; it counts from now on.
    void create(gfx::ImageSet* digits);

    void set(int32_t m, int32_t s);
    void restart();
    void update();
    void pause(bool on);
    void skipPause();
    void draw(int32_t x, int32_t y);

    bool active = false;
    bool paused = false;
    bool expired = false;
    int32_t clockSecond = 200; // real milliseconds per clock second
    int32_t minutes = 10;
    gfx::CheckedCounter start; // timer value at which the period began, shifted by pauses
    gfx::CheckedCounter mark;  // timer value of the last update
    gfx::NumberDisplay minutesDisplay;
    gfx::NumberDisplay secondsDisplay;
};

} // namespace game
