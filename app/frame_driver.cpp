#include "app/frame_driver.h"

namespace app {

FrameDriver::FrameDriver(gfx::MainWindow& window, GameFactory factory) : window_(window), factory_(std::move(factory))
{
    game_ = factory_(*this);
    baseTime = frameEntryTime = platform::clock().milliseconds();
    frameCount = 0;
}

FrameDriver::~FrameDriver() = default;

void FrameDriver::frame()
{
    platform::Clock& clock = platform::clock();
    inFrame = true;
    timerCaps = clock.timerCaps();
    clock.requestTimerResolution(timerCaps.minPeriod);
    frameEntryTime = clock.milliseconds();
    // One sleep to the frame's deadline; the loop only guards a clock that
    // wakes early.
    while (frameCount * FramePeriod > clock.milliseconds() - baseTime)
        clock.sleepUntil(baseTime + frameCount * FramePeriod);

    if (restartRequested) {
        int32_t team = game_->team();
        game_.reset();
        game_ = factory_(*this);
        game_->setTeam(team);
        baseTime = frameEntryTime = clock.milliseconds();
        frameCount = 0;
        restartRequested = false;
        gameOverLatched = false;
    }

    game_->tick();
    game_->logic();
    // A frame entered after it was due is run but not drawn.
    if (frameCount * FramePeriod > frameEntryTime - baseTime) {
        game_->draw();
        ++framesDrawn;
    }

    if (game_->isOverWaiting() && !game_->isHolding())
        gameOverLatched = true;
    ++frameCount;
    inFrame = false;
}

void FrameDriver::resync()
{
    frameCount = (platform::clock().milliseconds() - baseTime) / FramePeriod;
    game_->skipClockPause();
}

} // namespace app
