/*
 * Steers the player's skater from the keyboard and handles its contacts with the bottle, the
 * goalie and monsters by changing the shared match energy. setSkaterProbes gives monsters and the
 * player the same probe points.
 */
#include "game/player_skater.h"

#include "app/keyboard.h"
#include "game/angles.h"
#include "game/match_state.h"
#include "game/monster.h"
#include "game/sound_effects.h"

namespace game {

void setSkaterProbes(Mover& skater)
{
    skater.setProbes({42, 41}, {39, 46}, {32, 59}, {18, 44}, {33, 25}, {50, 30});
}

PlayerSkater::PlayerSkater(gfx::ImageSet* frameSet, MatchState& match) : Skater(frameSet), match_(match)
{
    // The player is faster than the monsters up to match 4 (their top speed 6) and slower from
    // match 6.
    maxSpeed = 7.0f;
    setSkaterProbes(*this);
}

void PlayerSkater::think()
{
    const app::KeyboardState& keys = app::keyboard();
    const int32_t h = keys.horizontalAxis;
    const int32_t v = keys.verticalAxis;
    // The player turns 13 degrees a frame, or 10 while the vertical axis is also held.
    if (h > 0)
        heading += v == 0 ? 13 : 10;
    else if (h < 0)
        heading -= v == 0 ? 13 : 10;

    // With no vertical input the skater coasts, losing 0.1 a frame. A negative axis adds 1, and a
    // positive one brakes by 0.5 with the scrape on its first frame only; skaterStep clamps the
    // speed.
    if (v == 0) {
        speed = static_cast<float>(speed - 0.1);
        braking = false;
    } else if (v < 0) {
        speed = static_cast<float>(speed + 1.0);
        braking = false;
    } else {
        if (!braking)
            playEffect(audio::BrakeScrape);
        speed = static_cast<float>(speed - 0.5);
        braking = true;
    }

    skaterStep();
    if (h == 0 && v == 0)
        animating = false;
    if (hitWall)
        playEffect(audio::PlayerHitsBoards);
}

void PlayerSkater::tackle(int32_t strength)
{
    playEffect(audio::TackleThump);
    match_.energy.add(-strength);
}

void PlayerSkater::touch(gfx::SceneObject& other)
{
    switch (other.group) {
    case BottleGroup: {
        playEffect(audio::BottlePickup);
        // Gives 10 energy up to 30, so 25 becomes 30, and clears collided so play goes on.
        match_.energy.add(10);
        if (match_.energy.get() > MatchState::MaxEnergy)
            match_.energy.set(MatchState::MaxEnergy);
        collided = false;
        auto& bottle = static_cast<Actor&>(other);
        bottle.visible = false;
        bottle.collisionEnabled = false;
        break;
    }
    case GoalieGroup:
        // Setting collided stops play in matchLogic; the goalie also costs 5 energy.
        collided = true;
        tackle(5);
        break;
    case MonsterGroup:
        tackledBy(static_cast<Monster&>(other));
        break;
    default:
        break;
    }
}

void PlayerSkater::tackledBy(Monster& monster)
{
    match_.tackleFlashCountdown = 20;
    bool monsterSeparates = true;
    bool playerSeparates = true;
    // Within 45 degrees the faster one pushes the slower, and only the slower steps apart.
    // Otherwise the speeds are swapped through the pending values.
    if (angleDistance(monster.heading, heading) < 45) {
        // Skating the same way: the faster one pushes the other ahead.
        if (monster.speed <= speed) {
            monster.speed = static_cast<float>(monster.speed + 1.0);
            speed = static_cast<float>(speed - 1.0);
            playerSeparates = false;
        } else {
            monster.speed = static_cast<float>(monster.speed - 1.0);
            speed = static_cast<float>(speed + 1.0);
            monsterSeparates = false;
        }
    } else {
        pendingSpeed = monster.speed;
        monster.pendingSpeed = speed;
    }
    // motionStep applies these pending headings first, so the first separation round already uses
    // them.
    pendingHeading = monster.heading;
    monster.pendingHeading = heading;
    tackle(monster.tackleStrength);
    collided = false;

    // Extra steps, up to MaxSeparationRounds, move the two apart while they still overlap.
    for (int32_t round = 0; round < MaxSeparationRounds && collides(monster); ++round) {
        if (monsterSeparates)
            monster.skaterStep();
        if (playerSeparates)
            skaterStep();
    }
}

} // namespace game
