/*
 * Checks gfx::Bitmap's drawing and the data it derives from its pixels, along with ImageSet's
 * selection, drawing and mask copying. Blits from sources with a run list, without one, and
 * without transparency are compared pixel for pixel against referenceBlit at inside, clipped and
 * wholly outside placements. buildMasks makes one bit row per shift, least significant bit first.
 * buildRuns makes per-row lists of alternating transparent and opaque lengths and keeps none when
 * a shape has too many runs. Rotation, cloning and borrowed pixels are checked for what each
 * carries over.
 */
#include "gfx/bitmap.h"
#include "gfx/image_set.h"
#include "tests/gfx/gfx_test_util.h"

#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <tuple>

namespace gfx {
namespace {

using testing::bitmapFromRows;
using testing::pixelsOf;

// What any blit path must produce: every source pixel that is not 253 and
// falls inside the destination.
void referenceBlit(Bitmap& to, const Bitmap& from, int32_t x, int32_t y)
{
    for (int32_t sy = 0; sy < from.height; ++sy)
        for (int32_t sx = 0; sx < from.width; ++sx) {
            // Adds in 64 bits so that placements near INT32_MIN or INT32_MAX cannot overflow
            // before the bounds check.
            const int64_t dx = int64_t{x} + sx, dy = int64_t{y} + sy;
            if (dx >= 0 && dy >= 0 && dx < to.width && dy < to.height && from.pixel(sx, sy) != Transparent)
                to.setPixel(static_cast<int32_t>(dx), static_cast<int32_t>(dy), from.pixel(sx, sy));
        }
}

// A round blob with a hole: few runs per row, so it gets a run list.
std::unique_ptr<Bitmap> blob(int32_t size)
{
    auto b = std::make_unique<Bitmap>(size, size);
    // Opaque pixels form a ring, nearer the centre than c but farther than c / 4. For size 40 that
    // is between radius 5 and 20. Colours stay within 1..200, so none equals Transparent.
    const int32_t c = size / 2;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            const int32_t d2 = (x - c) * (x - c) + (y - c) * (y - c);
            const bool opaque = d2 < c * c && d2 > (c / 4) * (c / 4);
            b->setPixel(x, y, opaque ? static_cast<uint8_t>(1 + (x * 7 + y * 3) % 200) : Transparent);
        }
    // The transparency flag is set first, then masks and runs are built from the finished pixels.
    b->updateTransparency();
    b->buildMasks();
    b->buildRuns();
    return b;
}

TEST(BitmapBlit, RejectsSourcesWhollyOutside)
{
    auto s = bitmapFromRows({"123", "456"});
    Bitmap d(10, 8);
    const std::vector<std::pair<int32_t, int32_t>> outside = {
        {-3, 0}, {0, -2}, {10, 0}, {0, 8}, {INT32_MIN, 0}, {0, INT32_MIN}, {INT32_MAX, INT32_MAX}};
    for (auto [x, y] : outside) {
        d.fill(0);
        d.blit(*s, x, y);
        EXPECT_EQ(pixelsOf(d), std::vector<uint8_t>(80, 0)) << x << "," << y;
    }
    // One column further in and the last column shows.
    d.fill(0);
    d.blit(*s, -2, 0);
    EXPECT_EQ(d.pixel(0, 0), 3);
    EXPECT_EQ(d.pixel(0, 1), 6);
    EXPECT_EQ(d.pixel(1, 0), 0);
}

TEST(BitmapBlit, AllPathsGiveTheReferencePixelsAtEveryPlacement)
{
    auto keyedSource = blob(40);
    ASSERT_TRUE(keyedSource->hasRuns());
    // With its run list dropped, the clone forces the keyed per-pixel path over the same shape.
    auto noRuns = keyedSource->clone();
    noRuns->runs.reset();
    auto opaque = bitmapFromRows({"12345", "67891", "23456"});
    ASSERT_FALSE(opaque->hasTransparency);

    // The placements cover fully inside, each edge clipped, and for the 40 x 40 blob the two
    // corners (-39, -39) and (59, 39), where only one source pixel overlaps the 60 x 40 target.
    const std::vector<std::pair<int32_t, int32_t>> places = {{10, 5}, {0, 0},     {-7, 3},  {3, -9},   {50, 5},
                                                             {5, 30}, {-39, -39}, {59, 39}, {-20, 30}, {20, 20}};
    for (const Bitmap* source : {keyedSource.get(), noRuns.get(), opaque.get()}) {
        for (auto [x, y] : places) {
            Bitmap drawn(60, 40), expected(60, 40);
            drawn.fill(7);
            expected.fill(7);
            drawn.blit(*source, x, y);
            referenceBlit(expected, *source, x, y);
            EXPECT_EQ(pixelsOf(drawn), pixelsOf(expected)) << source->width << " at " << x << "," << y;
        }
    }
}

TEST(BitmapBlit, RunsAndKeyedRowsOfEveryLengthCopyExactly)
{
    // Row n holds an opaque run of n + 1 pixels after n % 5 transparent ones,
    // then a gap and a second run: every length the word copies distinguish.
    Bitmap s(48, 40);
    s.fill(Transparent);
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x <= y; ++x)
            s.setPixel(y % 5 + x, y, static_cast<uint8_t>(1 + x));
        // The 99 is written only when the first run ends at x 43 or less, which leaves at least
        // three transparent pixels before column 47. For example, row 7 has 2 transparent pixels,
        // values 1..8 at x 2..9, then 99 at x 47.
        if (y % 5 + y + 3 < 47)
            s.setPixel(47, y, 99);
    }
    s.updateTransparency();
    s.buildRuns();
    ASSERT_TRUE(s.hasRuns());
    auto keyed = s.clone();
    keyed->runs.reset();
    for (const Bitmap* source : {static_cast<const Bitmap*>(&s), static_cast<const Bitmap*>(keyed.get())}) {
        // 0 and 3 fit the 60-wide target. -1 and -13 clip the left side, and 20 clips the right
        // since 20 + 48 > 60.
        for (int32_t x : {0, 3, -1, -13, 20}) {
            Bitmap drawn(60, 44), expected(60, 44);
            drawn.fill(200);
            expected.fill(200);
            drawn.blit(*source, x, 2);
            referenceBlit(expected, *source, x, 2);
            EXPECT_EQ(pixelsOf(drawn), pixelsOf(expected)) << x;
        }
    }
}

