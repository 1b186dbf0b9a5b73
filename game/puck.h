// The puck: carried on the stick blade at the end of the player's chain, shot
// with Space, dropped at the boards, frozen once it reaches the goal line or
// the net.
#pragma once

#include "game/mover.h"

namespace game {

class Puck : public Mover {
public:
    // Carry points follow the frames of the carrier's image.
    Puck(gfx::ImageSet* frameSet, gfx::ImageSet& carrierFrames);

    void think() override;
    void animate() override;
    void touch(gfx::SceneObject& other) override;

    void release();

    static constexpr int32_t CarryFrames = 16;
    static constexpr int32_t ReleaseCooldown = 10;

    int32_t pickUpCooldown = 0;
    Point carryPoints[CarryFrames];
};

} // namespace game
