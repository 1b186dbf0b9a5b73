// The program's one life: start-up, the main loop's passes, shut-down. The
// entry point, the simulator and the tests all run it; they differ only in
// the platform backends they install and the game and dialogs they pass.
#pragma once

#include "app/dialogs.h"
#include "app/frame_driver.h"
#include "app/game.h"
#include "gfx/main_window.h"

#include <cstdint>
#include <memory>

namespace app {

constexpr const char* ProgramTitle = "Puckvale";
constexpr int FramebufferWidth = 440;
constexpr int FramebufferHeight = 330;

class Application {
public:
    Application(GameFactory factory, Dialogs& dialogs);
    ~Application();

    void startUp();
    // One pass of the main loop.
    void pass();
    bool isRunning() const { return window_ && !window_->isQuitting(); }
    void shutDown();
    // start-up, passes until the window quits, shut-down.
    void run();

    gfx::MainWindow& window() { return *window_; }
    FrameDriver& driver() { return *driver_; }

    void act(uint16_t command);

private:
    void requestInfo(const char* headingKey, const char* bodyKey);
    void afterDialog();
    void releaseWindow();

    GameFactory factory_;
    Dialogs& dialogs_;
    std::unique_ptr<gfx::MainWindow> window_;
    std::unique_ptr<FrameDriver> driver_;
    bool firstPictureShown_ = false;
};

} // namespace app
