// The base of everything placed on a screen.
#pragma once

#include <cstdint>

namespace gfx {

class Bitmap;

class SceneObject {
public:
    SceneObject();
    // The six virtual operations, in slot order.
    virtual ~SceneObject();
    virtual void think() {}
    // The default animate empties touchedGroups; touch sets one bit in it for each group met.
    virtual void animate() { touchedGroups = 0; }
    virtual void afterMove();
    virtual void draw() {}
    virtual void touch(SceneObject& other);

    uint32_t getGroup() const { return group; }

    void setPosition(float newX, float newY);
    void setPosition3(float newX, float newY, float newZ);
    void setPositionVec(const float v[3]);
    void moveBy(float dx, float dy);
    void moveByVec2(const float v[2]);
    void moveByVec3(const float v[3]);

    // Forever is above AgeLimit, where age stops, so an object with this lifetime is never marked
    // dead by afterMove.
    static constexpr uint32_t Forever = 0xFFFFFFFFu;
    static constexpr uint32_t AgeLimit = 0xFFFFFFFEu;

    uint32_t group = 0;
    bool dead = false;
    // Starting true makes the first updateBoxes compute the boxes.
    bool moved = true;
    float x = 0, y = 0, z = 0;
    int32_t ix = 0, iy = 0, iz = 0;
    uint32_t lifetime = Forever;
    uint32_t age = 0;
    uint32_t touchedGroups = 0;
    Bitmap* target;
    // ObjectList raises this for each link and lowers it on removal, deleting the object when it
    // drops to 0 or below.
    int32_t refCount = 0;

protected:
    void updateIntegerPosition();
};

} // namespace gfx
