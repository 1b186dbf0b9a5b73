#include "fixtures.h"
#include "game/angles.h"
#include "game/mover.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using game::Mover;
using game::Skater;
using game_test::Rink;

TEST(Angles, NormaliseAndDistance)
{
    EXPECT_EQ(game::normaliseAngle(-1), 359);
    EXPECT_EQ(game::normaliseAngle(-721), 359);
    EXPECT_EQ(game::normaliseAngle(360), 0);
    EXPECT_EQ(game::normaliseAngle(725), 5);
    EXPECT_EQ(game::angleDistance(350, 10), 20);
    EXPECT_EQ(game::angleDistance(10, 350), 20);
    EXPECT_EQ(game::angleDistance(0, 180), 180);
}

TEST(Angles, TablesUsePiCutToSixDecimals)
{
    EXPECT_EQ(game::sinDegrees(30), std::sin(30 * 0.01745328888888889));
    EXPECT_EQ(game::cosDegrees(180), std::cos(180 * 0.01745328888888889));
    // Not exactly zero: the cut pi leaves a trace that every trajectory carries.
    EXPECT_NE(game::cosDegrees(90), std::cos(90 * (3.14159265358979323846 / 180)));
    EXPECT_GT(game::cosDegrees(90), 0.0);
}

// A 7 x 7 mover whose front probe looks 3 pixels ahead and whose side probes
// look 3 pixels to either side.
struct TestMover {
    explicit TestMover(Rink& rink) : mover(&frames)
    {
        game_test::fillSet(frames, 7, 7, 1);
        mover.setFrame(0);
        mover.setProbes({6, 3}, {6, 6}, {3, 6}, {0, 6}, {3, 0}, {6, 0});
        mover.setView(&rink.view);
    }
    // One motion step from (x, y) with the given heading and speed.
    Mover& move(float x, float y, int32_t heading, float speed)
    {
        mover.setPosition(x, y);
        mover.heading = heading;
        mover.speed = speed;
        mover.motionStep();
        return mover;
    }
    gfx::ImageSet frames;
    Mover mover;
};

TEST(Motion, ProbeTablesTurnWithTheDirections)
{
    Rink rink(10, 10);
    TestMover t(rink);
    // Relative to the hot spot (3, 3): direction 0 looks right, 2 down, 4 left, 6 up.
    EXPECT_EQ(t.mover.probes[game::FrontProbe][0].x, 3);
    EXPECT_EQ(t.mover.probes[game::FrontProbe][0].y, 0);
    EXPECT_EQ(t.mover.probes[game::FrontProbe][2].x, 0);
    EXPECT_EQ(t.mover.probes[game::FrontProbe][2].y, 3);
    EXPECT_EQ(t.mover.probes[game::FrontProbe][4].x, -3);
    EXPECT_EQ(t.mover.probes[game::FrontProbe][6].y, -3);
    EXPECT_EQ(t.mover.probes[game::FrontProbe][7].x, 3);
    EXPECT_EQ(t.mover.probes[game::FrontProbe][7].y, -3);
}

TEST(Motion, StraightIntoAWallTurnsBackAndLosesThirtyPercent)
{
    Rink rink(100, 100);
    rink.paint(60, 0, 99, 99, 0); // a board that a mover heading 0 runs into
    TestMover t(rink);
    Mover& m = t.move(53.0f, 50.0f, 0, 5.0f);

    EXPECT_TRUE(m.hitWall);
    EXPECT_EQ(m.heading, 180);
    EXPECT_EQ(m.speed, static_cast<float>(5.0f * 0.7));
    // Six sub-steps of progress: four forward, the fifth hits and is repeated
    // from where it started, now backwards, then one more.
    const float forward = static_cast<float>(std::cos(0.0) * 5.0f) / 6.0f;
    const float back = static_cast<float>(game::cosDegrees(180) * m.speed) / 6.0f;
    float x = 53.0f;
    for (int i = 0; i < 5; ++i)
        x += forward;
    x += -forward;
    x += back;
    x += back;
    EXPECT_EQ(m.x, x);
}