TEST(BitmapBlit, RunListIsUsedOnlyWhenTheSourceIsNotClipped)
{
    // A pixel turned transparent after the runs were built: the run copy still
    // copies it (stale shape), the keyed copy skips it.
    auto s = blob(20);
    ASSERT_TRUE(s->hasRuns());
    // Finds the first opaque pixel in row order. It lies in the blob's top rows, so both
    // placements below keep it inside the target.
    int32_t px = -1, py = -1;
    for (int32_t y = 0; y < s->height && px < 0; ++y)
        for (int32_t x = 0; x < s->width && px < 0; ++x)
            if (s->pixel(x, y) != Transparent)
                px = x, py = y;
    ASSERT_GE(px, 0);
    s->setPixel(px, py, Transparent);

    Bitmap d(40, 40);
    d.fill(9);
    // At (10, 10) the 20 x 20 source fits, so the run list is used and the stale pixel's value,
    // Transparent, is written as if it were a colour.
    d.blit(*s, 10, 10);
    EXPECT_EQ(d.pixel(10 + px, 10 + py), Transparent);

    d.fill(9);
    // 21 + 20 > 40 clips the source, so the keyed path reads the current pixels and leaves the 9
    // in place.
    d.blit(*s, 10, 21); // bottom row cut off
    EXPECT_EQ(d.pixel(10 + px, 21 + py), 9);
}

