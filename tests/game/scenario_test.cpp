// Match and screen rules played through the simulator: the real start-up,
// main loop, frame driver and game over the headless backends.
#include "app/app_state.h"
#include "app/application.h"
#include "audio/sound_effect.h"
#include "game/goalie.h"
#include "game/hockey_game.h"
#include "game/monster.h"
#include "game/player_skater.h"
#include "game/puck.h"
#include "game/random.h"
#include "platform/headless/headless_window.h"
#include "platform/resources.h"
#include "tools/pxm/pxm_encoder.h"
#include "tools/sim/sim_engine.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sstream>

namespace {

using game::GameSnapshot;
using game::HockeyGame;

bool has(const GameSnapshot& s, audio::EffectResource effect)
{
    return std::find(s.effects.begin(), s.effects.end(), static_cast<int32_t>(effect)) != s.effects.end();
}

class Scenario : public ::testing::Test {
protected:
    void start(uint32_t seed, int32_t team = 3, std::vector<sim::ScriptLine> script = {})
    {
        simulator.reset(); // one simulation at a time: each installs the process-wide backends
        sim::Options options;
        options.seed = seed;
        options.team = team;
        options.script = std::move(script);
        simulator = std::make_unique<sim::Simulator>(options);
    }
    GameSnapshot step(uint8_t keys = 0)
    {
        simulator->setExtraKeys(keys);
        EXPECT_TRUE(simulator->step());
        return simulator->snapshot();
    }
    // Runs until the match screen shows (the team choice takes a few slides).
    GameSnapshot untilMatch()
    {
        GameSnapshot s;
        for (int i = 0; i < 400 && s.screen != game::MatchScreen; ++i)
            s = step();
        EXPECT_EQ(s.screen, game::MatchScreen);
        return s;
    }
    GameSnapshot untilNotHolding()
    {
        GameSnapshot s = simulator->snapshot();
        for (int i = 0; i < 100 && s.holding; ++i)
            s = step();
        return s;
    }
    HockeyGame& game() { return simulator->game(); }
    // Puts the free puck where its probes all read the goal-line strip of the rink.
    void puckOnGoalLine()
    {
        game::Puck& puck = *game().puck();
        puck.detach();
        puck.setPosition(220.0f, 122.0f);
        puck.speed = 0.0f;
    }
    void runClockOut() { game().clock.start.add(-1200 * 40); }

