/*
 * Tests the game's actors: Actor chains, a Puck caught and carried through a PlayerSkater's stick
 * layer and catch zone, the Goalie and the Monsters. Before each test the fixture builds the frame
 * sets and seeds game::random() with 1234, so random starting values and turns repeat from run to
 * run. It also clears the effect trace that triggered() counts and resets the shared keyboard. The
 * keyboard and trace belong to the whole process, so the destructor releases space again and a
 * held key cannot leak into the next test.
 */
#include "app/keyboard.h"
#include "fixtures.h"
#include "game/goalie.h"
#include "game/match_state.h"
#include "game/monster.h"
#include "game/player_skater.h"
#include "game/puck.h"
#include "game/random.h"
#include "game/sound_effects.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using game::Actor;
using game::Goalie;
using game::Monster;
using game::PlayerSkater;
using game::Puck;

// Counts are totals since the fixture cleared the trace, so a later expectation in the same test
// includes earlier plays, as the brake test's 1 then 2 shows.
size_t triggered(audio::EffectResource effect)
{
    const auto& trace = game::effectTrace();
    return static_cast<size_t>(std::count(trace.begin(), trace.end(), effect));
}

class ActorsTest : public ::testing::Test {
protected:
    ActorsTest()
    {
        // Skater and layer sets hold 16 frames of 80 x 80, so carry points are measured from a
        // centre of 40; the puck's set has one 7 x 7 frame.
        game_test::fillSet(skaterFrames, 80, 80, 16);
        game_test::fillSet(monsterFrames, 64, 64, 16);
        game_test::fillSet(smallFrames, 7, 7, 1);
        game_test::fillSet(layerFrames, 80, 80, 16);
        game::random().seed(1234);
        game::effectTrace().clear();
        app::keyboard().reset();
        app::keyboard().spaceHeld = 0;
        // Tests measure energy from this 30 unless they set their own start, e.g. the tackle from
        // behind ends at 30 - 4 = 26.
        match.energy.set(30);
    }
    ~ActorsTest() override { app::keyboard().spaceHeld = 0; }

    gfx::ImageSet skaterFrames, monsterFrames, smallFrames, layerFrames;
    game::MatchState match;
};

TEST_F(ActorsTest, ChainsAttachDetachAndFollowTheirHead)
{
    Actor head(&layerFrames), layer(&layerFrames), zone(&layerFrames), puck(&smallFrames);
    head.attach(&layer, 0.0f, 0.0f);
    layer.attach(&zone, 0.0f, 0.0f);
    zone.attach(&puck, 30.0f, 30.0f);
    layer.setFollowsFrames(true);
    zone.setFollowsFrames(true);
    // The head has no parent, so root() is nullptr for it while every element attached below it
    // reports the head.
    EXPECT_EQ(puck.root(), &head);
    EXPECT_EQ(layer.root(), &head);
    EXPECT_EQ(head.root(), nullptr);

    head.setPosition(100.0f, 200.0f);
    head.setFrameRange(4, 5);
    head.animate();
    // Offsets add down the chain: head (100, 200) + layer (0, 0) + zone (0, 0) + puck (30, 30)
    // gives (130, 230).
    EXPECT_EQ(puck.ix, 130);
    EXPECT_EQ(puck.iy, 230);
    EXPECT_EQ(layer.currentFrame(), 4);
    EXPECT_EQ(zone.currentFrame(), 4);
    EXPECT_EQ(puck.currentFrame(), 0); // does not follow frames

    // Attaching in the middle of a chain puts the new element behind the attacher.
    Actor extra(&smallFrames);
    // parent() is the element in front in the chain, so inserting extra behind head makes extra
    // the parent of layer.
    head.attach(&extra, 1.0f, 1.0f);
    EXPECT_EQ(head.next(), &extra);
    EXPECT_EQ(extra.next(), &layer);
    EXPECT_EQ(layer.parent(), &extra);

    puck.detach();
    EXPECT_EQ(puck.parent(), nullptr);
    // Detaching the puck clears zone's next, so the later zone.detach() leaves layer at the
    // chain's end.
    EXPECT_EQ(zone.next(), nullptr);
    zone.detach(); // zone keeps nothing behind it; layer's chain ends
    EXPECT_EQ(layer.next(), nullptr);
}

