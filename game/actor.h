// Everything that moves on the rink: a sprite with velocity, frame animation,
// blinking and an attachment chain (head -> next -> ...) whose head steps the
// animation and places the others.
#pragma once

#include "gfx/sprite.h"

#include <cstdint>

namespace game {

// The collision groups an actor can belong to; the scene tests pairs of them.
enum CollisionGroup : uint32_t {
    NoGroup = 0,
    PlayerGroup = 1,
    StickGroup = 2,
    CatchZoneGroup = 3,
    PuckGroup = 4,
    MonsterGroup = 5,
    GoalieGroup = 6,
    BottleGroup = 7,
};

class Actor : public gfx::Sprite {
public:
    explicit Actor(gfx::ImageSet* frameSet);

    void think() override;   // moves by velocity
    void animate() override; // the animation step
    void afterMove() override {}

    void attach(Actor* child, float offsetX, float offsetY);
    void detach();
    Actor* parent() const { return parent_; }
    Actor* next() const { return next_; }
    Actor* root() const;

    void setFrameRange(int32_t first, int32_t last);
    int32_t currentFrame() const { return currentFrame_; }
    // Shows frame n and remembers it as the animation's current frame.
    void showFrame(int32_t n);

    void setBlink(int32_t ticks);
    void enableBlinking(bool on);
    void setFollowsFrames(bool on) { followsFrames = on; }

    bool collided = false;
    bool collisionEnabled = true;
    float vx = 0, vy = 0, vz = 0;
    float ox = 0, oy = 0;
    bool followsFrames = false;

    bool animating = false;
    int32_t frameDelay = 0;
    int32_t tick = 0;
    int32_t firstFrame = 0;
    int32_t lastFrame = 0;

    bool blinking = false;
    int32_t onTicks = 1;
    int32_t offTicks = 1;
    int32_t blinkCounter = 0;

protected:
    // The head shows the frame and passes it to the frame-following elements.
    void showFrameOnChain(int32_t n);

private:
    Actor* parent_ = nullptr;
    Actor* next_ = nullptr;
    int32_t currentFrame_ = 0;
};

} // namespace game
