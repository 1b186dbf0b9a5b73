/*
 * Tests game::MatchClock against a HeadlessClock installed as the platform clock in SetUp and
 * removed in TearDown. SetUp sets 20:00, makes one match second last 40 timer units and restarts,
 * so the display reads 19:59 at once. Time moves only through timer.advance, so each advance of 40
 * is one displayed second.
 */
#include "game/match_clock.h"
#include "gfx/image_set.h"
#include "platform/headless/headless_clock.h"

#include <gtest/gtest.h>

namespace {

class MatchClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setClock(&timer);
        clock.create(&digits);
        clock.set(20, 0);
        clock.clockSecond = 40;
        clock.restart();
    }
    void TearDown() override { platform::setClock(nullptr); }

    std::pair<int32_t, int32_t> shown() const { return {clock.minutesDisplay.get(), clock.secondsDisplay.get()}; }

    platform::HeadlessClock timer{5000};
    gfx::ImageSet digits;
    game::MatchClock clock;
};

TEST_F(MatchClockTest, ReadsNineteenFiftyNineAtTheStartAndZeroWhenRunOut)
{
    EXPECT_EQ(shown(), std::make_pair(19, 59));
    // 1199 steps of 40 take 19:59 to 0:00; the clock expires only on the next step.
    timer.advance(1199 * 40);
    clock.update();
    EXPECT_EQ(shown(), std::make_pair(0, 0));
    EXPECT_FALSE(clock.expired);
    timer.advance(40);
    clock.update();
    EXPECT_TRUE(clock.expired);
    EXPECT_EQ(clock.secondsDisplay.get(), 0);
    // The minutes value may fall below zero once expired, so only "not above 0" is checked.
    EXPECT_LE(clock.minutesDisplay.get(), 0); // drawn as 00
    // Expired: the clock stays put until restarted.
    timer.advance(4000);
    clock.update();
    EXPECT_TRUE(clock.expired);
    clock.restart();
    EXPECT_FALSE(clock.expired);
    EXPECT_EQ(shown(), std::make_pair(19, 59));
}

TEST_F(MatchClockTest, PausedTimeIsNotCounted)
{
    // Ten steps read 19:49; the 100 paused steps leave it there, and unpausing adds no jump.
    timer.advance(10 * 40);
    clock.update();
    auto before = shown();
    clock.pause(true);
    timer.advance(100 * 40);
    clock.update();
    EXPECT_EQ(shown(), before);
    clock.pause(false);
    clock.update();
    EXPECT_EQ(shown(), before);
    timer.advance(40);
    clock.update();
    EXPECT_EQ(shown(), std::make_pair(19, 48));
}

TEST_F(MatchClockTest, DialogTimeIsSkippedOnceEvenDuringAPause)
{
    timer.advance(10 * 40);
    clock.update(); // 19:49
    clock.pause(true);
    timer.advance(200);
    timer.advance(60000); // a dialog stays open for a minute
    // skipPause drops the time passed so far, including the minute-long dialog, even while paused,
    // so after unpausing the display still reads 19:49.
    clock.skipPause();
    timer.advance(200);
    clock.pause(false);
    clock.update();
    EXPECT_EQ(shown(), std::make_pair(19, 49));
    timer.advance(40);
    clock.update();
    EXPECT_EQ(shown(), std::make_pair(19, 48));
}

TEST_F(MatchClockTest, SetClampsNegativeValues)
{
    // Negative minutes and seconds both clamp to 0.
    clock.set(-3, -7);
    EXPECT_EQ(clock.minutes, 0);
    EXPECT_EQ(shown(), std::make_pair(0, 0));
}

} // namespace