TEST_F(ActorsTest, BlinkingAndItsSwitchOff)
{
    Actor lamp(&smallFrames);
    lamp.setBlink(4);
    lamp.enableBlinking(true);
    std::string seen;
    for (int i = 0; i < 16; ++i) {
        lamp.animate();
        seen += lamp.visible ? '1' : '0';
    }
    // Visibility flips every 4 animate calls after a first visible run of 3: 111, 0000, 1111,
    // 0000, 1.
    EXPECT_EQ(seen, "1110000111100001");
    lamp.enableBlinking(false);
    EXPECT_TRUE(lamp.visible);
}

TEST_F(ActorsTest, PuckCarryPointsFollowThePlayersRotations)
{
    Puck puck(&smallFrames, skaterFrames);
    // Points are stored relative to the frame centre 40: frame 0's (65, 20) becomes (25, -20). A
    // quarter turn maps (x, y) to (79 - y, x), so frame 4 gets (19, 25); frame 8, a half turn,
    // maps to (79 - x, 79 - y), giving (-26, 19).
    EXPECT_EQ(puck.carryPoints[0].x, 65 - 40);
    EXPECT_EQ(puck.carryPoints[0].y, 20 - 40);
    EXPECT_EQ(puck.carryPoints[3].x, 72 - 40);
    // Frame 4 is frame 0 turned a quarter clockwise.
    EXPECT_EQ(puck.carryPoints[4].x, 79 - 20 - 40);
    EXPECT_EQ(puck.carryPoints[4].y, 65 - 40);
    EXPECT_EQ(puck.carryPoints[8].x, 79 - 65 - 40);
    EXPECT_EQ(puck.carryPoints[8].y, 79 - 20 - 40);
}

// The player's chain: skater -> stick layer -> catch zone -> puck.
struct Carry {
    explicit Carry(ActorsTest& t, game::MatchState& match, gfx::ImageSet& skater, gfx::ImageSet& layerSet,
                   gfx::ImageSet& small)
        : player(&skater, match), layer(&layerSet), zone(&layerSet), puck(&small, skater)
    {
        (void)t;
        // Distinct groups let touch() tell the parts apart; only the zone's group catches the
        // puck, as the next test shows.
        player.group = 1;
        layer.group = 2;
        zone.group = 3;
        puck.group = 4;
        player.attach(&layer, 0, 0);
        layer.attach(&zone, 0, 0);
        player.setPosition(200.0f, 300.0f);
        // The puck starts 20 pixels above the player's position, free and not attached.
        puck.setPosition(200.0f, 280.0f);
    }
    PlayerSkater player;
    Actor layer, zone;
    Puck puck;
};

TEST_F(ActorsTest, PuckIsCaughtOnlyWhenFreeAndRested)
{
    Carry c(*this, match, skaterFrames, layerFrames, smallFrames);
    // Any cooldown above zero blocks the catch even on the zone; at zero, touching the player
    // itself still does nothing.
    c.puck.pickUpCooldown = 1;
    c.puck.touch(c.zone);
    EXPECT_EQ(c.puck.parent(), nullptr);
    c.puck.pickUpCooldown = 0;
    c.puck.touch(c.player); // not the catch zone
    EXPECT_EQ(c.puck.parent(), nullptr);
    c.puck.touch(c.zone);
    EXPECT_EQ(c.puck.parent(), &c.zone);
    EXPECT_EQ(c.puck.root(), &c.player);
    // The catch attaches with offset 30, which stays until the next animate swaps in the carry
    // point for the zone's current frame.
    EXPECT_EQ(c.puck.ox, 30.0f);
    c.puck.animate(); // the carry point of the holder's frame replaces the catch offset
    EXPECT_EQ(c.puck.ox, static_cast<float>(c.puck.carryPoints[c.zone.currentFrame()].x));
}

