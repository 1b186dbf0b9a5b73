/*
 * Tests sprites built on image sets. It covers frame selection and hot spots, position truncation
 * and bounding boxes, box and pixel-exact collision, drawing through a tile-map view, and the
 * ageing and touch bookkeeping of scene objects. ring makes irregular shapes. pixelsTouch is a
 * brute-force reference that compares pixels inside both image boxes, and collides is checked
 * against it at every offset.
 */
#include "gfx/image_set.h"
#include "gfx/sprite.h"
#include "gfx/tile_map.h"
#include "tests/gfx/gfx_test_util.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

using testing::bitmapFromRows;

// An irregular shape so that every bit shift matters.
std::unique_ptr<Bitmap> ring(int32_t w, int32_t h, int32_t seed)
{
    auto b = std::make_unique<Bitmap>(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // dx and dy are doubled offsets from the centre, so the ellipse test stays in
            // integers. d < r keeps a point inside the ellipse, d > r / 3 hollows out the middle,
            // and the modulo-11 term punches holes that shift with seed. For 23 x 17, r = 529 *
            // 289 = 152881, far inside int32_t.
            const int32_t dx = 2 * x - w + 1, dy = 2 * y - h + 1;
            const int32_t d = dx * dx * h * h + dy * dy * w * w;
            const int32_t r = w * w * h * h;
            const bool opaque = d < r && d > r / 3 && (x * 5 + y * 3 + seed) % 11 != 0;
            b->setPixel(x, y, opaque ? 1 : Transparent);
        }
    b->updateTransparency();
    return b;
}

bool pixelsTouch(const Sprite& a, const Sprite& b)
{
    // Boxes are inclusive at both ends. Pixels outside b's box are skipped, and each frame is
    // sampled relative to the top-left of its own box.
    for (int32_t y = a.imageBox.top; y <= a.imageBox.bottom; ++y)
        for (int32_t x = a.imageBox.left; x <= a.imageBox.right; ++x) {
            if (x < b.imageBox.left || x > b.imageBox.right || y < b.imageBox.top || y > b.imageBox.bottom)
                continue;
            if (a.frame->pixel(x - a.imageBox.left, y - a.imageBox.top) != Transparent &&
                b.frame->pixel(x - b.imageBox.left, y - b.imageBox.top) != Transparent)
                return true;
        }
    return false;
}

TEST(Sprite, StartsOnFrameZeroAtOneHundred)
{
    ImageSet set;
    set.append(bitmapFromRows({"111", "111"}));
    auto second = bitmapFromRows({"22222", "22222", "22222", "22222"});
    second->hotX = 4;
    second->rectTop = 1;
    set.append(std::move(second));
    Sprite s(&set);
    // A new sprite shows frame 0 at ix and iz 100, is visible, and has hotX 1.
    EXPECT_EQ(s.frame, set.image(0));
    EXPECT_EQ(s.ix, 100);
    EXPECT_EQ(s.iz, 100);
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(s.hotX, 1);

    s.moved = false;
    // setFrame copies the frame's hot spot and rect and marks the sprite moved. The out-of-range
    // index 7 falls back to frame 0.
    s.setFrame(1);
    EXPECT_TRUE(s.moved);
    EXPECT_EQ(s.hotX, 4);
    EXPECT_EQ(s.rectTop, 1);
    s.setFrame(7);
    EXPECT_EQ(s.frame, set.image(0));

    // Positions are truncated toward zero, so -1.5 becomes -1 and 2.7 becomes 2. updateBoxes then
    // clears moved.
    s.setPosition(-1.5f, 2.7f);
    EXPECT_EQ(s.ix, -1);
    EXPECT_EQ(s.iy, 2);
    s.updateBoxes();
    EXPECT_EQ(s.imageBox.left, -2);
    EXPECT_EQ(s.imageBox.bottom, 2);
    EXPECT_FALSE(s.moved);
    EXPECT_TRUE(s.boxesOverlap({0, 2, 10, 10})); // touching edges overlap
    EXPECT_FALSE(s.boxesOverlap({1, 0, 10, 10}));
}

