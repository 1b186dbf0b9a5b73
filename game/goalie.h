// The goalie: follows a free puck sideways, patrols while the puck is carried,
// and never leaves x 180..260 on its own account.
#pragma once

#include "game/actor.h"

namespace game {

class Puck;

class Goalie : public Actor {
public:
    Goalie(gfx::ImageSet* frameSet, const Puck& puck);

    void think() override;

    static constexpr float LeftLimit = 180.0f;
    static constexpr float RightLimit = 260.0f;
    static constexpr float Pace = 2.0f;

private:
    const Puck& puck_;
};

} // namespace game
