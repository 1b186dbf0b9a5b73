/*
 * Holds the base behaviour that every scene object shares. The constructor takes the draw target
 * from drawTarget. afterMove ages the object and marks it dead past its lifetime. touch records
 * the other object's group as a bit. The position setters keep the float and integer coordinates
 * in step and set moved.
 */
#include "gfx/scene_object.h"

#include "gfx/draw_target.h"

namespace gfx {

// The pointer's value at construction is copied; a later change to drawTarget does not affect
// existing objects.
SceneObject::SceneObject() : target(drawTarget) {}

SceneObject::~SceneObject() = default;

void SceneObject::afterMove()
{
    // Age stops at AgeLimit so it cannot wrap. Example: with lifetime 3, the fourth call makes age
    // 4 and marks the object dead.
    if (age != AgeLimit)
        ++age;
    if (age > lifetime)
        dead = true;
}

void SceneObject::touch(SceneObject& other)
{
    // Groups stay below 32; the mask keeps a stray group from shifting out of range.
    touchedGroups |= 1u << (other.group & 31u);
}

void SceneObject::updateIntegerPosition()
{
    // The casts truncate toward zero, so x = -0.5 and x = 0.7 both give ix = 0.
    ix = static_cast<int32_t>(x);
    iy = static_cast<int32_t>(y);
    iz = static_cast<int32_t>(z);
    // Setting moved makes the next Sprite::updateBoxes recompute its boxes.
    moved = true;
}

void SceneObject::setPosition(float newX, float newY)
{
    x = newX;
    y = newY;
    updateIntegerPosition();
}

void SceneObject::setPosition3(float newX, float newY, float newZ)
{
    x = newX;
    y = newY;
    z = newZ;
    updateIntegerPosition();
}

void SceneObject::setPositionVec(const float v[3])
{
    setPosition3(v[0], v[1], v[2]);
}

void SceneObject::moveBy(float dx, float dy)
{
    setPosition(x + dx, y + dy);
}

void SceneObject::moveByVec2(const float v[2])
{
    moveBy(v[0], v[1]);
}

void SceneObject::moveByVec3(const float v[3])
{
    setPosition3(x + v[0], y + v[1], z + v[2]);
}

} // namespace gfx