TEST_F(ActorsTest, SpaceShootsTheCarriedPuckOnCleanIceOnly)
{
    Carry c(*this, match, skaterFrames, layerFrames, smallFrames);
    c.zone.attach(&c.puck, 30, 30);
    c.player.heading = 270;
    c.player.speed = 4.0f;
    app::keyboard().spaceHeld = 1;

    // Off clean ice the held space does nothing: no detach and no ShotCrack.
    c.puck.offCleanIce = true;
    c.puck.think();
    EXPECT_EQ(c.puck.parent(), &c.zone);
    EXPECT_EQ(triggered(audio::ShotCrack), 0u);

    c.puck.offCleanIce = false;
    const float y = c.puck.y;
    c.puck.think();
    EXPECT_EQ(c.puck.parent(), nullptr);
    EXPECT_EQ(c.puck.pickUpCooldown, Puck::ReleaseCooldown);
    EXPECT_EQ(c.puck.heading, 270);
    // The shot happens inside the same think: the puck leaves with the player's heading 270 and
    // speed 11, and moves its full 11 pixels up the screen (y falls) at once.
    EXPECT_EQ(c.puck.speed, 11.0f);
    EXPECT_NEAR(c.puck.y, y - 11.0f, 0.01);
    EXPECT_EQ(triggered(audio::ShotCrack), 1u);
}

TEST_F(ActorsTest, PuckCarriedIntoTheBoardsIsDroppedAndRestsTenFrames)
{
    game_test::Rink rink(400, 400);
    rink.paint(0, 0, 399, 270, 135); // the top board: heading 270 runs into it
    Carry c(*this, match, skaterFrames, layerFrames, smallFrames);
    c.puck.setView(&rink.view);
    c.puck.setPosition(200.0f, 275.0f);
    c.zone.attach(&c.puck, 30, 30);
    c.player.heading = 270;
    c.player.speed = 3.0f;
    // The carried puck moves with the player and runs into the painted board 5 pixels above; the
    // hit drops it, starts a 10-frame rest and plays PuckHitsBoards once.
    c.puck.think();
    EXPECT_TRUE(c.puck.hitWall);
    EXPECT_EQ(c.puck.parent(), nullptr);
    EXPECT_EQ(c.puck.pickUpCooldown, 10);
    EXPECT_EQ(triggered(audio::PuckHitsBoards), 1u);

    // A second knock during the rest is silent.
    c.puck.think();
    EXPECT_EQ(triggered(audio::PuckHitsBoards), 1u);

    // Without a view there are no walls, so think only counts the rest down: after 9 thinks it is
    // 1 and the catch fails, and the tenth brings it to 0.
    c.puck.setView(nullptr);
    c.puck.pickUpCooldown = 10;
    for (int i = 0; i < 9; ++i)
        c.puck.think();
    c.puck.touch(c.zone);
    EXPECT_EQ(c.puck.parent(), nullptr);
    c.puck.think();
    c.puck.touch(c.zone);
    EXPECT_EQ(c.puck.parent(), &c.zone);
}

TEST_F(ActorsTest, FreePuckSlowsPushesOffABoardAndFreezesAtTheGoal)
{
    Puck puck(&smallFrames, skaterFrames);
    puck.setPosition(100.0f, 100.0f);
    puck.heading = 0;
    puck.speed = 1.0f;
    puck.think();
    // Friction of 0.07 per think is computed in double and stored in float, so the expected value
    // is cast the same way.
    EXPECT_EQ(puck.speed, static_cast<float>(1.0f - 0.07));

    puck.hitWall = true;
    puck.speed = 0.8f;
    puck.lastWallDirection[game::FrontProbe] = 90;
    // A front-probe wall at 90 sends the puck off at 270, the opposite direction, and cuts speed
    // from 0.8 to 0.5.
    puck.think();
    EXPECT_EQ(puck.heading, 270);
    EXPECT_EQ(puck.speed, 0.5f);

    // On the goal line the puck freezes: its position and its cooldown stay unchanged.
    puck.onGoalLine = true;
    const float x = puck.x, y = puck.y;
    puck.pickUpCooldown = 5;
    puck.think();
    EXPECT_EQ(puck.x, x);
    EXPECT_EQ(puck.y, y);
    EXPECT_EQ(puck.pickUpCooldown, 5);
}