    std::unique_ptr<sim::Simulator> simulator;
};

TEST_F(Scenario, StartsWithTheSeedAndTheChosenTeam)
{
    start(77, 5);
    GameSnapshot s = step();
    EXPECT_EQ(s.seed, 77u);
    EXPECT_EQ(s.screen, game::ChoiceScreen);
    EXPECT_EQ(s.team, HockeyGame::NoTeam);
    s = untilMatch();
    EXPECT_EQ(s.team, 5);
    EXPECT_EQ(s.period, 1);
    EXPECT_EQ(s.match, 1);
    EXPECT_EQ(s.energy, 30);
    EXPECT_EQ(s.monsters, 2);
    EXPECT_TRUE(has(s, audio::CrowdAmbience));
}

TEST_F(Scenario, BonusFallsByOneEachFrameOfAnAttackAndStaysAtTwentyFive)
{
    start(5);
    GameSnapshot s = untilMatch();
    EXPECT_EQ(s.bonus, 249); // the first frame of the attack
    int32_t last = s.bonus;
    for (int i = 0; i < 260; ++i) {
        s = step();
        if (s.holding || s.faceOffPending || s.attackOver)
            break;
        EXPECT_EQ(s.bonus, std::max(25, last - 1));
        last = s.bonus;
    }
    if (!s.attackOver) {
        EXPECT_EQ(s.bonus, 25);
    }
}

TEST_F(Scenario, GoalAndAttackOverInTheSameFrameBothCount)
{
    start(5);
    untilMatch();
    const int32_t bonus = game().match.bonus.get();
    puckOnGoalLine();
    game().goalie()->collided = true;
    GameSnapshot s = step();
    EXPECT_TRUE(s.goal);
    EXPECT_TRUE(s.attackOver);
    EXPECT_EQ(s.goals, 1);
    EXPECT_EQ(s.score, bonus - 1);
    EXPECT_TRUE(has(s, audio::GoalHorn));
    EXPECT_TRUE(has(s, audio::AttackOverWhistle));
    EXPECT_TRUE(s.holding);

    // Forty held frames, then a new face-off with a fresh bonus.
    for (int i = 0; i < 40; ++i) {
        s = step();
        EXPECT_TRUE(s.holding) << i;
    }
    s = step();
    EXPECT_FALSE(s.goal);
    EXPECT_FALSE(s.attackOver);
    EXPECT_EQ(s.bonus, 250);
    EXPECT_FALSE(s.puckCarried);
    EXPECT_EQ(s.puck.x, 200.0f);
}

TEST_F(Scenario, GoalClockIsPausedButALostAttackLetsItRun)
{
    start(5);
    untilMatch();
    for (int i = 0; i < 5; ++i)
        step();
    puckOnGoalLine();
    GameSnapshot before = step();
    ASSERT_TRUE(before.goal);
    GameSnapshot after = untilNotHolding();
    after = step();
    // The clock goes on from where the goal stopped it.
    const int32_t beforeSeconds = before.clockMinutes * 60 + before.clockSeconds;
    const int32_t afterSeconds = after.clockMinutes * 60 + after.clockSeconds;
    EXPECT_LE(beforeSeconds - afterSeconds, 2);

    game().goalie()->collided = true;
    before = step();
    ASSERT_TRUE(before.attackOver);
    after = untilNotHolding();
    after = step();
    EXPECT_GE(before.clockMinutes * 60 + before.clockSeconds - (after.clockMinutes * 60 + after.clockSeconds), 40);
}

TEST_F(Scenario, ClockReadsNineteenFiftyNineAfterAPeriodStartsAndZeroWhenItRunsOut)
{
    start(9);
    untilMatch();
    GameSnapshot s, previous;
    for (int i = 0; i < 1300 && s.period < 2; ++i) {
        previous = s;
        s = step();
        if (game().player()->collided || s.energy < 10) // keep the attack going
            game().match.energy.set(30);
        game().goalie()->collided = false;
        game().puck()->inNet = game().puck()->onGoalLine = false;
        game().player()->inNet = false;
    }
    ASSERT_EQ(s.period, 2);
    EXPECT_EQ(s.clockMinutes, 19);
    EXPECT_EQ(s.clockSeconds, 59);
    EXPECT_TRUE(previous.periodOver);
    EXPECT_EQ(previous.clockMinutes, 0);
    EXPECT_EQ(previous.clockSeconds, 0);
}

TEST_F(Scenario, PeriodEndsAddTwoEnergyAndTheThirdEndsTheMatch)
{
    start(11);
    untilMatch();
    game().match.energy.set(20);
    runClockOut();
    GameSnapshot s = step();
    EXPECT_TRUE(s.periodOver);
    EXPECT_EQ(s.energy, 22);
    EXPECT_TRUE(has(s, audio::PeriodSiren));
    for (int i = 0; i < 30; ++i)
        s = step();
    EXPECT_TRUE(s.holding);
    s = step();
    EXPECT_EQ(s.period, 2);
    EXPECT_FALSE(s.periodOver);

    game().match.period.set(3);
    const int32_t score = s.score;
    runClockOut();
    s = step();
    EXPECT_TRUE(s.matchOver);
    EXPECT_EQ(s.score, score + 100);
    EXPECT_EQ(s.match, 2);
    for (int i = 0; i < 40; ++i) {
        s = step();
        EXPECT_EQ(s.screen, game::MatchScreen);
    }
    s = step();
    EXPECT_EQ(s.screen, game::IntervalScreen);
    EXPECT_EQ(s.score, score + 100); // counted once
}

TEST_F(Scenario, IntervalIgnoresSpaceForFiftyOneFramesThenStartsTheNextMatch)
{
    // Space pressed on every even frame of the interval, or on every odd one:
    // the presses of frames 0-50 are ignored, the first one after them counts.
    for (uint32_t parity : {0u, 1u}) {
        start(13);
        untilMatch();
        game().match.period.set(3);
        game().match.energy.set(4);
        runClockOut();
        GameSnapshot s = step();
        while (s.screen != game::IntervalScreen)
            s = step();
        ASSERT_EQ(s.framesInScreen, 0u);
        uint32_t acceptedAt = 0;
        while (s.screen == game::IntervalScreen && s.framesInScreen < 60) {
            const uint32_t next = s.framesInScreen + 1;
            s = step(next % 2 == parity ? sim::KeyS : 0);
            if (s.screen == game::IntervalScreen && game().nextScreen == game::MatchScreen && !acceptedAt)
                acceptedAt = s.framesInScreen;
        }
        EXPECT_EQ(acceptedAt, parity ? 51u : 52u);
        s = step();
        EXPECT_EQ(s.screen, game::MatchScreen);
        EXPECT_EQ(s.match, 2);
        EXPECT_EQ(s.period, 1);
        EXPECT_EQ(s.energy, 30);
        EXPECT_EQ(s.monsters, 3);
    }
}

TEST_F(Scenario, OppositionGrowsWithTheMatchNumber)
{
    start(17);
    untilMatch();
    struct Case {
        int32_t match, monsters;
        float maxSpeed;
    };
    for (Case c : {Case{1, 2, 5.0f}, Case{2, 3, 5.0f}, Case{3, 4, 5.0f}, Case{4, 4, 6.0f}, Case{5, 4, 7.0f}}) {
        game().match.matchNumber.set(c.match);
        game().match.faceOffPending = true;
        GameSnapshot s = step();
        EXPECT_EQ(s.monsters, c.monsters) << c.match;
        for (game::Monster* m : game().monsters())
            EXPECT_EQ(m->maxSpeed, c.maxSpeed) << c.match;
        ASSERT_FALSE(game().monsters().empty());
        EXPECT_TRUE(game().monsters()[0]->steady);
        EXPECT_EQ(game().monsters()[0]->tackleStrength, 2);
        EXPECT_EQ(game().monsters()[1]->tackleStrength, 4);
    }
}

TEST_F(Scenario, EnergyGoneEndsTheGameThirtyFramesLaterEvenWithAGoalAndARestartKeepsTheTeam)
{
    start(21, 8);
    untilMatch();
    game().match.energy.set(3);
    game::PlayerSkater& player = *game().player();
    player.setPosition(game().goalie()->x, 155.0f); // into the goalie: -5
    puckOnGoalLine();
    GameSnapshot s = step();
    EXPECT_LE(s.energy, 0);
    EXPECT_TRUE(s.goal);
    EXPECT_TRUE(s.holding);
    for (int i = 0; i < 30; ++i) {
        s = step();
        EXPECT_EQ(s.screen, game::MatchScreen) << i;
    }
    s = step();
    EXPECT_EQ(s.screen, game::GameOverScreen);
    EXPECT_TRUE(s.gameOverWaiting);
    EXPECT_TRUE(simulator->application().driver().gameOverLatched == false); // latched once the hold is over

    // Keys are ignored during the twenty-frame hold, then Space starts again.
    for (int i = 0; i < 20; ++i)
        s = step(i % 2 ? sim::KeyS : 0);
    EXPECT_EQ(s.screen, game::GameOverScreen);
    s = step(0);
    EXPECT_TRUE(simulator->application().driver().gameOverLatched);
    // The new best score's question holds the game three more frames.
    for (int i = 0; i < 12 && s.screen == game::GameOverScreen; ++i)
        s = step(i % 2 ? 0 : sim::KeyS);
    EXPECT_EQ(s.screen, game::ChoiceScreen);
    EXPECT_EQ(s.team, 8);
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.energy, 30);
    EXPECT_EQ(s.match, 1);
}

