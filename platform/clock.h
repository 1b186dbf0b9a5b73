// The millisecond timer and sleeping, as the frame pacing uses them.
#pragma once

#include <cstdint>

namespace platform {

struct TimerCaps {
    uint32_t minPeriod = 1;
    uint32_t maxPeriod = 1000000;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps like a 32-bit timer.
    virtual uint32_t milliseconds() = 0;
    virtual void sleep(uint32_t ms) = 0;
    // One sleep until milliseconds() has reached `deadline` (compared as a
    // wrapping difference); returns at once when it has already passed.
    virtual void sleepUntil(uint32_t deadline)
    {
        const auto remaining = static_cast<int32_t>(deadline - milliseconds());
        if (remaining > 0)
            sleep(static_cast<uint32_t>(remaining));
    }
    virtual TimerCaps timerCaps() = 0;
    // Raising the timer resolution has no effect on this platform; kept so the
    // pacing reads as designed.
    virtual void requestTimerResolution(uint32_t period) = 0;
};

// The process-wide clock; a steady clock unless a test or tool installs another.
Clock& clock();
void setClock(Clock* clock);

} // namespace platform
