// The rules of the match screen: the face-off, the frame of play, goals and
// lost attacks, periods and matches, the bottle, and the panel over the rink.
#include "app/game.h"
#include "game/actor.h"
#include "game/goalie.h"
#include "game/hockey_game.h"
#include "game/monster.h"
#include "game/opposition.h"
#include "game/player_skater.h"
#include "game/puck.h"
#include "game/random.h"
#include "game/sound_effects.h"
#include "gfx/main_window.h"
#include "gfx/tile_map.h"

#include <algorithm>

namespace game {
namespace {

void drawNumberAt(gfx::NumberDisplay& display, int32_t x, int32_t y)
{
    display.setPosition(static_cast<float>(x), static_cast<float>(y));
    display.draw();
}

} // namespace

void HockeyGame::setUpMatch()
{
    // With no energy left matchLogic moves to the game-over screen, so no face-off is built and
    // the last one's actors stay.
    if (match.energy.get() < 1)
        return;
    match.bonus.set(StartingBonus);
    match.matchOver = match.faceOffPending = match.periodOver = match.goal = match.attackOver = false;
    const int32_t m = match.matchNumber.get();

    clear();
    monsters_.clear();

    auto* rink = new gfx::TileMap();
    rink->setTiles(&assets.rink);
    rink->setShapeTiles(&assets.rinkMap);
    rink->setGridSize(1, 1);
    rink->setPosition3(0.0f, 200.0f, 110.0f);
    rink->setViewSize(440, 330);
    rink->setMargins(220, 10);
    rink->setScreenPosition(0, 0);
    add(rink);
    rinkView_ = rink;

    // Rink actors use the rink as their view, so a mover's probes read its collision map; the
    // group picks the pairs tested for contact.
    auto onRink = [rink](Actor* actor, uint32_t group) {
        actor->group = group;
        actor->setPixelExact(true);
        actor->setView(rink);
    };

    auto* player = new PlayerSkater(&assets.player, match);
    player->setPosition(215.0f, 660.0f);
    player->heading = 270;
    onRink(player, PlayerGroup);
    add(player);
    rink->setFollowed(player);
    player_ = player;

    auto* stick = new Actor(&assets.stick);
    onRink(stick, StickGroup);
    stick->setPosition3(-1.0f, -1.0f, 109.0f);
    stick->setFollowsFrames(true);
    player->attach(stick, 0.0f, 0.0f);
    add(stick);

    auto* zone = new Actor(&assets.catchZone);
    onRink(zone, CatchZoneGroup);
    zone->setPosition3(-1.0f, -1.0f, 109.0f);
    zone->setFollowsFrames(true);
    zone->visible = false;
    stick->attach(zone, 0.0f, 0.0f);
    add(zone);

    auto* puck = new Puck(&assets.puck, assets.player);
    onRink(puck, PuckGroup);
    puck->setPosition3(200.0f, 600.0f, 108.0f);
    add(puck);
    puck_ = puck;

    auto* goalie = new Goalie(&assets.goalie, *puck);
    onRink(goalie, GoalieGroup);
    add(goalie);
    goalie_ = goalie;

    // Match 1 gets rows 0 and 1, match 2 adds row 2 and match 3 on gets all four. Top speed is 5
    // up to match 3, then match + 2, so 6 in match 4.
    for (int32_t k = 0; k < MonsterKindCount; ++k) {
        const MonsterKind& kind = opposition[k];
        if (m < kind.fromMatch)
            continue;
        auto* monster = new Monster(&assets.monsters[k]);
        onRink(monster, MonsterGroup);
        monster->tackleStrength = kind.tackleStrength;
        monster->steady = kind.steady;
        monster->maxSpeed = monsterTopSpeed(m);
        add(monster);
        monsters_.push_back(monster);
    }

    auto* bottle = new Actor(&assets.bottle);
    onRink(bottle, BottleGroup);
    bottle->visible = false;
    bottle->collisionEnabled = false;
    add(bottle);
    bottle_ = bottle;

    auto* lamp = new Actor(&assets.panel);
    lamp->setView(rink);
    lamp->showFrame(GameAssets::GoalLamp);
    lamp->setBlink(4);
    lamp->enableBlinking(false);
    lamp->visible = false;
    lamp->setPosition(219.0f, 8.0f);
    add(lamp);
    lamp_ = lamp;

    // With minutes at 10, a period lasts 600 × 40 ms = 24 s of play.
    clock.clockSecond = 40;

    pair(PlayerGroup, MonsterGroup);
    pair(PlayerGroup, GoalieGroup);
    pair(PuckGroup, GoalieGroup);
    pair(CatchZoneGroup, PuckGroup);
    pair(PlayerGroup, BottleGroup);
}

void HockeyGame::matchLogic()
{
    // A shown goal stops the clock until the next face-off clears it; otherwise the bonus falls by
    // one per frame down to the lowest.
    if (match.goal) {
        clock.pause(true);
    } else {
        clock.pause(false);
        if (match.bonus.get() > LowestBonus)
            match.bonus.add(-1);
    }
    timingOn = true;
    clock.update();
    // When an attack ended in the frame the period ran out, its face-off is
    // the period change's below. Setting it up here would clear "period over"
    // while the clock is still expired and end the period a second time; and
    // until then the ice of the ended attack must not count again.
    const bool periodEnded = match.periodOver;
    if (match.faceOffPending && !periodEnded)
        setUpMatch();

    // Play stands still once the player has collided and after the match or period is over; the
    // bottle counts down only while play runs.
    if (!player_->collided && !match.matchOver && !periodEnded) {
        updateObjects();
        placeBottle();
    }

    // The attack ends when the puck or player reaches the net or the goalie has collided. The
    // player is frozen and the next free frame sets up the face-off.
    if (!periodEnded && (puck_->inNet || goalie_->collided || player_->inNet)) {
        player_->collided = true;
        match.attackOver = true;
        playEffect(audio::AttackOverWhistle);
        match.faceOffPending = true;
        hold(40);
    }
    // A goal is a puck on the goal-line strip in a frame it did not reach the net. It scores the
    // bonus left, e.g. 180 points 70 frames after the face-off.
    if (!periodEnded && puck_->onGoalLine && !puck_->inNet) {
        match.goal = true;
        playEffect(audio::GoalHorn);
        match.goals.add(1);
        match.score.add(match.bonus.get());
        match.faceOffPending = true;
        hold(40);
    }
    // The clock restarts from now, the period moves on and setUpMatch clears periodOver.
    if (periodEnded) {
        clock.restart();
        match.period.add(1);
        setUpMatch();
    }
    // Period 3 running out ends the match once. In periods 1 and 2 it gives two energy, capped at
    // 30 so 29 becomes 30, and sets periodOver for the next frame.
    if (clock.expired) {
        if (match.period.get() == 3) {
            if (!match.matchOver) {
                playEffect(audio::PeriodSiren);
                match.matchOver = true;
            }
        } else if (!match.periodOver) {
            match.energy.set(std::min(MatchState::MaxEnergy, match.energy.get() + 2));
            playEffect(audio::PeriodSiren);
            match.periodOver = true;
            hold(30);
        }
    }
    // A finished match gives 100 points and raises the match number, which picks the next match's
    // monsters and their speed.
    if (match.matchOver) {
        match.score.add(100);
        match.matchNumber.add(1);
        hold(40);
        nextScreen = IntervalScreen;
    }
    if (match.energy.get() <= 0) {
        nextScreen = GameOverScreen;
        hold(30);
    }
    if (match.score.get() < 0)
        match.score.set(0);
}

void HockeyGame::placeBottle()
{
    // A bottle on the ice stays until picked up; the countdown runs only while it is hidden.
    if (bottle_->visible)
        return;
    if (match.bottleCountdown > 0) {
        --match.bottleCountdown;
        return;
    }
    // It appears by the left or right side at random, at y 750 less a random value below 300; the
    // next waits 200 plus a random value below 1000 frames.
    const float x = random().coin() ? 405.0f : 30.0f;
    const float y = static_cast<float>(750 - random().below(300));
    bottle_->setPosition(x, y);
    bottle_->visible = true;
    bottle_->collisionEnabled = true;
    match.bottleCountdown = 200 + random().below(1000);
}

void HockeyGame::drawMatch()
{
    host_.window().setWantedPalette(matchPalette());
    drawObjects();

    // The panel slides up over the screen's first 30 frames (offset 60 at frame 0, 0 from frame
    // 30). It is pushed down by as much as the player is below y 700, e.g. 20 for y 720.
    int32_t offset = std::max(0, (30 - static_cast<int32_t>(framesInScreen)) * 2);
    if (player_->iy > 700)
        offset = player_->iy - 700;
    drawPanel(offset);
    drawEnergyBar(offset);

    if (match.attackOver)
        assets.panel.draw(360, 5, GameAssets::AttackOverSign);
    if (match.goal) {
        // The lamp blinks at the drawing rate while the goal is shown.
        lamp_->enableBlinking(true);
        lamp_->animate();
        assets.panel.draw(120, 130, GameAssets::GoalPicture);
        drawNumberAt(match.bonus, 252, 211);
    } else {
        lamp_->enableBlinking(false);
        lamp_->visible = false;
    }
}

void HockeyGame::drawPanel(int32_t offset)
{
    assets.panel.draw(40, 275 + offset, GameAssets::PanelPicture);
    assets.smallLogos.draw(44, 295 + offset, chosenTeam);
    drawNumberAt(match.goals, 128, 294 + offset);
    drawNumberAt(match.period, 171, 294 + offset);
    clock.draw(225, 294 + offset);
    drawNumberAt(match.score, 356, 294 + offset);
}

void HockeyGame::drawEnergyBar(int32_t offset)
{
    // A tackle sets 20; it falls per drawn frame and odd values skip the bar, so the bar flickers.
    if (match.tackleFlashCountdown > 0)
        --match.tackleFlashCountdown;
    if (match.tackleFlashCountdown % 2 != 0)
        return;
    gfx::Bitmap* full = assets.energyBar.image(0);
    gfx::Bitmap* shown = assets.energyBar.image(1);
    if (!full || !shown)
        return;
    // Frame 1 is rebuilt from the full frame 0, and then 28 less the energy top rows are cleared,
    // clamped to the bar height: energy 10 clears 18 rows.
    std::copy(full->pixelData(), full->pixelData() + full->pixelCount(), shown->pixelData());
    const int32_t emptyRows = std::clamp(28 - match.energy.get(), 0, shown->height);
    for (int32_t y = 0; y < emptyRows; ++y)
        for (int32_t x = 0; x < shown->width; ++x)
            shown->setPixel(x, y, gfx::Transparent);
    shown->updateTransparency();
    assets.energyBar.draw(370, 293 + offset, 1);
}

} // namespace game