TEST_F(Scenario, F1RestartsDuringAMatchKeepingTheTeam)
{
    start(23, 10);
    untilMatch();
    for (int i = 0; i < 10; ++i)
        step(sim::KeyU);
    simulator->window().setKeyDown(platform::KeyF1, true);
    step();
    simulator->window().setKeyDown(platform::KeyF1, false);
    GameSnapshot s = step();
    EXPECT_EQ(s.screen, game::ChoiceScreen);
    EXPECT_EQ(s.team, 10);
    EXPECT_EQ(s.player.y, 660.0f);

    // The crowd of the old game went with its sound device; the next match starts it again.
    while (game().slideInCountdown > 0)
        s = step();
    s = step(sim::KeyS);
    for (int i = 0; i < 5 && s.screen != game::MatchScreen; ++i)
        s = step();
    ASSERT_EQ(s.screen, game::MatchScreen);
    EXPECT_TRUE(has(s, audio::CrowdAmbience));
}

TEST_F(Scenario, BottleStandsAtASideAndRestsBetweenTwoAndTwelveHundredFrames)
{
    start(29);
    untilMatch();
    game().match.bottleCountdown = 3;
    GameSnapshot s;
    for (int i = 0; i < 3; ++i) {
        s = step();
        EXPECT_FALSE(s.bottleVisible) << i;
    }
    s = step();
    ASSERT_TRUE(s.bottleVisible);
    EXPECT_TRUE(s.bottleX == 30.0f || s.bottleX == 405.0f);
    EXPECT_GE(s.bottleY, 451.0f);
    EXPECT_LE(s.bottleY, 750.0f);
    EXPECT_GE(s.bottleCountdown, 200);
    EXPECT_LE(s.bottleCountdown, 1199);
    const int32_t rest = s.bottleCountdown;

    game().match.energy.set(12);
    game().player()->setPosition(s.bottleX, s.bottleY);
    game().player()->speed = 0.0f;
    s = step();
    EXPECT_FALSE(s.bottleVisible);
    EXPECT_EQ(s.energy, 22);
    EXPECT_TRUE(has(s, audio::BottlePickup));
    EXPECT_EQ(s.bottleCountdown, rest - 1); // this frame counts

    // Keep play going (no attack ends) and count the frames until it is back.
    int32_t frames = 1;
    while (!s.bottleVisible && frames < 1300) {
        game().goalie()->collided = false;
        game().player()->collided = false;
        game().player()->inNet = false;
        game().puck()->inNet = game().puck()->onGoalLine = false;
        game().match.energy.set(30);
        s = step();
        ++frames;
    }
    EXPECT_EQ(frames, rest + 1); // invisible for `rest` frames, placed in the next
}

