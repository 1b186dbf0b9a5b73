#include "app/frame_driver.h"
#include "fake_game.h"
#include "gfx/main_window.h"
#include "platform/headless/headless_clock.h"

#include <gtest/gtest.h>

namespace {

using testing_support::FakeGame;
using testing_support::GameLog;

class FrameDriverTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setClock(&clock); }
    void TearDown() override { platform::setClock(nullptr); }

    app::FrameDriver makeDriver()
    {
        return app::FrameDriver(window, [this](app::GameHost&) {
            auto game = std::make_unique<FakeGame>(log);
            last = game.get();
            return game;
        });
    }

    platform::HeadlessClock clock{5000};
    gfx::MainWindow window{"Puckvale"};
    GameLog log;
    FakeGame* last = nullptr;
};

TEST_F(FrameDriverTest, FramesArePacedFromTheBaseTime)
{
    app::FrameDriver driver = makeDriver();
    for (int i = 0; i < 10; ++i)
        driver.frame();
    // Frame k may not start before base + 40 k; frame 9 started at 5360.
    EXPECT_EQ(clock.milliseconds(), 5000u + 9 * 40);
    EXPECT_EQ(log.ticks, 10);
    EXPECT_EQ(log.logics, 10);
    EXPECT_EQ(driver.frameCount, 10u);
}

TEST_F(FrameDriverTest, EachFrameWaitsWithOneSleepToItsDeadline)
{
    app::FrameDriver driver = makeDriver();
    // Ten seconds of play, each pass spending some milliseconds outside the wait.
    uint32_t lastFrameStart = 0;
    for (int i = 0; i < 250; ++i) {
        driver.frame();
        lastFrameStart = clock.milliseconds();
        clock.advance(static_cast<uint32_t>(i % 13));
    }
    EXPECT_EQ(lastFrameStart, 5000u + 249 * 40) << "every frame starts exactly when due";
    EXPECT_EQ(log.draws, 249) << "all but frame 0, which is entered at its due time";
    // Frame 0 is due at once; each later one wakes the thread once.
    EXPECT_EQ(clock.wakeUps, 249u);
}

TEST_F(FrameDriverTest, LateFramesRunButAreNotDrawnUntilCaughtUp)
{
    app::FrameDriver driver = makeDriver();
    for (int i = 0; i < 5; ++i)
        driver.frame();
    int drawnBefore = log.draws;
    clock.advance(200); // a stall of five frame periods
    for (int i = 0; i < 5; ++i)
        driver.frame();
    EXPECT_EQ(log.ticks, 10);
    EXPECT_EQ(log.draws, drawnBefore) << "frames entered after they were due are not drawn";
    driver.frame();
    driver.frame();
    EXPECT_GT(log.draws, drawnBefore) << "once caught up, frames are drawn again";
}

TEST_F(FrameDriverTest, ResyncAfterALongPauseRunsNoBurst)
{
    app::FrameDriver driver = makeDriver();
    for (int i = 0; i < 5; ++i)
        driver.frame();
    clock.advance(60000); // a dialog stayed open for a minute
    driver.resync();
    EXPECT_EQ(log.clockSkips, 1);
    uint32_t before = clock.milliseconds();
    int drawsBefore = log.draws;
    for (int i = 0; i < 3; ++i)
        driver.frame();
    // Paced again at once: the first frame is due the moment the pause ends
    // (run, not drawn); the next ones take their normal time and are drawn.
    EXPECT_EQ(clock.milliseconds() - before, 80u);
    EXPECT_EQ(log.draws - drawsBefore, 2);
}

TEST_F(FrameDriverTest, RestartKeepsOnlyTheTeamAndClearsTheLatch)
{
    app::FrameDriver driver = makeDriver();
    last->teamNumber = 7;
    last->overWaiting = true;
    driver.frame();
    EXPECT_TRUE(driver.gameOverLatched);
    driver.requestRestart();
    driver.frame();
    EXPECT_EQ(log.created, 2);
    EXPECT_EQ(last->team(), 7);
    EXPECT_FALSE(driver.gameOverLatched);
    EXPECT_FALSE(driver.restartRequested);
    EXPECT_EQ(driver.frameCount, 1u);
}

TEST_F(FrameDriverTest, GameOverIsLatchedOnlyWhenNotHolding)
{
    app::FrameDriver driver = makeDriver();
    last->overWaiting = true;
    last->holding = true;
    driver.frame();
    EXPECT_FALSE(driver.gameOverLatched);
    last->holding = false;
    driver.frame();
    EXPECT_TRUE(driver.gameOverLatched);
}

} // namespace
