// Small synthetic images and rinks for the game's tests.
#pragma once

#include "gfx/bitmap.h"
#include "gfx/image_set.h"
#include "gfx/tile_map.h"

#include <memory>

namespace game_test {

// count opaque images of width x height (masks and runs built).
inline void fillSet(gfx::ImageSet& set, int32_t width, int32_t height, int32_t count, uint8_t colour = 7)
{
    set.clear();
    for (int32_t i = 0; i < count; ++i) {
        auto bitmap = std::make_unique<gfx::Bitmap>(width, height);
        bitmap->fill(colour);
        bitmap->updateTransparency();
        set.append(std::move(bitmap));
    }
}

// A collision map of clean ice with rectangles of other values painted in.
class Rink {
public:
    Rink(int32_t width, int32_t height)
    {
        auto bitmap = std::make_unique<gfx::Bitmap>(width, height);
        bitmap->fill(181);
        map_ = bitmap.get();
        shapes_.append(std::move(bitmap));
        view.setTiles(&shapes_);
        view.setShapeTiles(&shapes_);
        view.setGridSize(1, 1);
    }
    // Inclusive rectangle.
    void paint(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t value)
    {
        for (int32_t y = top; y <= bottom; ++y)
            for (int32_t x = left; x <= right; ++x)
                map_->setPixel(x, y, value);
    }

    gfx::TileMap view;

private:
    gfx::ImageSet shapes_;
    gfx::Bitmap* map_ = nullptr;
};

} // namespace game_test
