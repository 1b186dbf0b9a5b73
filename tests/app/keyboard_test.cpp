/*
 * Tests KeyboardState, which polls a headless window and turns its key states into per-frame
 * values. An axis gives the arrow direction that currently steers, a press value the arrow newly
 * pressed since the last poll, and the space and enter fields held keys and new presses.
 * pressOrder lists the held arrows, most recent first. The cases fix how opposite arrows resolve,
 * that a tap between two polls still counts once, that nothing changes while the window is not in
 * the foreground, and what reset does to keys that are still held.
 */
#include "app/keyboard.h"
#include "platform/headless/headless_window.h"

#include <gtest/gtest.h>

namespace {

using platform::KeyDown;
using platform::KeyEnter;
using platform::KeyLeft;
using platform::KeyRight;
using platform::KeySpace;
using platform::KeyUp;

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window must be attached before reset, since after reset a held Space reads as held.
        keys.attach(&window);
        keys.reset();
    }
    void press(int key) { window.setKeyDown(key, true); }
    void release(int key) { window.setKeyDown(key, false); }

    platform::HeadlessWindow window;
    app::KeyboardState keys;
};

TEST_F(KeyboardTest, LaterOfTwoOppositeArrowsSteers)
{
    press(KeyRight);
    keys.poll();
    EXPECT_EQ(keys.horizontalAxis, 1);
    EXPECT_EQ(keys.horizontalPress, 1);
    press(KeyLeft);
    keys.poll();
    EXPECT_EQ(keys.horizontalAxis, -1);
    EXPECT_EQ(keys.horizontalPress, -1);
    release(KeyLeft);
    keys.poll();
    EXPECT_EQ(keys.horizontalAxis, 1);
    // Left is gone, so the still-held Right steers again, but Right was not newly pressed in this
    // poll, so the press value is 0.
    EXPECT_EQ(keys.horizontalPress, 0);

    // Down held, then Up: Up accelerates instead of braking.
    press(KeyDown);
    keys.poll();
    press(KeyUp);
    keys.poll();
    EXPECT_EQ(keys.verticalAxis, -1);
}

TEST_F(KeyboardTest, DownAndUpInTheSameFrameGiveUp)
{
    press(KeyDown);
    press(KeyUp);
    keys.poll();
    EXPECT_EQ(keys.verticalPress, -1);
    // Up was read last, so it is the most recent and steers.
    EXPECT_EQ(keys.verticalAxis, -1);
}

TEST_F(KeyboardTest, TapBetweenPollsCountsAsHeldAndPressed)
{
    // tapKey presses and releases before the poll runs, yet the poll still sees one press of each
    // key; the next poll sees none.
    window.tapKey(KeySpace);
    window.tapKey(KeyLeft);
    keys.poll();
    EXPECT_EQ(keys.spaceHeld, 1);
    EXPECT_EQ(keys.spacePressed, 1);
    EXPECT_EQ(keys.horizontalPress, -1);
    keys.poll();
    EXPECT_EQ(keys.spaceHeld, 0);
    EXPECT_EQ(keys.spacePressed, 0);
    EXPECT_EQ(keys.horizontalAxis, 0);
}

TEST_F(KeyboardTest, HoldingSpaceGivesOneEdge)
{
    press(KeySpace);
    keys.poll();
    EXPECT_EQ(keys.spacePressed, 1);
    keys.poll();
    EXPECT_EQ(keys.spacePressed, 0);
    EXPECT_EQ(keys.spaceHeld, 1);
}

TEST_F(KeyboardTest, EverythingFreezesWhileAnotherWindowIsActive)
{
    press(KeyRight);
    press(KeyEnter);
    keys.poll();
    // With the window in the background, the poll keeps the previous values: the release of Right
    // and the press of Up are both ignored.
    window.foreground = false;
    release(KeyRight);
    press(KeyUp);
    keys.poll();
    EXPECT_EQ(keys.horizontalAxis, 1);
    EXPECT_EQ(keys.horizontalPress, 1);
    EXPECT_EQ(keys.enterPressed, 1);
    EXPECT_EQ(keys.verticalAxis, 0);
}

TEST_F(KeyboardTest, ResetMakesAHeldArrowANewPressButNotSpace)
{
    press(KeyDown);
    press(KeySpace);
    keys.poll();
    keys.poll();
    EXPECT_EQ(keys.verticalPress, 0);
    // After reset, a still-held arrow counts as a new press on the next poll, while Space stays
    // held without a new pressed edge.
    keys.reset();
    EXPECT_EQ(keys.spaceHeld, 1);
    keys.poll();
    EXPECT_EQ(keys.verticalPress, 1);
    EXPECT_EQ(keys.verticalAxis, 1);
    EXPECT_EQ(keys.spacePressed, 0);
}

TEST_F(KeyboardTest, PressOrderKeepsMostRecentFirstAndDropsReleased)
{
    press(KeyRight);
    keys.poll();
    press(KeyDown);
    keys.poll();
    press(KeyLeft);
    keys.poll();
    EXPECT_EQ(keys.pressOrder[0], KeyLeft);
    EXPECT_EQ(keys.pressOrder[1], KeyDown);
    EXPECT_EQ(keys.pressOrder[2], KeyRight);
    // A 0 entry ends the list.
    EXPECT_EQ(keys.pressOrder[3], 0);
    release(KeyDown);
    keys.poll();
    EXPECT_EQ(keys.pressOrder[0], KeyLeft);
    EXPECT_EQ(keys.pressOrder[1], KeyRight);
    EXPECT_EQ(keys.pressOrder[2], 0);
}

} // namespace