TEST_F(Scenario, ChoiceScreenFirstArrowPicksARandomTeamAndSlidingIgnoresKeys)
{
    std::set<int32_t> firstPicks;
    for (uint32_t seed : {3u, 31u, 314u, 3141u, 31415u}) {
        start(seed, -1);
        GameSnapshot s;
        for (int i = 0; i < 12; ++i) // the no-team logo slides in
            s = step();
        ASSERT_EQ(game().slideInCountdown, 0);
        s = step(sim::KeyR);
        firstPicks.insert(s.team);
        // Presses while the logo slides change nothing, now or later.
        for (int i = 0; i < 15; ++i)
            s = step(i % 2 ? sim::KeyR : 0);
        const int32_t picked = s.team;
        for (int i = 0; i < 5; ++i)
            s = step(0);
        EXPECT_EQ(s.team, picked);
        EXPECT_EQ(game().slideOutCountdown + game().slideInCountdown, 0);
        s = step(sim::KeyL);
        EXPECT_EQ(s.team, (picked + 11) % 12);
    }
    EXPECT_GT(firstPicks.size(), 2u);
}

TEST_F(Scenario, SoundEffectsOffStopsTheCrowdAndOnRestartsItOnlyInAMatch)
{
    start(37, -1);
    step();
    EXPECT_FALSE(app::appState().ambienceRunning); // choice screen
    simulator.reset();
    start(37);
    untilMatch();
    EXPECT_TRUE(app::appState().ambienceRunning);
    app::appState().soundEffectsEnabled = false;
    GameSnapshot s = step();
    EXPECT_FALSE(app::appState().ambienceRunning);
    app::appState().soundEffectsEnabled = true;
    s = step();
    EXPECT_TRUE(has(s, audio::CrowdAmbience));
    EXPECT_TRUE(app::appState().ambienceRunning);
}

