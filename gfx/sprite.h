// A scene object drawn as the current frame of an image set, placed by its hot
// spot, optionally in the world of a tile map, with box and pixel-exact
// collision tests.
#pragma once

#include "gfx/scene_object.h"

#include <cstdint>

namespace gfx {

class Bitmap;
class ImageSet;
class TileMap;

// Inclusive pixel rectangle.
struct Box {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class Sprite : public SceneObject {
public:
    explicit Sprite(ImageSet* frameSet);
    ~Sprite() override;

    // Selects the frame (an index outside the set gives 0) and copies its hot
    // spot, reference point and rectangle.
    void setFrame(int32_t index);
    void setView(TileMap* newView) { view = newView; }
    void setPixelExact(bool on) { pixelExact = on; }

    void draw() override;

    // Recomputes the boxes when moved is set; clears it.
    void updateBoxes();
    // This sprite's collisionBox against b; touching edges overlap.
    bool boxesOverlap(const Box& b) const;
    bool collides(Sprite& other);

    bool visible = true;
    Bitmap* frame = nullptr;
    bool ownsFrame = false;
    bool pixelExact = false;
    ImageSet* frames = nullptr;
    int32_t hotX = 0, hotY = 0;
    int32_t refX = 0, refY = 0;
    int32_t rectLeft = 0, rectTop = 0, rectRight = 0, rectBottom = 0;
    TileMap* view = nullptr;
    Box collisionBox;
    Box imageBox;
};

} // namespace gfx