TEST(Sprite, PixelExactCollisionMatchesThePixelsAtEveryOffset)
{
    ImageSet setA, setB;
    setA.append(ring(23, 17, 0));
    setB.append(ring(19, 21, 4));
    Sprite a(&setA), b(&setB);
    a.setPixelExact(true);
    b.setPixelExact(true);
    int touching = 0, boxOnly = 0;
    // b visits every offset from -24 to 24 across and -22 to 22 down around a. Pixel-exact results
    // must equal the brute-force check, and box results must never miss a pixel hit.
    for (int32_t dy = -22; dy <= 22; dy += 1)
        for (int32_t dx = -24; dx <= 24; ++dx) {
            b.setPosition(static_cast<float>(100 + dx), static_cast<float>(100 + dy));
            b.setPixelExact(true);
            const bool exact = a.collides(b);
            EXPECT_EQ(exact, pixelsTouch(a, b)) << dx << "," << dy;
            b.setPixelExact(false);
            const bool boxes = a.collides(b);
            touching += exact;
            boxOnly += boxes && !exact;
            EXPECT_TRUE(boxes || !exact);
        }
    // Both kinds of outcome occurred.
    EXPECT_GT(touching, 100);
    EXPECT_GT(boxOnly, 100);
}

TEST(Sprite, CollisionFallsBackToBoxesWithoutMasks)
{
    ImageSet set;
    // A fully transparent frame offers no pixels to compare, so collision falls back to boxes. At
    // 100 and 103 the 4-wide boxes share one column; at 104 they share none.
    Bitmap* blank = set.appendBlank(4, 4);
    blank->fill(Transparent);
    blank->updateTransparency();
    Sprite a(&set), b(&set);
    a.setPixelExact(true);
    b.setPixelExact(true);
    b.setPosition(103, 100);
    EXPECT_TRUE(a.collides(b));
    b.setPosition(104, 100);
    EXPECT_FALSE(a.collides(b));
}

TEST(Sprite, DrawsByItsHotSpotShiftedByTheView)
{
    // The sprite at (100, 400) against a map at (0, 300) lands at screen row 100. The frame's
    // centre pixel hits (100, 100), so its hot spot is the centre. setScreenPosition then shifts
    // the drawing by (10, 20).
    testing::ScopedTarget screen(440, 330, 0);
    ImageSet set;
    auto frame = bitmapFromRows({"...", ".5.", "..."});
    set.append(std::move(frame));
    Sprite s(&set);
    s.setPosition(100, 400);
    TileMap map;
    map.setPosition(0, 300);
    s.setView(&map);
    s.draw();
    EXPECT_EQ(screen.bitmap.pixel(100, 100), 5);

    screen.bitmap.fill(0);
    map.setScreenPosition(10, 20);
    s.draw();
    EXPECT_EQ(screen.bitmap.pixel(110, 120), 5);

    screen.bitmap.fill(0);
    // An invisible sprite draws nothing, and neither does a dead one, so the screen stays all 0.
    s.visible = false;
    s.draw();
    s.visible = true;
    s.dead = true;
    s.draw();
    EXPECT_EQ(testing::pixelsOf(screen.bitmap), std::vector<uint8_t>(440 * 330, 0));
}

TEST(SceneObject, AgeingLifetimeAndTouches)
{
    SceneObject forever;
    // age stops at AgeLimit instead of running on, and the object stays alive.
    forever.age = SceneObject::AgeLimit - 1;
    forever.afterMove();
    forever.afterMove();
    EXPECT_EQ(forever.age, SceneObject::AgeLimit);
    EXPECT_FALSE(forever.dead);

    SceneObject brief;
    // A lifetime of 0 kills the object on its next afterMove.
    brief.lifetime = 0;
    brief.afterMove();
    EXPECT_TRUE(brief.dead);

    SceneObject other;
    other.group = 5;
    // touch sets the bit of the other object's group, here 1 << 5, and animate clears all touched
    // bits.
    forever.touch(other);
    EXPECT_EQ(forever.touchedGroups, 1u << 5);
    forever.animate();
    EXPECT_EQ(forever.touchedGroups, 0u);

    const float v[3] = {1.9f, -2.9f, 3.5f};
    forever.moved = false;
    // moveByVec3 truncates each coordinate toward zero: 1.9 gives 1, -2.9 gives -2, 3.5 gives 3.
    // It also sets moved.
    forever.moveByVec3(v);
    EXPECT_EQ(forever.ix, 1);
    EXPECT_EQ(forever.iy, -2);
    EXPECT_EQ(forever.iz, 3);
    EXPECT_TRUE(forever.moved);
}

} // namespace
} // namespace gfx