TEST_F(ActorsTest, GoalieFollowsAFreePuckWithinItsBoundsAndPatrolsOtherwise)
{
    Puck puck(&smallFrames, skaterFrames);
    Goalie goalie(&smallFrames, puck);
    // Start row 155 is fixed; the x range and the speed of 2 either way hold for the fixture's
    // seed.
    EXPECT_EQ(goalie.iy, 155);
    EXPECT_GE(goalie.ix, 180);
    EXPECT_LT(goalie.ix, 260);
    EXPECT_EQ(std::abs(goalie.vx), 2.0f);

    puck.setPosition(400.0f, 300.0f);
    for (int i = 0; i < 60; ++i) {
        goalie.think();
        EXPECT_LE(goalie.x, 260.0f);
    }
    EXPECT_EQ(goalie.x, 260.0f);
    puck.setPosition(10.0f, 300.0f);
    for (int i = 0; i < 60; ++i) {
        goalie.think();
        EXPECT_GE(goalie.x, 180.0f);
    }
    EXPECT_EQ(goalie.x, 180.0f);

    // Carried puck: the goalie patrols, turning once past either end.
    Actor carrier(&smallFrames);
    carrier.attach(&puck, 0, 0);
    float lowest = 1000, highest = 0;
    bool turned = false;
    float lastVx = goalie.vx;
    for (int i = 0; i < 100; ++i) {
        goalie.think();
        lowest = std::min(lowest, goalie.x);
        highest = std::max(highest, goalie.x);
        turned = turned || goalie.vx != lastVx;
        lastVx = goalie.vx;
    }
    EXPECT_TRUE(turned);
    EXPECT_GE(lowest, 176.0f);
    EXPECT_LE(highest, 264.0f);
    EXPECT_GT(highest, 250.0f);
}

TEST_F(ActorsTest, PlayerSteersTurnsSlowerWhileSpeedingAndBrakesWithOneSound)
{
    PlayerSkater player(&skaterFrames, match);
    app::KeyboardState& keys = app::keyboard();
    player.heading = 100;
    keys.horizontalAxis = 1;
    keys.verticalAxis = 0;
    player.think();
    // Steering alone turns 13 degrees; with forward held the turn is 10 and each think adds 1 to
    // speed, so 100 -> 113 -> 123 at speed 1, then back to 113 at speed 2.
    EXPECT_EQ(player.heading, 113);
    keys.verticalAxis = -1;
    player.think();
    EXPECT_EQ(player.heading, 123);
    EXPECT_EQ(player.speed, 1.0f);
    keys.horizontalAxis = -1;
    player.think();
    EXPECT_EQ(player.heading, 113);
    EXPECT_EQ(player.speed, 2.0f);

    keys.horizontalAxis = 0;
    keys.verticalAxis = 1;
    for (int i = 0; i < 3; ++i)
        player.think();
    // Three braking thinks cut speed from 2 to 0.5 but scrape only once; after a release the next
    // brake scrapes again, so the sound follows each press, not each frame.
    EXPECT_EQ(triggered(audio::BrakeScrape), 1u);
    EXPECT_EQ(player.speed, 0.5f);
    keys.verticalAxis = 0;
    player.think();
    EXPECT_FALSE(player.animating);
    keys.verticalAxis = 1;
    player.think();
    EXPECT_EQ(triggered(audio::BrakeScrape), 2u);
    keys.verticalAxis = 0;
}

TEST_F(ActorsTest, PlayerPicksUpTheBottleAndIsStoppedByTheGoalie)
{
    PlayerSkater player(&skaterFrames, match);
    Actor bottle(&smallFrames);
    bottle.group = 7;
    // The bottle (group 7) raises energy from 25 to 30, clears collided and is hidden and made
    // uncollidable; the goalie (group 6) sets collided and costs 5.
    match.energy.set(25);
    player.collided = true;
    player.touch(bottle);
    EXPECT_EQ(match.energy.get(), 30);
    EXPECT_FALSE(player.collided);
    EXPECT_FALSE(bottle.visible);
    EXPECT_FALSE(bottle.collisionEnabled);
    EXPECT_EQ(triggered(audio::BottlePickup), 1u);

    Actor goalie(&smallFrames);
    goalie.group = 6;
    player.touch(goalie);
    EXPECT_TRUE(player.collided);
    EXPECT_EQ(match.energy.get(), 25);
    EXPECT_EQ(triggered(audio::TackleThump), 1u);
}

