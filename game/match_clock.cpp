#include "game/match_clock.h"

#include "gfx/draw_target.h"
#include "platform/clock.h"

#include <algorithm>

namespace game {
namespace {

int32_t now()
{
    return static_cast<int32_t>(platform::clock().milliseconds());
}

// Timer differences wrap like the 32-bit timer.
int32_t since(int32_t then)
{
    return static_cast<int32_t>(static_cast<uint32_t>(now()) - static_cast<uint32_t>(then));
}

void setUpDisplay(gfx::NumberDisplay& display, gfx::ImageSet* digits)
{
    display.digits = digits;
    display.target = gfx::drawTarget;
    display.minDigits = 2;
    display.alignment = 2;
    display.spacing = 1;
}

} // namespace

void MatchClock::create(gfx::ImageSet* digits)
{
    setUpDisplay(minutesDisplay, digits);
    setUpDisplay(secondsDisplay, digits);
    active = true;
}

void MatchClock::set(int32_t m, int32_t s)
{
    paused = false;
    minutes = std::max(0, m);
    minutesDisplay.set(minutes);
    secondsDisplay.set(std::max(0, s));
}

void MatchClock::restart()
{
    if (!active)
        return;
    // A new period starts now: a pause still open (a goal's) must not shift it.
    paused = false;
    start.set(now());
    minutesDisplay.set(minutes);
    secondsDisplay.set(0);
    expired = false;
    update();
}

void MatchClock::update()
{
    if (!active || paused || expired)
        return;
    mark.set(now());
    int32_t t = since(start.get()) / clockSecond;
    secondsDisplay.set(59 - t % 60);
    minutesDisplay.set(minutes - 1 - t / 60);
    if (t >= minutes * 60) {
        expired = true;
        secondsDisplay.set(0);
    }
}

void MatchClock::pause(bool on)
{
    if (on && !paused) {
        paused = true;
    } else if (!on && paused) {
        start.add(since(mark.get()));
        paused = false;
    }
}

void MatchClock::skipPause()
{
    start.add(since(mark.get()));
    // The skipped stretch is used up: a pause that ends later must not skip it again.
    mark.set(now());
}

void MatchClock::draw(int32_t x, int32_t y)
{
    minutesDisplay.setPosition(static_cast<float>(x), static_cast<float>(y));
    minutesDisplay.draw();
    secondsDisplay.setPosition(static_cast<float>(x + 45), static_cast<float>(y));
    secondsDisplay.draw();
}

} // namespace game