TEST_F(Scenario, EnergyBarEmptiesFromTheTopAndBlinksAfterATackle)
{
    start(43);
    untilMatch();
    game().match.energy.set(10);
    step();
    const gfx::Bitmap& full = *game().assets.energyBar.image(0);
    const gfx::Bitmap& shown = *game().assets.energyBar.image(1);
    for (int32_t y = 0; y < shown.height; ++y)
        for (int32_t x = 0; x < shown.width; ++x)
            ASSERT_EQ(shown.pixel(x, y), y < 18 ? gfx::Transparent : full.pixel(x, y)) << x << "," << y;

    // After a tackle the bar is drawn on every second drawn frame only.
    for (int i = 0; i < 30; ++i) // the panel has risen into place
        step();
    game().match.energy.set(30);
    game().match.tackleFlashCountdown = 20;
    const auto& painted = simulator->window().paintedPixels;
    auto barShown = [&] {
        for (int32_t y = 0; y < full.height; ++y)
            for (int32_t x = 0; x < full.width; ++x)
                if (full.pixel(x, y) != gfx::Transparent &&
                    painted[static_cast<size_t>(293 + y) * 440 + static_cast<size_t>(370 + x)] != full.pixel(x, y))
                    return false;
        return true;
    };
    std::string seen;
    for (int i = 0; i < 6; ++i) {
        GameSnapshot s = step();
        ASSERT_FALSE(s.holding);
        ASSERT_LE(s.player.y, 700.0f);
        seen += barShown() ? 'B' : '-';
    }
    EXPECT_EQ(seen, "-B-B-B"); // 19 is odd: the first frame after the tackle goes without
    game().match.tackleFlashCountdown = 0;
    step();
    EXPECT_TRUE(barShown());
}

// Only the actors on the rink collide pixel by pixel, and every frame they can
// show has its masks; the sets that are only drawn keep none.
TEST_F(Scenario, EveryPixelExactActorHasMasksAndDrawnPicturesHaveNone)
{
    start(53, 2);
    untilMatch();
    int exact = 0;
    gfx::ObjectList& all = game().drawList();
    for (gfx::SceneObject* o = all.firstObject(); o; o = all.nextObject()) {
        auto* sprite = dynamic_cast<gfx::Sprite*>(o);
        if (!sprite || !sprite->pixelExact)
            continue;
        ++exact;
        ASSERT_NE(sprite->frames, nullptr);
        for (int32_t i = 0; i < sprite->frames->count(); ++i)
            EXPECT_TRUE(sprite->frames->image(i)->hasMasks()) << "a frame of a pixel-exact actor, image " << i;
    }
    EXPECT_GE(exact, 7) << "player, stick, catch zone, puck, goalie, bottle and the monsters";
    const game::GameAssets& assets = game().assets;
    for (const gfx::ImageSet* drawn :
         {&assets.font, &assets.choice, &assets.interval, &assets.digits, &assets.smallLogos, &assets.largeLogos,
          &assets.gameOver, &assets.rink, &assets.rinkMap, &assets.panel, &assets.energyBar}) {
        ASSERT_GT(drawn->count(), 0);
        for (int32_t i = 0; i < drawn->count(); ++i)
            EXPECT_FALSE(drawn->image(i)->hasMasks());
    }
}

// The logo of the choice screen, composed as the screen draws it: background,
// logo at (x, 14), then the two corner pieces over it.
TEST_F(Scenario, ChoiceLogoSlidesInAndOutInStepsOfTenPixels)
{
    start(53, -1);
    const game::GameAssets& assets = game().assets;
    const auto& painted = simulator->window().paintedPixels;
    auto logoAt = [&](int32_t team, int32_t x) {
        gfx::Bitmap expected(440, 330);
        expected.blit(*assets.choice.image(0), 0, 0);
        expected.blit(*assets.largeLogos.image(team), x, 14);
        expected.blit(*assets.choice.image(1), 0, 0);
        expected.blit(*assets.choice.image(2), 0, 0);
        for (int32_t y = 14; y < 14 + 49; ++y)
            for (int32_t px = 0; px < 90; ++px) // the name box starts at x = 95
                if (painted[static_cast<size_t>(y) * 440 + static_cast<size_t>(px)] != expected.pixel(px, y))
                    return false;
        return true;
    };
    step(); // the driver never draws its frame 0
    // The no-team picture arrives from -80 in ten frames (hidden by the corner up to -60).
    for (int32_t x : {-80, -70, -60, -50, -40, -30, -20, -10, 0, 10, 10}) {
        step();
        EXPECT_TRUE(logoAt(HockeyGame::NoTeam, x)) << x;
    }
    // A new team: the old logo jumps to -20 and leaves, the new one enters at -70.
    step(sim::KeyR);
    const int32_t team = game().chosenTeam;
    ASSERT_LT(team, HockeyGame::NoTeam);
    EXPECT_TRUE(logoAt(HockeyGame::NoTeam, -20));
    for (int32_t x : {-30, -40, -50, -60, -70, -80}) {
        step();
        EXPECT_TRUE(logoAt(HockeyGame::NoTeam, x)) << x;
    }
    for (int32_t x : {-70, -60, -50, -40, -30, -20, -10, 0, 10, 10}) {
        step();
        EXPECT_TRUE(logoAt(team, x)) << x;
    }
}