TEST(BitmapBlit, EmptyBitmapsDrawNothing)
{
    Bitmap empty(0, 0), d(4, 4);
    d.fill(1);
    d.blit(empty, 0, 0);
    empty.blit(d, 0, 0);
    EXPECT_EQ(pixelsOf(d), std::vector<uint8_t>(16, 1));
    EXPECT_EQ(empty.pixelCount(), 0u);
}

TEST(BitmapMasks, SixteenPixelRowsHaveThreeBytesInEveryShift)
{
    Bitmap b(16, 2);
    b.fill(5);
    b.setPixel(3, 1, Transparent);
    b.buildMasks();
    // Rows have a fixed width of three bytes at every shift, and row y starts at y * 3.
    ASSERT_EQ(b.maskBytesPerRow(), 3);
    // Shift 0: row 0 full, third byte always 0; row 1 misses bit 3.
    EXPECT_EQ(b.mask(0)[0], 0xFF);
    EXPECT_EQ(b.mask(0)[1], 0xFF);
    EXPECT_EQ(b.mask(0)[2], 0x00);
    // Row 1 starts at index 3. Its transparent pixel 3 clears bit 3: 0xFF without 0x08 is 0xF7.
    EXPECT_EQ(b.mask(0)[3], 0xF7);
    EXPECT_EQ(b.mask(0)[5], 0x00);
    // Shift 3: pixel (3, y) is bit 0 of byte 0; columns 3..15 give 13 bits.
    EXPECT_EQ(b.mask(3)[0], 0xFF);
    // Columns 3..15 fill all 8 bits of byte 0 and 5 bits of byte 1 (0x1F). In row 1 the
    // transparent column 3 becomes bit 0, giving 0xFE.
    EXPECT_EQ(b.mask(3)[1], 0x1F);
    EXPECT_EQ(b.mask(3)[2], 0x00);
    EXPECT_EQ(b.mask(3)[3], 0xFE);
    // Shift 7: columns 7..15, nine bits.
    EXPECT_EQ(b.mask(7)[0], 0xFF);
    EXPECT_EQ(b.mask(7)[1], 0x01);
}

TEST(BitmapMasks, EveryBitOfEveryShiftIsItsPixel)
{
    // Sizes around byte edges, and logical sizes that cut or overhang the pixels.
    const std::tuple<int32_t, int32_t, int32_t, int32_t> shapes[] = {
        {1, 1, 1, 1}, {7, 3, 7, 3}, {8, 2, 8, 2}, {9, 2, 9, 2}, {23, 5, 23, 5}, {33, 4, 20, 6}, {12, 3, 17, 2},
    };
    for (const auto& [w, h, logicalW, logicalH] : shapes) {
        Bitmap b(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                b.setPixel(x, y, (x * 7 + y * 3) % 5 == 0 || x % 4 == 3 ? Transparent : 9);
        b.logicalWidth = logicalW;
        b.logicalHeight = logicalH;
        b.buildMasks();
        // Mask rows follow the logical height, even where it goes past the pixel rows, as with 20
        // x 6 over 33 x 4 pixels.
        ASSERT_EQ(b.maskRows(), logicalH);
        const int32_t rowBytes = b.maskBytesPerRow();
        for (int s = 0; s < 8; ++s)
            for (int32_t y = 0; y < logicalH; ++y)
                for (int32_t bit = 0; bit < rowBytes * 8; ++bit) {
                    const int32_t x = s + bit;
                    // A bit is set only for a real, opaque pixel inside both the pixel width and
                    // the logical width. Bits past either width, and rows past the pixel height,
                    // stay clear.
                    const bool opaque = x < std::min(w, logicalW) && y < h && b.pixel(x, y) != Transparent;
                    const bool set = b.mask(s)[y * rowBytes + bit / 8] >> (bit % 8) & 1;
                    ASSERT_EQ(set, opaque) << w << "x" << h << " shift " << s << " row " << y << " bit " << bit;
                }
    }
}

TEST(BitmapRuns, OnePixelInAnEmptyBitmapAgainstACheckerboard)
{
    Bitmap b(100, 100);
    b.fill(Transparent);
    b.setPixel(50, 40, 1);
    b.buildRuns();
    ASSERT_TRUE(b.hasRuns());
    const auto& runs = *b.runList();
    // An empty row is [100] and row 40 is [50, 1, 49], so 99 + 3 = 102 entries, with row 40
    // starting at index 40.
    ASSERT_EQ(runs.size(), 102u);
    EXPECT_EQ(runs[0], 100u);
    EXPECT_EQ(runs[40], 50u);
    EXPECT_EQ(runs[41], 1u);
    EXPECT_EQ(runs[42], 49u);
    EXPECT_EQ(runs[43], 100u);

    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x)
            b.setPixel(x, y, (x + y) % 2 ? Transparent : 1);
    b.buildRuns();
    // Every checkerboard row has 100 runs, far over the limit, so no list is kept.
    EXPECT_FALSE(b.hasRuns());

    b.fill(4);
    b.buildRuns();
    ASSERT_TRUE(b.hasRuns());
    // An opaque row still opens with a transparent length, here 0, so 100 rows give 200 entries.
    EXPECT_EQ((*b.runList())[0], 0u);
    EXPECT_EQ((*b.runList())[1], 100u);
    EXPECT_EQ(b.runList()->size(), 200u);
}