TEST(Motion, FirstReboundOfARunRepeatsTheSubStepLaterOnesCountAsProgress)
{
    // A corridor so narrow that every position sees a board ahead.
    Rink rink(100, 100);
    rink.paint(58, 0, 99, 99, 0); // faces 0
    rink.paint(0, 0, 55, 99, 90); // faces 180
    TestMover t(rink);
    Mover& m = t.move(56.5f, 50.0f, 0, 1.0f);

    // Sub-step 1 rebounds and is repeated; the repeat rebounds (counted), and
    // so does the next (counted): three rebounds in two sub-steps.
    float speed = 1.0f;
    for (int i = 0; i < 3; ++i)
        speed = static_cast<float>(speed * 0.7);
    EXPECT_EQ(m.speed, speed);
    EXPECT_EQ(m.heading, 180);
    EXPECT_TRUE(m.hitWall);
}

TEST(Motion, SideProbeBoardFacingAwayIsNoObstacle)
{
    struct Case {
        uint8_t value;
        bool rebounds;
    };
    // Below the mover: 45 faces down (the way the side probe looks), 135 faces up.
    for (Case c : {Case{45, true}, Case{135, false}}) {
        Rink rink(100, 100);
        rink.paint(0, 53, 99, 99, c.value);
        TestMover t(rink);
        Mover& m = t.move(20.0f, 50.0f, 0, 2.0f);
        EXPECT_EQ(m.hitWall, c.rebounds) << int(c.value);
        EXPECT_EQ(m.offCleanIce, c.rebounds) << int(c.value);
        if (c.rebounds)
            EXPECT_LT(m.speed, 2.0f);
        else
            EXPECT_EQ(m.speed, 2.0f);
    }
}

TEST(Motion, SideBoardThatFacesItsSideButNotTheHeadingIsBrushedPast)
{
    // Above the mover, a board facing 200: towards the side probe at heading + 270,
    // but more than 90 degrees from the heading itself.
    Rink rink(100, 100);
    rink.paint(0, 0, 99, 47, 100);
    TestMover t(rink);
    Mover& m = t.move(20.0f, 50.0f, 0, 2.0f);
    EXPECT_FALSE(m.hitWall);
    EXPECT_TRUE(m.offCleanIce);
    EXPECT_EQ(m.heading, 0);
    EXPECT_EQ(m.speed, 2.0f);
}

TEST(Motion, ProbeDirectionBoundaries)
{
    struct Case {
        int32_t heading;
        int32_t wallX, wallY;
        uint8_t wallValue;
        bool hits;
    };
    // Direction 1 looks at (+3, +3), direction 0 at (+3, 0), direction 7 at (+3, -3).
    const Case cases[] = {
        {23, 23, 23, 22, true},   {22, 23, 23, 22, false},   {67, 23, 23, 22, true},
        {337, 23, 17, 168, true}, {338, 23, 17, 168, false}, {0, 23, 20, 0, true},
    };
    for (const Case& c : cases) {
        Rink rink(60, 60);
        rink.paint(c.wallX, c.wallY, c.wallX, c.wallY, c.wallValue);
        TestMover t(rink);
        Mover& m = t.move(20.5f, 20.5f, c.heading, 0.1f);
        EXPECT_EQ(m.hitWall, c.hits) << c.heading;
    }
}

TEST(Motion, GoalLineNetAndOffIceFlags)
{
    struct Case {
        uint8_t value;
        bool goalLine, net, offIce;
    };
    for (Case c : {Case{182, true, false, true}, Case{183, false, true, true}, Case{181, false, false, false}}) {
        Rink rink(60, 60);
        rink.paint(23, 0, 59, 59, c.value);
        TestMover t(rink);
        Mover& m = t.move(20.0f, 20.0f, 0, 1.0f);
        EXPECT_EQ(m.onGoalLine, c.goalLine) << int(c.value);
        EXPECT_EQ(m.inNet, c.net) << int(c.value);
        EXPECT_EQ(m.offCleanIce, c.offIce) << int(c.value);
        EXPECT_FALSE(m.hitWall);
    }
}