// The panel rises into place over the first 30 frames of the match screen and
// moves down when the player nears the bottom of the rink.
TEST_F(Scenario, PanelRisesIntoPlaceAndGivesWayToThePlayer)
{
    start(59);
    untilMatch();
    const gfx::Bitmap& panel = *game().assets.panel.image(0);
    const auto& painted = simulator->window().paintedPixels;
    // The panel's four left columns, where nothing is drawn over it, decide
    // at which offset it stands (up to 49, where its first opaque ones still
    // show); -1 when no offset or more than one fits.
    auto panelOffset = [&] {
        int32_t found = -1;
        for (int32_t o = -10; o < 50; ++o) {
            bool fits = true;
            for (int32_t y = 0; y < panel.height && 275 + o + y < 330 && fits; ++y)
                for (int32_t x = 0; x < 4 && fits; ++x)
                    fits = panel.pixel(x, y) == gfx::Transparent ||
                           painted[static_cast<size_t>(275 + o + y) * 440 + static_cast<size_t>(40 + x)] ==
                               panel.pixel(x, y);
            if (fits && found != -1)
                return -1;
            if (fits)
                found = o;
        }
        return found;
    };
    GameSnapshot s;
    for (uint32_t frame = 1; frame <= 32; ++frame) {
        s = step();
        ASSERT_EQ(s.framesInScreen, frame);
        ASSERT_LE(s.player.y, 700.0f);
        if (frame >= 6) { // lower than that the panel is still below the screen's edge
            EXPECT_EQ(panelOffset(), std::max(0, (30 - static_cast<int32_t>(frame)) * 2)) << frame;
        }
    }
    for (float y : {701.5f, 712.0f, 730.9f}) {
        game().player()->setPosition(game().player()->x, y);
        game().player()->speed = 0.0f;
        s = step();
        EXPECT_EQ(panelOffset(), game().player()->iy - 700) << y;
    }
}

TEST_F(Scenario, RunsOnWithoutAnyAsset)
{
    simulator.reset();
    sim::Options options;
    options.seed = 47;
    options.team = 3;
    options.assets = false;
    simulator = std::make_unique<sim::Simulator>(options);
    GameSnapshot s = untilMatch();
    for (int i = 0; i < 200; ++i)
        s = step(sim::KeyU | sim::KeyR);
    EXPECT_EQ(s.screen, game::MatchScreen);
    EXPECT_EQ(game().assets.rink.count(), 0);
}

// Scripted play from the face-off; the frames suit the rink, the shapes and
// seed 1 (team 3 is chosen by frame 77).
std::vector<sim::ScriptLine> script(const char* text)
{
    std::istringstream in(text);
    std::vector<sim::ScriptLine> lines;
    std::string error;
    EXPECT_TRUE(sim::parseScript(in, lines, error)) << error;
    return lines;
}

TEST_F(Scenario, PlayCarriesThePuckIntoTheMouthAndScores)
{
    start(1, 3, script("0 -\n108 U\n114 UR\n115 U\n131 UL\n132 U\n"));
    GameSnapshot s, previous;
    bool shot = false;
    for (int i = 0; i < 260 && !s.goal && !s.attackOver; ++i) {
        previous = s;
        s = step();
        shot = shot || has(s, audio::ShotCrack);
    }
    ASSERT_TRUE(s.goal) << "frame " << simulator->frame();
    EXPECT_FALSE(s.attackOver);
    EXPECT_FALSE(shot);
    EXPECT_TRUE(previous.puckCarried);
    EXPECT_EQ(s.goals, 1);
    EXPECT_EQ(s.score, s.bonus); // the bonus of the goal's own frame
    EXPECT_EQ(s.bonus, previous.bonus - 1);
    EXPECT_TRUE(has(s, audio::GoalHorn));
}