TEST(BitmapRuns, ListIsKeptUpToOneRunPerFourPixels)
{
    // 8 x 1 with a limit of 2 runs: [8] fits, [3, 2, 3] does not.
    auto clear = bitmapFromRows({"........"});
    clear->buildRuns();
    EXPECT_TRUE(clear->hasRuns());
    // [6, 2] is exactly at the two-entry limit and is kept.
    auto opaqueTail = bitmapFromRows({"......11"});
    opaqueTail->buildRuns();
    EXPECT_TRUE(opaqueTail->hasRuns());
    auto middle = bitmapFromRows({"...11..."});
    middle->buildRuns();
    EXPECT_FALSE(middle->hasRuns());
}

TEST(BitmapRotation, SingleOpaquePixelThroughAddRotations)
{
    ImageSet set;
    Bitmap* first = set.appendBlank(64, 64);
    first->fill(Transparent);
    first->setPixel(63, 0, 9);
    first->updateTransparency();
    set.addRotations();
    ASSERT_EQ(set.count(), 4);
    // Each clockwise turn moves the top-right pixel on to bottom-right, then bottom-left, then
    // top-left. Index 0 is the original.
    const std::pair<int32_t, int32_t> expected[4] = {{63, 0}, {63, 63}, {0, 63}, {0, 0}};
    for (int32_t i = 0; i < 4; ++i) {
        const Bitmap& b = *set.image(i);
        int32_t opaqueCount = 0;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
                opaqueCount += b.pixel(x, y) != Transparent;
        EXPECT_EQ(opaqueCount, 1) << i;
        EXPECT_EQ(b.pixel(expected[i].first, expected[i].second), 9) << i;
    }
    // The turned images carry masks and runs of their own shape.
    const Bitmap& last = *set.image(3);
    ASSERT_TRUE(last.hasMasks());
    // In the last image the pixel is at (0, 0): bit 0 of mask byte 0. That row's run list
    // therefore opens with 0 transparent pixels.
    EXPECT_EQ(last.mask(0)[0], 0x01);
    EXPECT_TRUE(last.hasRuns());
    EXPECT_EQ((*last.runList())[0], 0u);
    // The last image added is selected.
    EXPECT_EQ(set.currentIndex(), 3);
}

