// The player's skater, steered from the keyboard; its reactions to monsters,
// the goalie and the bottle.
#pragma once

#include "game/mover.h"

namespace game {

struct MatchState;

class PlayerSkater : public Skater {
public:
    PlayerSkater(gfx::ImageSet* frameSet, MatchState& match);

    void think() override;
    void touch(gfx::SceneObject& other) override;

    // Loses energy to a monster or the goalie.
    void tackle(int32_t strength);

    int32_t tackleStrength = 0;

    // The separation after a tackle repeats skater steps while the two still
    // overlap; two skaters stuck in a board corner must not hang the frame.
    static constexpr int32_t MaxSeparationRounds = 100;

private:
    void tackledBy(class Monster& monster);

    MatchState& match_;
};

// Skater probe points, the same for the player and the monsters.
void setSkaterProbes(Mover& skater);

} // namespace game