TEST(Motion, OutsideTheMapIsCleanIceAndSubStepsStopAt99)
{
    Rink rink(10, 10);
    TestMover t(rink);
    Mover& m = t.move(0.0f, 0.0f, 0, 500.0f);
    EXPECT_FALSE(m.offCleanIce);
    EXPECT_FALSE(m.hitWall);
    const float step = static_cast<float>(std::cos(0.0) * 500.0f) / 501.0f;
    float x = 0.0f;
    for (int i = 0; i < 99; ++i)
        x += step;
    EXPECT_EQ(m.x, x);
}

TEST(Motion, PendingHeadingAndSpeedApplyOnce)
{
    Rink rink(100, 100);
    TestMover t(rink);
    Mover& m = t.mover;
    m.setPosition(50.0f, 50.0f);
    m.pendingHeading = 90;
    m.pendingSpeed = 2.0f;
    m.motionStep();
    EXPECT_EQ(m.heading, 90);
    EXPECT_EQ(m.speed, 2.0f);
    EXPECT_EQ(m.pendingHeading, -1);
    EXPECT_EQ(m.pendingSpeed, -1.0f);
    EXPECT_EQ(m.iy, 52);
}

struct TestSkater {
    TestSkater() : skater(&frames) { game_test::fillSet(frames, 16, 16, 16); }
    gfx::ImageSet frames;
    Skater skater;
};

TEST(SkaterStep, SpeedThreeAndAHalfShowsEachFrameForEightFrames)
{
    TestSkater t;
    Skater& s = t.skater;
    s.heading = 0;
    s.speed = 3.5f;
    std::vector<int32_t> shown;
    for (int i = 0; i < 32; ++i) {
        s.think();
        s.animate();
        shown.push_back(s.currentFrame());
    }
    EXPECT_EQ(s.frameDelay, 7);
    // Frames 0 and 1 take turns, each shown for 8 frames.
    std::vector<size_t> changes;
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_TRUE(shown[i] == 0 || shown[i] == 1);
        if (shown[i] != shown[i - 1])
            changes.push_back(i);
    }
    ASSERT_GE(changes.size(), 3u);
    for (size_t k = 1; k < changes.size(); ++k)
        EXPECT_EQ(changes[k] - changes[k - 1], 8u);
}

TEST(SkaterStep, DirectionsForFramesAndPhaseKeptOnATurn)
{
    TestSkater t;
    Skater& s = t.skater;
    s.speed = 1.0f;
    struct Case {
        int32_t heading, first;
    };
    for (Case c :
         {Case{338, 0}, Case{359, 0}, Case{0, 0}, Case{22, 0}, Case{23, 2}, Case{67, 2}, Case{68, 4}, Case{270, 12}}) {
        s.heading = c.heading;
        s.think();
        EXPECT_EQ(s.firstFrame, c.first) << c.heading;
        EXPECT_EQ(s.lastFrame, c.first + 1) << c.heading;
    }
    // On the second frame of direction 0, a turn to direction 2 shows its second frame.
    s.heading = 0;
    s.think();
    s.showFrame(1);
    s.heading = 90;
    s.think();
    EXPECT_EQ(s.currentFrame(), 5);
}

TEST(SkaterStep, SpeedClampedAndBrakingShowsTheSidewaysPose)
{
    TestSkater t;
    Skater& s = t.skater;
    s.heading = 90; // direction 2
    s.speed = 9.0f;
    s.braking = true;
    s.think();
    EXPECT_EQ(s.speed, 5.0f);
    EXPECT_EQ(s.firstFrame, 0);
    EXPECT_EQ(s.lastFrame, 0);
    s.speed = -1.0f;
    s.think();
    EXPECT_EQ(s.speed, 0.0f);
    EXPECT_FALSE(s.animating);
    EXPECT_EQ(s.firstFrame, 4); // standing still: no stopping pose
}

} // namespace
