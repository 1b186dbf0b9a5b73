// A monster: a skater that wanders with a random turn, re-thought every 20
// frames, and tackles the player.
#pragma once

#include "game/mover.h"

namespace game {

class Monster : public Skater {
public:
    explicit Monster(gfx::ImageSet* frameSet);

    void think() override;

    int32_t tackleStrength = 5;
    int32_t turnStep = 0;
    int32_t rethinkCountdown = 0;
    int32_t rethinkPeriod = 20;
    bool steady = false; // never changes its turn step
};

} // namespace game
