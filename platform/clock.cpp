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
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    void sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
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
    current = c ? c : &steadyClock;
}

} // namespace platform
