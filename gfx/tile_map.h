// The world plane drawn as a grid of tile images, with a camera (this object's
// position: the view's top-left corner in world pixels) that follows one object
// with a dead zone, and pixel queries on a second set of shape tiles.
#pragma once

#include "gfx/grid.h"
#include "gfx/scene_object.h"

#include <cstdint>

namespace gfx {

class ImageSet;

class TileMap : public SceneObject {
public:
    TileMap();
    ~TileMap() override;

    static constexpr uint32_t EmptyCell = 0xFFFFFFFFu;

    void setTiles(ImageSet* set);
    void setShapeTiles(ImageSet* set) { shapeTiles = set; }
    // A new grid of tile 0 everywhere.
    void setGridSize(int32_t columns, int32_t rows);
    void setCell(int32_t column, int32_t row, uint32_t tile);
    void setViewSize(int32_t width, int32_t height);
    void setMargins(int32_t horizontal, int32_t vertical);
    void setScreenPosition(int32_t left, int32_t top);
    void setFollowed(SceneObject* object) { followed = object; }
    void setOutsideValue(uint8_t value) { outsideValue = value; }

    // The shape-tile pixel at a world point, or outsideValue.
    uint8_t pixelAt(int32_t worldX, int32_t worldY) const;

    // The camera update; a map neither ages nor expires.
    void afterMove() override;
    void draw() override;

    int32_t screenX = 0, screenY = 0;
    SceneObject* followed = nullptr;
    ImageSet* tiles = nullptr;
    ImageSet* shapeTiles = nullptr;
    uint8_t outsideValue = 255;
    int32_t centerX = 0, centerY = 0;
    int32_t marginX = 0, marginY = 0;
    int32_t viewWidth = 1, viewHeight = 1;
    int32_t visibleColumns = 1, visibleRows = 1;
    int32_t tileWidth = 1, tileHeight = 1;
    int32_t worldWidth = 1, worldHeight = 1;
    Grid<uint32_t> grid;

private:
    void updateSizes();
};

} // namespace gfx
