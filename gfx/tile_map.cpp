/*
 * Keeps a grid of tile indices and draws the part under the camera, which is this object's own
 * integer position ix, iy in world pixels. setTiles, setGridSize and setViewSize all end in
 * updateSizes, so the derived counts and world size stay current whichever of them is called last.
 * afterMove places the camera after each move so that it follows the followed object, and draw
 * then reads ix, iy to pick the first tile and its pixel offset. pixelAt answers point queries
 * from a second set of shape tiles indexed by the same grid.
 */
#include "gfx/tile_map.h"

#include "gfx/bitmap.h"
#include "gfx/image_set.h"

#include <algorithm>
#include <cstring>

namespace gfx {

TileMap::TileMap()
{
    // A 1 x 1 grid from the start keeps the world size non-zero before the first setGridSize.
    setGridSize(1, 1);
}

TileMap::~TileMap() = default;

void TileMap::updateSizes()
{
    // Rounds up. A 100-pixel view over 16-pixel tiles needs (100 + 15) / 16 = 7 columns, and draw
    // loops one further for the partly shown tile at the far edge.
    visibleColumns = (viewWidth + tileWidth - 1) / tileWidth;
    visibleRows = (viewHeight + tileHeight - 1) / tileHeight;
    worldWidth = grid.width() * tileWidth;
    worldHeight = grid.height() * tileHeight;
}

void TileMap::setTiles(ImageSet* set)
{
    tiles = set;
    // Only image 0 sets the tile size, and every tile is placed on that pitch.
    const Bitmap* first = set ? set->image(0) : nullptr;
    // A tile size of 0 would divide by zero in every query; such a set keeps 1 x 1.
    tileWidth = first && first->logicalWidth > 0 ? first->logicalWidth : 1;
    tileHeight = first && first->logicalHeight > 0 ? first->logicalHeight : 1;
    updateSizes();
}

void TileMap::setGridSize(int32_t columns, int32_t rows)
{
    grid.resize(columns, rows);
    // Every cell becomes tile 0 rather than EmptyCell, so a fresh grid draws image 0 everywhere.
    if (grid.count())
        std::fill(grid.data(), grid.data() + grid.count(), 0u);
    updateSizes();
}

void TileMap::setCell(int32_t column, int32_t row, uint32_t tile)
{
    // Writes outside the grid are dropped without notice.
    if (column >= 0 && row >= 0 && column < grid.width() && row < grid.height())
        grid.at(column, row) = tile;
}

void TileMap::setViewSize(int32_t width, int32_t height)
{
    viewWidth = width;
    viewHeight = height;
    // A new view resets the follow point to its centre and the dead zone to a quarter of each
    // side, so setMargins only lasts if it is called after setViewSize.
    centerX = width / 2;
    centerY = height / 2;
    marginX = width / 4;
    marginY = height / 4;
    updateSizes();
}

void TileMap::setMargins(int32_t horizontal, int32_t vertical)
{
    marginX = horizontal;
    marginY = vertical;
}

void TileMap::setScreenPosition(int32_t left, int32_t top)
{
    screenX = left;
    screenY = top;
}

namespace {

// Moves the camera just enough that target lies in the dead zone around the
// centre point again, then keeps the view inside the world.
int32_t follow(int32_t camera, int32_t center, int32_t margin, int32_t target, int32_t world, int32_t view)
{
    // d is how far the target lies before the centre point. With camera 100, centre 160, margin 80
    // and target 400, d = -140; -d exceeds the margin by 60, so the camera moves to 160 and the
    // target sits on the dead zone's edge.
    const int32_t d = center + camera - target;
    if (d > margin)
        camera += margin - d;
    else if (-d > margin)
        camera += -d - margin;
    // Upper limit first: a world smaller than the view keeps the camera at 0.
    camera = std::min(camera, world - view);
    return std::max(camera, 0);
}

} // namespace

void TileMap::afterMove()
{
    if (!followed)
        return;
    // Each axis is handled on its own, from the followed object's integer position.
    const int32_t cx = follow(ix, centerX, marginX, followed->ix, worldWidth, viewWidth);
    const int32_t cy = follow(iy, centerY, marginY, followed->iy, worldHeight, viewHeight);
    setPosition(static_cast<float>(cx), static_cast<float>(cy));
}

void TileMap::draw()
{
    if (!tiles)
        return;
    // Example: ix 37 with 16-pixel tiles gives column 2 and offset 5, so tile i is drawn at
    // screenX + 16 * i - 5.
    const int32_t firstColumn = ix / tileWidth, offsetX = ix % tileWidth;
    const int32_t firstRow = iy / tileHeight, offsetY = iy % tileHeight;
    // Rows and columns beyond the grid are skipped, not clipped.
    for (int32_t j = 0; j <= visibleRows; ++j) {
        const int32_t row = firstRow + j;
        if (row < 0 || row >= grid.height())
            continue;
        for (int32_t i = 0; i <= visibleColumns; ++i) {
            const int32_t column = firstColumn + i;
            if (column < 0 || column >= grid.width())
                continue;
            const uint32_t tile = grid.at(column, row);
            if (tile == EmptyCell)
                continue;
            // Tile values that do not fit an int32_t are passed as -1.
            tiles->draw(screenX + tileWidth * i - offsetX, screenY + tileHeight * j - offsetY,
                        tile > 0x7FFFFFFFu ? -1 : static_cast<int32_t>(tile));
        }
    }
}

uint8_t TileMap::pixelAt(int32_t worldX, int32_t worldY) const
{
    // Negative coordinates truncate toward zero. For worldX -5 with 16-pixel tiles this gives
    // column 0 and dx -5, which the dx < 0 check turns into outsideValue.
    const int32_t column = worldX / tileWidth, dx = worldX % tileWidth;
    const int32_t row = worldY / tileHeight, dy = worldY % tileHeight;
    if (!shapeTiles || column < 0 || row < 0 || column >= grid.width() || row >= grid.height())
        return outsideValue;
    const uint32_t tile = grid.at(column, row);
    // An index past the shape set falls back to shape 0, so EmptyCell cells take the shape of tile
    // 0.
    const Bitmap* shape =
        shapeTiles->image(tile < static_cast<uint32_t>(shapeTiles->count()) ? static_cast<int32_t>(tile) : 0);
    if (!shape || !shape->pixelData() || dx < 0 || dy < 0 || dx >= shape->width || dy >= shape->height)
        return outsideValue;
    return shape->pixel(dx, dy);
}

} // namespace gfx