TEST_F(ActorsTest, TackleFromBehindPushesTheSlowerMonsterAhead)
{
    PlayerSkater player(&skaterFrames, match);
    Monster monster(&monsterFrames);
    // The player at speed 4 reaches the slower monster from behind. Energy falls by tackleStrength
    // (30 - 4 = 26) and the flash runs 20 frames. The player takes speed 3 at once but heading 10
    // only as pending; the monster gets heading 0 and speed 4 and alone is pushed clear.
    monster.tackleStrength = 4;
    player.setPosition(100.0f, 100.0f);
    player.heading = 0;
    player.speed = 4.0f;
    monster.setPosition(130.0f, 100.0f);
    monster.heading = 10;
    monster.speed = 3.0f;
    ASSERT_TRUE(player.collides(monster));

    player.touch(monster);
    EXPECT_EQ(match.energy.get(), 26);
    EXPECT_EQ(match.tackleFlashCountdown, 20);
    EXPECT_EQ(triggered(audio::TackleThump), 1u);
    EXPECT_FALSE(player.collided);
    EXPECT_EQ(player.speed, 3.0f);
    EXPECT_EQ(player.x, 100.0f);          // only the monster moved away
    EXPECT_EQ(player.pendingHeading, 10); // headings exchanged
    EXPECT_EQ(monster.heading, 0);
    EXPECT_EQ(monster.speed, 4.0f);
    EXPECT_FALSE(player.collides(monster));
}

TEST_F(ActorsTest, CrossingTackleSwapsSpeedsAndHeadings)
{
    PlayerSkater player(&skaterFrames, match);
    Monster monster(&monsterFrames);
    monster.tackleStrength = 5;
    player.setPosition(100.0f, 100.0f);
    player.heading = 0;
    player.speed = 3.0f;
    monster.setPosition(130.0f, 100.0f);
    monster.heading = 180;
    monster.speed = 2.0f;
    // Headings 0 and 180 meet head on: energy falls by 5 to 25, speeds and headings swap at once,
    // and both are pushed apart.
    player.touch(monster);
    EXPECT_EQ(match.energy.get(), 25);
    EXPECT_EQ(player.heading, 180);
    EXPECT_EQ(player.speed, 2.0f);
    EXPECT_EQ(monster.heading, 0);
    EXPECT_EQ(monster.speed, 3.0f);
    EXPECT_LT(player.x, 100.0f); // both moved apart
    EXPECT_GT(monster.x, 130.0f);
    EXPECT_FALSE(player.collides(monster));
}

TEST_F(ActorsTest, MonstersStartDownTheRinkAndOnlyTheSteadyOneNeverTurns)
{
    Monster wanderer(&monsterFrames);
    Monster steady(&monsterFrames);
    steady.steady = true;
    for (Monster* m : {&wanderer, &steady}) {
        // Both start at (220, 220), heading 90 off by 3 to 7 degrees, at speed 5, in group 5.
        EXPECT_EQ(m->ix, 220);
        EXPECT_EQ(m->iy, 220);
        const int32_t k = std::abs(m->heading - 90);
        EXPECT_GE(k, 3);
        EXPECT_LE(k, 7);
        EXPECT_EQ(m->speed, 5.0f);
        EXPECT_EQ(m->group, 5u);
    }
    std::vector<int32_t> turns;
    for (int i = 0; i < 200; ++i) {
        wanderer.think();
        steady.think();
        EXPECT_EQ(steady.turnStep, 0);
        // The wanderer's turn is always a multiple of 3 within plus or minus 6, while the steady
        // one keeps 0.
        EXPECT_EQ(wanderer.turnStep % 3, 0);
        EXPECT_LE(std::abs(wanderer.turnStep), 6);
        turns.push_back(wanderer.turnStep);
    }
    // The turn is re-thought every 20 frames and holds in between.
    int32_t changes = 0;
    for (size_t i = 1; i < turns.size(); ++i) {
        if (i % 20 != 0)
            EXPECT_EQ(turns[i], turns[i - 1]) << i;
        else
            changes += turns[i] != turns[i - 1];
    }
    // With seed 1234 at least one re-think in 200 frames picks a different turn.
    EXPECT_GT(changes, 0);
}

} // namespace