TEST(BitmapRotation, NonSquareLosesWhatLeavesItsFrame)
{
    auto b = bitmapFromRows({"123", "456"});
    b->rotateClockwise();
    // Turned clockwise, the 3 x 2 rows 123/456 would be the 2 x 3 rows 41/52/63. Kept in the 3 x 2
    // frame, the third column becomes transparent and the row 63 is lost.
    const std::vector<uint8_t> expected = {4, 1, Transparent, 5, 2, Transparent};
    EXPECT_EQ(pixelsOf(*b), expected);
    EXPECT_TRUE(b->hasTransparency);
}

TEST(BitmapClone, CopiesEverythingAndOwnsItsPixels)
{
    auto b = blob(24);
    b->hotX = 3;
    b->refY = 4;
    b->rectRight = 10;
    auto c = b->clone();
    EXPECT_EQ(pixelsOf(*c), pixelsOf(*b));
    EXPECT_EQ(c->hotX, 3);
    EXPECT_EQ(c->refY, 4);
    EXPECT_EQ(c->rectRight, 10);
    EXPECT_TRUE(c->hasTransparency);
    ASSERT_TRUE(c->hasRuns());
    EXPECT_EQ(*c->runList(), *b->runList());
    ASSERT_TRUE(c->hasMasks());
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(0, std::memcmp(c->mask(s), b->mask(s), static_cast<size_t>(b->maskBytesPerRow() * 24)));
    c->setPixel(0, 0, 77);
    EXPECT_NE(b->pixel(0, 0), 77);

    // A borrowed array stays borrowed.
    uint8_t storage[4] = {1, 2, 3, 4};
    Bitmap view(0, 0);
    // borrowPixels points the bitmap at storage without copying it, and the clone keeps that same
    // pointer.
    view.borrowPixels(storage, 2, 2);
    auto viewCopy = view.clone();
    EXPECT_EQ(viewCopy->pixelData(), storage);
}

TEST(ImageSetBasics, SelectionDrawingAndMaskCopies)
{
    testing::ScopedTarget screen(20, 10, 0);
    ImageSet set;
    // Drawing from an empty set writes nothing.
    set.draw(0, 0, 0); // empty: nothing
    EXPECT_EQ(testing::pixelsOf(screen.bitmap), std::vector<uint8_t>(200, 0));

    set.append(bitmapFromRows({"11", "11"}));
    set.append(bitmapFromRows({"2.", ".2"}));
    // append selects the image just added.
    EXPECT_EQ(set.currentIndex(), 1);
    EXPECT_EQ(set.at(5), set.image(0));
    // Indices past either end give image 0.
    EXPECT_EQ(set.at(-1), set.image(0));

    set.draw(3, 4, 1); // top-left at (3, 4); the hot spot plays no part
    EXPECT_EQ(screen.bitmap.pixel(3, 4), 2);
    EXPECT_EQ(screen.bitmap.pixel(4, 4), 0);
    EXPECT_EQ(screen.bitmap.pixel(4, 5), 2);

    // Masks of differently sized shapes are copied only where both exist.
    ImageSet shapes;
    shapes.append(bitmapFromRows({"1.....................", "......................", "1....................."}));
    shapes.append(bitmapFromRows({".2"}));
    set.copyMasksFrom(shapes);
    // Image 0 is 2 x 2 and the shape is 22 x 3. Only the overlapping 2 x 2 is copied, so the mask
    // follows the shape's pixels rather than the all-opaque image's, with row 1 starting at index
    // 2.
    EXPECT_EQ(set.image(0)->mask(0)[0], 0x01);
    EXPECT_EQ(set.image(0)->mask(0)[2], 0x00); // row 1 of the shape
    EXPECT_EQ(set.image(1)->mask(0)[0], 0x02);
    EXPECT_EQ(set.image(1)->mask(0)[2], 0x02); // row 1 kept: the shape has one row
    // Copying masks changes neither set's selection.
    EXPECT_EQ(set.currentIndex(), 1);
    EXPECT_EQ(shapes.currentIndex(), 1);
}

} // namespace
} // namespace gfx
