/*
 * Checks game::Scene through actors that log their touches and their destruction into a vector the
 * test owns. The tests cover the order of the draw list and group lists, which group pairs the
 * collision pass touches, how a hold delays screen changes and the removal of dead actors, and how
 * play time builds up from the headless clock. Actors enter through make, which hands them to the
 * scene. The scene deletes them, so the log also shows when that happens.
 */
#include "app/app_state.h"
#include "fixtures.h"
#include "game/actor.h"
#include "game/scene.h"
#include "platform/headless/headless_clock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// An actor that writes its name into a shared log when touched or destroyed.
struct Named : game::Actor {
    // Every actor sits at the same x and y, with the depth as its third coordinate, so only depth
    // and insertion order separate them in the draw list.
    Named(gfx::ImageSet* set, std::string n, std::vector<std::string>& journal, uint32_t g, float depth)
        : game::Actor(set), name(std::move(n)), log(journal)
    {
        group = g;
        setPosition3(100.0f, 100.0f, depth);
    }
    ~Named() override { log.push_back("~" + name); }
    void touch(gfx::SceneObject& other) override
    {
        // Logs the entry as receiver<other. The cast holds because every object in these scenes is
        // a Named. The base touch is still called after logging, so whatever Actor does on contact
        // still happens.
        log.push_back(name + "<" + static_cast<Named&>(other).name);
        game::Actor::touch(other);
    }
    std::string name;
    std::vector<std::string>& log;
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() { game_test::fillSet(frames, 10, 10, 1); }
    // The scene's ticks read time from this clock. TearDown clears it before the fixture's timer
    // is destroyed.
    void SetUp() override { platform::setClock(&timer); }
    void TearDown() override { platform::setClock(nullptr); }

    Named* make(const std::string& name, uint32_t group, float depth)
    {
        // Ownership passes to the scene. It deletes the actor when the actor dies or the scene is
        // cleared, and that deletion writes the "~name" entries.
        auto* actor = new Named(&frames, name, log, group, depth);
        scene.add(actor);
        return actor;
    }
    std::string order()
    {
        std::string names;
        gfx::ObjectList& list = scene.drawList();
        // The list keeps its own cursor, so firstObject restarts the walk before nextObject steps
        // through it.
        for (gfx::SceneObject* o = list.firstObject(); o; o = list.nextObject())
            names += static_cast<Named*>(o)->name;
        return names;
    }

    platform::HeadlessClock timer{1000};
    gfx::ImageSet frames;
    std::vector<std::string> log;
    game::Scene scene;
};

TEST_F(SceneTest, DrawListDeeperFirstAndNewestFirstAmongEquals)
{
    make("r", 0, 110);
    make("p", 1, 100);
    make("s", 2, 109);
    make("z", 3, 109);
    make("k", 4, 108);
    make("g", 6, 101);
    make("m", 5, 100);
    make("n", 5, 100);
    // Depths 110, 109, 108, 101 and 100 give r first, then z before s (both at 109, z newer), then
    // k and g. At depth 100 the newest comes first: n, m, p.
    EXPECT_EQ(order(), "rzskgnmp");
    EXPECT_EQ(scene.groupList(5).size(), 2);
    // The group list keeps insertion order, oldest first, unlike the draw list.
    EXPECT_EQ(static_cast<Named*>(scene.groupList(5).firstObject())->name, "m");
}

TEST_F(SceneTest, CollisionPassTouchesEnabledPairsInBothOrders)
{
    Named* player = make("P", 1, 100);
    make("A", 5, 100);
    Named* b = make("B", 5, 100);
    make("G", 6, 100);
    make("X", 9, 100); // in no tested pair
    scene.pair(5, 1);  // either order
    scene.pair(1, 6);
    // pair registers the groups in either order, so paired(1, 5) holds. A group is not paired with
    // itself.
    EXPECT_TRUE(scene.paired(1, 5));
    EXPECT_FALSE(scene.paired(5, 5));
    // A disabled actor is skipped in every pair, so B neither logs a touch nor becomes collided.
    b->collisionEnabled = false;

    scene.collisionPass();
    // Group 1 against 5 (A before B, B disabled), then 1 against 6; the
    // object of the higher group is touched first. Monsters never meet.
    const std::vector<std::string> expected = {"A<P", "P<A", "G<P", "P<G"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(player->collided);
    EXPECT_FALSE(b->collided);
}

TEST_F(SceneTest, HoldSkipsTicksAndTheScreenChangesAtTheNextFreeTick)
{
    // The hold covers the next three ticks. The screen request waits until a tick runs without a
    // hold.
    scene.holdFrames(3);
    scene.nextScreen = game::MatchScreen;
    for (int i = 0; i < 3; ++i) {
        scene.tickScene();
        EXPECT_TRUE(scene.holding);
        EXPECT_EQ(scene.currentScreen, game::NoScreen);
    }
    scene.tickScene();
    EXPECT_FALSE(scene.holding);
    EXPECT_EQ(scene.currentScreen, game::MatchScreen);
    // The tick that switches screens resets the counter to 0, and each later tick in the same
    // screen adds one.
    EXPECT_EQ(scene.framesInScreen, 0u);
    scene.tickScene();
    EXPECT_EQ(scene.framesInScreen, 1u);
}

TEST_F(SceneTest, DeadObjectsLeaveAtTheNextFreeTickAndClearDestroysAll)
{
    scene.tickScene();
    Named* a = make("a", 1, 100);
    make("b", 1, 100);
    a->dead = true;
    // The next tick is held and does not remove a, so the list still has 2. Removal happens on the
    // following free tick, which also drops a from its group list and deletes it.
    scene.holdFrames(1);
    scene.tickScene();
    EXPECT_EQ(scene.drawList().size(), 2);
    scene.tickScene();
    EXPECT_EQ(scene.drawList().size(), 1);
    EXPECT_EQ(scene.groupList(1).size(), 1);
    EXPECT_EQ(log, std::vector<std::string>{"~a"});
    // clear deletes every remaining actor, which logs b last.
    scene.clear();
    EXPECT_EQ(scene.drawList().size(), 0);
    EXPECT_EQ(log.back(), "~b");
}

TEST_F(SceneTest, PlayTimeCountsWhileTimingIsOn)
{
    app::appState().runPlayTime = 0;
    scene.tickScene();
    scene.timingOn = true;
    // Timing is sampled per tick. The stretch starts at the first tick that sees timingOn and ends
    // at the first tick that sees it off, so the 400 ms and 40 ms between those ticks count (440)
    // while the final 1000 ms does not.
    scene.tickScene(); // the stretch starts
    timer.advance(400);
    scene.tickScene();
    scene.timingOn = false;
    timer.advance(40);
    scene.tickScene(); // the stretch ends
    timer.advance(1000);
    scene.tickScene();
    EXPECT_EQ(scene.matchPlayTimeMs, 440u);
    // The same time is added to the app-wide run total, which was reset to 0 above.
    EXPECT_EQ(app::appState().runPlayTime, 440u);
}

} // namespace
