// Runs the game one paced frame at a time: one frame every 40 ms counted from
// a base time, late frames run but not drawn, a restart builds a new game that
// keeps only the chosen team.
#pragma once

#include "app/game.h"
#include "platform/clock.h"

#include <cstdint>
#include <memory>

namespace app {

class FrameDriver final : public GameHost {
public:
    static constexpr uint32_t FramePeriod = 40;

    FrameDriver(gfx::MainWindow& window, GameFactory factory);
    ~FrameDriver() override;

    void frame();
    // After a modal dialog: no burst of catch-up frames, and the match clock
    // skips the time the dialog was open.
    void resync();

    Game& game() { return *game_; }
    gfx::MainWindow& window() override { return window_; }
    void requestRestart() override { restartRequested = true; }

    bool askToRegister = false;
    bool restartRequested = false;
    bool loginRequested = false;
    bool infoRequested = false;
    bool gameOverLatched = false;
    bool inFrame = false;
    uint32_t frameEntryTime = 0;
    uint32_t baseTime = 0;
    platform::TimerCaps timerCaps;
    uint32_t frameCount = 0;
    // Frames drawn since the driver was made, restarts included.
    uint32_t framesDrawn = 0;

private:
    gfx::MainWindow& window_;
    GameFactory factory_;
    std::unique_ptr<Game> game_;
};

} // namespace app
