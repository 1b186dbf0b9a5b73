// The rink's collision map: board directions, a closed rink, a net that is
// only entered through its mouth, and clean ice where play starts.
#include "assets_test_util.h"

#include <cmath>
#include <gtest/gtest.h>
#include <queue>
#include <vector>

namespace assets_test {
namespace {

constexpr int Board = 179, Ice = 181, Strip = 182, Net = 183;

const gfx::Bitmap& map()
{
    return *images(264).image(0);
}

int value(int x, int y)
{
    return map().pixel(x, y);
}

// Pixels reached from (x, y) through pixels that `passable` accepts (4-neighbours).
std::vector<bool> floodFrom(int x0, int y0, bool (*passable)(int value))
{
    const gfx::Bitmap& m = map();
    std::vector<bool> seen(static_cast<size_t>(m.width) * m.height, false);
    std::queue<std::pair<int, int>> open;
    open.push({x0, y0});
    seen[y0 * m.width + x0] = true;
    while (!open.empty()) {
        auto [x, y] = open.front();
        open.pop();
        const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= m.width || ny[k] >= m.height)
                continue;
            const size_t i = static_cast<size_t>(ny[k]) * m.width + nx[k];
            if (!seen[i] && passable(m.pixel(nx[k], ny[k]))) {
                seen[i] = true;
                open.push({nx[k], ny[k]});
            }
        }
    }
    return seen;
}

TEST(Rink, CollisionMapMatchesThePictureAndHoldsOnlyKnownValues)
{
    const gfx::Bitmap& picture = *images(263).image(0);
    ASSERT_EQ(map().width, picture.width);
    ASSERT_EQ(map().height, picture.height);
    int counts[256] = {};
    for (int y = 0; y < map().height; ++y)
        for (int x = 0; x < map().width; ++x)
            ++counts[value(x, y)];
    EXPECT_EQ(counts[180], 0);
    for (int v = 184; v < 256; ++v)
        EXPECT_EQ(counts[v], 0) << "value " << v;
    EXPECT_GT(counts[Ice], 300000);
    EXPECT_GT(counts[Strip], 4 * 40);
    EXPECT_GT(counts[Net], 0);
}

TEST(Rink, StraightBoardsFaceOutwards)
{
    // Half the direction a mover must travel to run into the board.
    EXPECT_EQ(value(3, 400), 90);   // left
    EXPECT_EQ(value(436, 400), 0);  // right
    EXPECT_EQ(value(220, 5), 135);  // top
    EXPECT_EQ(value(220, 809), 45); // bottom
    // A corner lies in between its two boards.
    const int corner = value(2, 2);
    EXPECT_GT(corner, 90);
    EXPECT_LT(corner, 135);
}

TEST(Rink, EveryBoardPixelOnTheIcePointsOutwards)
{
    // Stepping back against a board's direction leads onto the ice, stepping on leads deeper into the board.
    int checked = 0;
    for (int y = 1; y < map().height - 1; ++y)
        for (int x = 1; x < map().width - 1; ++x) {
            const int v = value(x, y);
            if (v > Board || (value(x - 1, y) <= Board && value(x + 1, y) <= Board && value(x, y - 1) <= Board &&
                              value(x, y + 1) <= Board))
                continue;
            const double a = 2 * v * 3.14159265358979 / 180.0;
            const int backX = static_cast<int>(std::lround(x - 2.5 * std::cos(a)));
            const int backY = static_cast<int>(std::lround(y - 2.5 * std::sin(a)));
            const int onX = static_cast<int>(std::lround(x + 2.5 * std::cos(a)));
            const int onY = static_cast<int>(std::lround(y + 2.5 * std::sin(a)));
            EXPECT_GT(value(backX, backY), Board) << "board at " << x << "," << y << " value " << v;
            EXPECT_LE(value(onX, onY), Board) << "board at " << x << "," << y << " value " << v;
            ++checked;
        }
    EXPECT_GT(checked, 2 * (400 + 740));
}

TEST(Rink, BoardsCloseTheRinkAllRound)
{
    const std::vector<bool> reached = floodFrom(215, 660, [](int v) { return v > Board; });
    const gfx::Bitmap& m = map();
    for (int x = 0; x < m.width; ++x) {
        EXPECT_FALSE(reached[x]) << "top edge at " << x;
        EXPECT_FALSE(reached[(m.height - 1) * m.width + x]) << "bottom edge at " << x;
    }
    for (int y = 0; y < m.height; ++y) {
        EXPECT_FALSE(reached[y * m.width]) << "left edge at " << y;
        EXPECT_FALSE(reached[y * m.width + m.width - 1]) << "right edge at " << y;
    }
    // Boards at least eight pixels thick on every side.
    for (int d = 0; d < 8; ++d) {
        EXPECT_LE(value(d, 400), Board);
        EXPECT_LE(value(m.width - 1 - d, 400), Board);
        EXPECT_LE(value(220, d), Board);
        EXPECT_LE(value(220, m.height - 1 - d), Board);
    }
}

TEST(Rink, TheGoalLineStripIsReachedOnlyThroughTheNetMouth)
{
    // Skating around on ice, the net and the boards stop you; the strip is entered from in front only.
    const std::vector<bool> reached = floodFrom(200, 600, [](int v) { return v == Ice; });
    const gfx::Bitmap& m = map();
    int entrances = 0;
    for (int y = 1; y < m.height - 1; ++y)
        for (int x = 1; x < m.width - 1; ++x) {
            if (value(x, y) != Strip)
                continue;
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k)
                if (reached[ny[k] * m.width + nx[k]]) {
                    EXPECT_EQ(ny[k], y + 1) << "strip at " << x << "," << y << " entered from the side or behind";
                    ++entrances;
                }
        }
    EXPECT_GE(entrances, 40); // the mouth is about 48 pixels wide
    // Behind and beside the net there is ice, and it leads to the net, not to the strip.
    EXPECT_TRUE(reached[60 * m.width + 220]);
}

TEST(Rink, PlayStartsAndTheBottleStandsOnCleanIce)
{
    EXPECT_EQ(value(200, 600), Ice); // puck at the face-off
    EXPECT_EQ(value(215, 660), Ice); // player
    EXPECT_EQ(value(220, 220), Ice); // monsters
    for (int x = 180; x <= 260; ++x)
        EXPECT_EQ(value(x, 155), Ice) << "goalie's track at " << x;
    // The 15 x 40 bottle, its hot spot at its centre, at either side and any height it is put at.
    for (int bx : {30, 405})
        for (int by = 451; by <= 750; ++by)
            for (int y = by - 20; y < by + 20; ++y)
                for (int x = bx - 7; x <= bx + 7; ++x)
                    ASSERT_EQ(value(x, y), Ice) << "bottle at " << bx << "," << by << " pixel " << x << "," << y;
}

} // namespace
} // namespace assets_test