TEST_F(Scenario, PlayShotReachesTheNetFromBehindAndEndsTheAttack)
{
    start(1, 3, script("0 -\n78 U\n84 UR\n90 U\n100 UL\n106 U\n171 L\n180 S\n182 -\n"));
    GameSnapshot s;
    bool shot = false;
    float highestAfterShot = 1000.0f;
    for (int i = 0; i < 260 && !s.goal && !s.attackOver; ++i) {
        s = step();
        if (has(s, audio::ShotCrack))
            shot = true;
        if (shot && !s.attackOver)
            highestAfterShot = std::min(highestAfterShot, s.puck.y);
    }
    ASSERT_TRUE(shot);
    ASSERT_TRUE(s.attackOver);
    EXPECT_FALSE(s.goal);
    EXPECT_FALSE(s.puckCarried);
    EXPECT_TRUE(game().puck()->inNet);
    EXPECT_LT(s.puck.y, 119.0f); // came in above the goal line, from behind
    EXPECT_EQ(s.score, 0);
    EXPECT_TRUE(has(s, audio::AttackOverWhistle));
}

// A rink whose face-off spot is on the goal-line strip: the puck scores in the
// very frame of the face-off, with the full bonus.
TEST_F(Scenario, GoalInTheFaceOffFrameScoresTwoHundredFifty)
{
    pxm::Image map{440, 812, std::vector<uint8_t>(440 * 812, 181)};
    for (int y = 590; y <= 610; ++y)
        for (int x = 190; x <= 210; ++x)
            map.pixels[static_cast<size_t>(y) * 440 + x] = 182;
    platform::registerResource(platform::ResourceType::RcData, 264, pxm::encode({map}));
    start(41);
    GameSnapshot s = untilMatch();
    platform::unregisterResource(platform::ResourceType::RcData, 264);
    // The puck of the first face-off is already on the strip: one frame into the attack.
    EXPECT_TRUE(s.goal);
    EXPECT_EQ(s.score, 249);
    for (int i = 0; i < 40; ++i)
        s = step();
    EXPECT_TRUE(s.holding);
    s = step();
    // The next face-off's puck scores in its own frame.
    EXPECT_TRUE(s.goal);
    EXPECT_EQ(s.goals, 2);
    EXPECT_EQ(s.score, 249 + 250);
}

} // namespace

namespace {

// A goal or a lost attack in the very frame the clock runs out ends the
// period once: one siren, +2 energy once, and the next period's clock
// counts from its own start.
TEST_F(Scenario, AnAttackEndingInTheFrameTheClockRunsOutEndsThePeriodOnce)
{
    for (bool goal : {true, false}) {
        SCOPED_TRACE(goal ? "goal" : "lost attack");
        start(13);
        untilMatch();
        for (int i = 0; i < 5; ++i)
            step();
        game().match.energy.set(20);
        if (goal)
            puckOnGoalLine();
        else
            game().goalie()->collided = true;
        runClockOut();
        GameSnapshot s = step();
        ASSERT_TRUE(s.periodOver);
        ASSERT_EQ(s.goal, goal);
        ASSERT_EQ(s.attackOver, !goal);
        EXPECT_EQ(s.energy, 22);

        const audio::EffectResource ending = goal ? audio::GoalHorn : audio::AttackOverWhistle;
        const int32_t goals = s.goals, score = s.score;
        int sirens = has(s, audio::PeriodSiren) ? 1 : 0;
        int endings = has(s, ending) ? 1 : 0;
        int frames = 0;
        for (; frames < 200 && s.period == 1; ++frames) {
            s = step();
            sirens += has(s, audio::PeriodSiren) ? 1 : 0;
            endings += has(s, ending) ? 1 : 0;
            if (s.period == 1) {
                EXPECT_EQ(s.energy, 22) << frames;
            }
        }
        ASSERT_EQ(s.period, 2);
        EXPECT_EQ(sirens, 1);
        EXPECT_EQ(endings, 1);
        EXPECT_EQ(s.goals, goals);
        EXPECT_EQ(s.score, score);
        EXPECT_EQ(s.energy, 22);
        EXPECT_FALSE(s.periodOver);
        EXPECT_FALSE(s.goal);
        EXPECT_FALSE(s.attackOver);
        EXPECT_EQ(s.clockMinutes * 60 + s.clockSeconds, 19 * 60 + 59);

        // One clock second per 40 ms frame from the restart on.
        for (int i = 0; i < 10; ++i) {
            s = step();
            EXPECT_FALSE(has(s, audio::PeriodSiren));
        }
        EXPECT_EQ(s.period, 2);
        EXPECT_EQ(s.clockMinutes * 60 + s.clockSeconds, 19 * 60 + 59 - 10);
    }
}

} // namespace
