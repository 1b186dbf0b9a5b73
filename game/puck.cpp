/*
 * Runs the puck each frame: it coasts and slows by friction, is pushed off a board when it creeps
 * along one, copies its carrier's speed and heading while held, and is shot by Space. A catch-zone
 * touch picks it up, and release starts a cooldown that blocks the next pick-up. While held,
 * animate puts it at the carry point for the holder's current frame.
 */
#include "game/puck.h"

#include "app/keyboard.h"
#include "game/angles.h"
#include "game/sound_effects.h"

namespace game {

Puck::Puck(gfx::ImageSet* frameSet, gfx::ImageSet& carrierFrames) : Mover(frameSet)
{
    speed = 0.0f;
    maxSpeed = 50.0f;
    setProbes({3, 0}, {3, 0}, {6, 3}, {6, 3}, {0, 3}, {0, 3});
    carryPoints[0] = {65, 20};
    carryPoints[1] = {67, 21};
    carryPoints[2] = {71, 45};
    carryPoints[3] = {72, 47};
    deriveRotatedPoints(carryPoints, CarryFrames, 4, 4, carrierFrames);
}

void Puck::release()
{
    pickUpCooldown = ReleaseCooldown;
    detach();
}

void Puck::think()
{
    // A puck on the goal line or in the net stays frozen, and its cooldown stops counting.
    if (onGoalLine || inNet)
        return;
    if (pickUpCooldown > 0)
        --pickUpCooldown;
    if (!hitWall) {
        if (speed > 0.0f) {
            // Friction of 0.07 a frame: a shot at speed 7 stops after 100 frames.
            speed = static_cast<float>(speed - 0.07);
            if (speed < 0.0f)
                speed = 0.0f;
        }
    } else if (speed < 1.0f) {
        // Slow along a board: pushed off it.
        heading = normaliseAngle(lastWallDirection[FrontProbe] + 180);
        speed = 0.5f;
    }
    if (Actor* carrier = root()) {
        auto* skater = static_cast<Mover*>(carrier);
        // While carried, the carrier's motion replaces the friction and push-off worked out above.
        speed = skater->speed;
        heading = skater->heading;
        if (app::keyboard().spaceHeld && !offCleanIce) {
            playEffect(audio::ShotCrack);
            speed = static_cast<float>(speed + 7.0);
            // The cooldown that release sets keeps the catch zone from taking the puck straight
            // back in touch.
            release();
        }
    }
    motionStep();
    if (hitWall) {
        // Within ReleaseCooldown frames of a release, such as right after a shot, the puck hits
        // the boards without a sound.
        if (pickUpCooldown == 0)
            playEffect(audio::PuckHitsBoards);
        release();
    }
}

void Puck::animate()
{
    if (Actor* holder = parent()) {
        int32_t holderFrame = holder->currentFrame();
        // A holder frame outside 0..CarryFrames-1 falls back to carry point 0.
        const Point& p = carryPoints[holderFrame >= 0 && holderFrame < CarryFrames ? holderFrame : 0];
        ox = static_cast<float>(p.x);
        oy = static_cast<float>(p.y);
    }
    Actor::animate();
}

void Puck::touch(gfx::SceneObject& other)
{
    if (other.group == CatchZoneGroup && !parent() && pickUpCooldown == 0)
        static_cast<Actor&>(other).attach(this, 30.0f, 30.0f);
    gfx::SceneObject::touch(other);
}

} // namespace game
