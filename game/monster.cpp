/*
 * A wandering opponent: it starts heading 90 degrees, give or take 3 to 7, gains speed each frame
 * and keeps turning by its step.
 */
#include "game/monster.h"

#include "game/opposition.h"
#include "game/player_skater.h"
#include "game/random.h"

namespace game {

Monster::Monster(gfx::ImageSet* frameSet) : Skater(frameSet)
{
    speed = monsterPace.startSpeed;
    maxSpeed = monsterTopSpeed(1);
    int32_t k = 3 + random().below(5);
    heading = random().coin() ? 90 + k : 90 - k;
    group = MonsterGroup;
    setPosition(220.0f, 220.0f);
    setSkaterProbes(*this);
}

void Monster::think()
{
    --rethinkCountdown;
    // Every rethinkPeriod frames a monster that is not steady picks a new turn of -6, -3, 0, 3 or
    // 6 degrees per frame.
    if (rethinkCountdown < 1 && !steady) {
        rethinkCountdown = rethinkPeriod;
        turnStep = (random().below(5) - 2) * 3;
    }
    heading += turnStep;
    speed = static_cast<float>(speed + monsterPace.acceleration);
    skaterStep();
}

} // namespace game
