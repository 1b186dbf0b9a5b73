#include "game/monster.h"

#include "game/player_skater.h"
#include "game/random.h"

namespace game {

Monster::Monster(gfx::ImageSet* frameSet) : Skater(frameSet)
{
    speed = 5.0f;
    int32_t k = 3 + random().below(5);
    heading = random().coin() ? 90 + k : 90 - k;
    group = 5;
    setPosition(220.0f, 220.0f);
    setSkaterProbes(*this);
}

void Monster::think()
{
    --rethinkCountdown;
    if (rethinkCountdown < 1 && !steady) {
        rethinkCountdown = rethinkPeriod;
        turnStep = (random().below(5) - 2) * 3;
    }
    heading += turnStep;
    speed = static_cast<float>(speed + 0.2);
    skaterStep();
}

} // namespace game
