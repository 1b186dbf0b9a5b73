#include "gfx/image_set.h"
#include "gfx/tile_map.h"
#include "tests/gfx/gfx_test_util.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

// The rink as the game sets it up: one 440 x 812 tile seen through 440 x 330.
class RinkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Bitmap* rink = tiles.appendBlank(440, 812);
        rink->fill(3);
        Bitmap* shape = shapes.appendBlank(440, 812);
        for (int32_t y = 0; y < 812; ++y)
            for (int32_t x = 0; x < 440; ++x)
                shape->setPixel(x, y, static_cast<uint8_t>((x + y) % 250));
        map.setTiles(&tiles);
        map.setShapeTiles(&shapes);
        map.setGridSize(1, 1);
        map.setPosition3(0, 200, 110);
        map.setViewSize(440, 330);
        map.setMargins(220, 10);
        map.setScreenPosition(0, 0);
        map.setFollowed(&skater);
    }
    ImageSet tiles, shapes;
    TileMap map;
    SceneObject skater;
};

TEST_F(RinkFixture, CameraStaysInTheRinkAndKeepsTheSkaterInItsBand)
{
    EXPECT_EQ(map.centerY, 165);
    EXPECT_EQ(map.worldHeight, 812);
    bool sawTop = false, sawBottom = false;
    // Down the rink and back, at several speeds, with jumps at the turns.
    const int32_t steps[] = {3, 17, -5, -40, 11, -2};
    int32_t y = 300;
    for (int32_t step : steps) {
        for (int i = 0; i < 120; ++i) {
            y = std::clamp(y + step, -50, 860);
            skater.setPosition(static_cast<float>(200 + step), static_cast<float>(y));
            map.afterMove();
            const int32_t cy = map.iy;
            ASSERT_GE(cy, 0);
            ASSERT_LE(cy, 482);
            EXPECT_EQ(map.ix, 0);
            sawTop |= cy == 0;
            sawBottom |= cy == 482;
            if (cy > 0 && cy < 482) {
                EXPECT_GE(y - cy, 155) << y;
                EXPECT_LE(y - cy, 175) << y;
            }
        }
    }
    EXPECT_TRUE(sawTop);
    EXPECT_TRUE(sawBottom);

    // A jump leaves the skater exactly on the edge of the band it left.
    skater.setPosition(0, 0);
    map.afterMove();
    EXPECT_EQ(map.iy, 0);
    skater.setPosition(0, 600);
    map.afterMove();
    EXPECT_EQ(600 - map.iy, 175);
    skater.setPosition(0, 400);
    map.afterMove();
    EXPECT_EQ(400 - map.iy, 155);
}

TEST_F(RinkFixture, PixelQueriesAnswerOutsideTheShape)
{
    EXPECT_EQ(map.pixelAt(-1, 0), 255);
    EXPECT_EQ(map.pixelAt(0, -1), 255);
    EXPECT_EQ(map.pixelAt(440, 0), 255);
    EXPECT_EQ(map.pixelAt(0, 812), 255);
    EXPECT_EQ(map.pixelAt(439, 811), (439 + 811) % 250);
    EXPECT_EQ(map.pixelAt(17, 5), 22);
    map.setOutsideValue(9);
    EXPECT_EQ(map.pixelAt(-1, 0), 9);

    // Tile numbers outside the shape set use shape tile 0.
    map.setCell(0, 0, 7);
    EXPECT_EQ(map.pixelAt(17, 5), 22);
    map.setShapeTiles(nullptr);
    EXPECT_EQ(map.pixelAt(17, 5), 9);
}

TEST(TileMap, DrawsTheVisibleCellsWithOneExtraColumnAndRow)
{
    testing::ScopedTarget screen(60, 60, 0);
    ImageSet tiles;
    for (uint8_t v = 1; v <= 4; ++v)
        tiles.appendBlank(10, 10)->fill(v);
    TileMap map;
    EXPECT_EQ(map.tileWidth, 1);
    map.setTiles(&tiles);
    map.setGridSize(3, 3);
    map.setCell(0, 0, 0);
    map.setCell(1, 0, 1);
    map.setCell(2, 0, 2);
    map.setCell(1, 1, TileMap::EmptyCell);
    map.setCell(2, 1, 3);
    map.setCell(0, 2, 4); // no such tile: image 0
    map.setViewSize(15, 15);
    EXPECT_EQ(map.visibleColumns, 2);
    EXPECT_EQ(map.worldWidth, 30);
    map.setPosition(5, 5);
    map.setScreenPosition(20, 30);
    map.draw();
    const Bitmap& s = screen.bitmap;
    EXPECT_EQ(s.pixel(15, 25), 1); // column 0 row 0 starts left of the view
    EXPECT_EQ(s.pixel(25, 25), 2);
    EXPECT_EQ(s.pixel(35, 25), 3); // the extra column, not clipped to the view
    EXPECT_EQ(s.pixel(25, 35), 0); // empty cell
    EXPECT_EQ(s.pixel(35, 35), 4);
    EXPECT_EQ(s.pixel(15, 45), 1); // the extra row
    EXPECT_EQ(s.pixel(45, 25), 0); // beyond the extra column
    EXPECT_EQ(s.pixel(14, 24), 0);
}

TEST(TileMap, SmallWorldsKeepTheCameraAtZeroAndMapsNeverAge)
{
    ImageSet tiles;
    tiles.appendBlank(100, 50)->fill(1);
    TileMap map;
    map.setTiles(&tiles);
    map.setViewSize(440, 330);
    SceneObject far;
    far.setPosition(900, 900);
    map.setFollowed(&far);
    map.lifetime = 0;
    map.afterMove();
    EXPECT_EQ(map.ix, 0);
    EXPECT_EQ(map.iy, 0);
    EXPECT_FALSE(map.dead);
    EXPECT_EQ(map.age, 0u);

    // A zero-sized first tile does not become the tile size.
    ImageSet empty;
    empty.appendBlank(0, 0);
    map.setTiles(&empty);
    EXPECT_EQ(map.tileWidth, 1);
    EXPECT_EQ(map.pixelAt(0, 0), 255);
}

} // namespace
} // namespace gfx
