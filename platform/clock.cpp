/*
 * Supplies the default clock, built on the standard steady clock, and the process-wide pointer
 * through which the pacing reaches it. A test installs its own clock with setClock, and passing
 * null restores the default.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

class SteadyClock final : public Clock {
public:
    uint32_t milliseconds() override
    {
        auto now = std::chrono::steady_clock::now().time_since_epoch();
        // The count is cut to 32 bits, so it wraps every 2^32 ms, about 49.7 days.
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    void sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    void sleepUntil(uint32_t deadline) override
    {
        using std::chrono::milliseconds;
        const auto now = std::chrono::steady_clock::now();
        const auto nowMs = std::chrono::duration_cast<milliseconds>(now.time_since_epoch()).count();
        // Takes the wrapping difference of the low 32 bits: deadline 5 with now at 0xFFFFFFFE
        // gives 7. The deadline is then turned back into a full steady-clock time by adding that
        // difference to the untruncated nowMs.
        const auto remaining = static_cast<int32_t>(deadline - static_cast<uint32_t>(nowMs));
        if (remaining <= 0)
            return;
        // The whole millisecond the deadline names, so one wake-up is enough.
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(milliseconds(nowMs + remaining)));
    }
    TimerCaps timerCaps() override { return {1, 1000000}; }
    void requestTimerResolution(uint32_t) override {}
};

SteadyClock steadyClock;
Clock* current = &steadyClock;

} // namespace

Clock& clock()
{
    return *current;
}
void setClock(Clock* c)
{
    // Null restores the steady clock, so clock() always has an object to return.
    current = c ? c : &steadyClock;
}

} // namespace platform
