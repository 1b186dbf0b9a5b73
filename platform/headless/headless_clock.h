// A clock that moves only when told to: sleeping advances it, and so does
// advance(). Frame pacing runs against it deterministically.
#pragma once

#include "platform/clock.h"

namespace platform {

class HeadlessClock final : public Clock {
public:
    explicit HeadlessClock(uint32_t start = 1000) : now_(start) {}
    uint32_t milliseconds() override { return now_; }
    void sleep(uint32_t ms) override
    {
        now_ += ms;
        sleptMs += ms;
        ++wakeUps;
    }
    TimerCaps timerCaps() override { return {1, 1000000}; }
    void requestTimerResolution(uint32_t period) override { requestedResolution = period; }

    void advance(uint32_t ms) { now_ += ms; }
    void set(uint32_t ms) { now_ = ms; }

    uint32_t sleptMs = 0;
    // Sleeps that actually waited: each is one wake-up of the thread.
    uint32_t wakeUps = 0;
    uint32_t requestedResolution = 0;

private:
    uint32_t now_;
};

} // namespace platform
