/*
 * Draws a sprite as one frame of its image set, at its integer position minus the frame's hot
 * spot, shifted into screen space when a tile map view is set. Collision testing runs in stages.
 * First updateBoxes refreshes the boxes if the sprite moved. Then the collision boxes are
 * compared. When both sprites are pixel-exact and have masks, their mask bits are ANDed over the
 * overlap of their image boxes.
 */
#include "gfx/sprite.h"

#include "gfx/bitmap.h"
#include "gfx/image_set.h"
#include "gfx/tile_map.h"

#include <algorithm>

namespace gfx {

Sprite::Sprite(ImageSet* frameSet) : frames(frameSet)
{
    // The frame is chosen first, then the starting position (100, 100, 100) is set, which also
    // sets moved.
    setFrame(0);
    setPosition3(100, 100, 100);
}

Sprite::~Sprite()
{
    if (ownsFrame)
        delete frame;
}

void Sprite::setFrame(int32_t index)
{
    if (frames) {
        Bitmap* selected = frames->at(index);
        // A frame the sprite owns is deleted when another frame replaces it; the new frame belongs
        // to the set.
        if (ownsFrame && frame != selected) {
            delete frame;
            ownsFrame = false;
        }
        frame = selected;
    }
    // Without a set, frame stays as it was and its geometry is copied again.
    if (frame) {
        hotX = frame->hotX;
        hotY = frame->hotY;
        refX = frame->refX;
        refY = frame->refY;
        rectLeft = frame->rectLeft;
        rectTop = frame->rectTop;
        rectRight = frame->rectRight;
        rectBottom = frame->rectBottom;
    }
    moved = true;
}

void Sprite::draw()
{
    if (!visible || dead || !frame || !target)
        return;
    int32_t px = ix - hotX;
    int32_t py = iy - hotY;
    if (view) {
        // This adds the view's screen position minus its world position. Example: a view at world
        // x 500 and screen x 0 draws a sprite at ix 520 at x 20 - hotX.
        px += view->screenX - view->ix;
        py += view->screenY - view->iy;
    }
    target->blit(*frame, px, py);
}

void Sprite::updateBoxes()
{
    if (!moved)
        return;
    moved = false;
    // The frame's rectangle is placed relative to the hot spot. Example: with hot spot (8, 8),
    // rect 2..13 and ix 100, the box runs from x 94 to 105.
    collisionBox = {ix + rectLeft - hotX, iy + rectTop - hotY, ix + rectRight - hotX, iy + rectBottom - hotY};
    const int32_t w = frame ? frame->logicalWidth : 0;
    const int32_t h = frame ? frame->logicalHeight : 0;
    // The box is inclusive: a frame 16 wide at left 92 covers 92 to 107. Without a frame, right
    // ends one pixel left of left.
    imageBox = {ix - hotX, iy - hotY, ix - hotX + w - 1, iy - hotY + h - 1};
}

bool Sprite::boxesOverlap(const Box& b) const
{
    return !(b.left > collisionBox.right || b.right < collisionBox.left || b.top > collisionBox.bottom ||
             b.bottom < collisionBox.top);
}

namespace {

// Where a sprite's masks line up with world column x0 and row y0 of the
// overlap; false when that would reach outside the masks.
struct MaskWindow {
    const uint8_t* start = nullptr;
    int32_t stride = 0;
};

bool maskWindow(const Sprite& s, int32_t x0, int32_t y0, int32_t rows, int32_t bytes, MaskWindow& out)
{
    const Bitmap& f = *s.frame;
    // dx and dy locate the overlap inside this sprite's image. The mask is chosen by dx % 8 and
    // the starting byte by dx / 8. Example: dx 13 uses mask(5), starting at byte 1.
    const int32_t dx = x0 - s.imageBox.left;
    const int32_t dy = y0 - s.imageBox.top;
    if (dx < 0 || dy < 0 || dy + rows > f.maskRows() || dx / 8 + bytes > f.maskBytesPerRow())
        return false;
    out.start = f.mask(dx % 8) + static_cast<size_t>(dy) * f.maskBytesPerRow() + dx / 8;
    out.stride = f.maskBytesPerRow();
    return true;
}

} // namespace

bool Sprite::collides(Sprite& other)
{
    updateBoxes();
    other.updateBoxes();
    if (!boxesOverlap(other.collisionBox))
        return false;
    // If either sprite is not pixel-exact, overlapping boxes are the answer.
    if (!pixelExact || !other.pixelExact)
        return true;
    if (!frame || !other.frame || !frame->hasMasks() || !other.frame->hasMasks())
        return true;

    // The overlap is taken from the image boxes, not the collision boxes, so it can be empty even
    // when the collision boxes touch. That case returns false.
    const int32_t x0 = std::max(imageBox.left, other.imageBox.left);
    const int32_t x1 = std::min(imageBox.right, other.imageBox.right);
    const int32_t y0 = std::max(imageBox.top, other.imageBox.top);
    const int32_t y1 = std::min(imageBox.bottom, other.imageBox.bottom);
    const int32_t rows = y1 - y0 + 1;
    // The width is rounded up to whole mask bytes: a width of 9 gives 2 bytes.
    const int32_t bytes = (x1 - x0 + 1 + 7) / 8;
    if (rows < 1 || bytes < 1)
        return false;

    MaskWindow a, b;
    // Masks out of step with their frame (pixels changed, masks not rebuilt)
    // fall back to the box answer rather than read past them.
    if (!maskWindow(*this, x0, y0, rows, bytes, a) || !maskWindow(other, x0, y0, rows, bytes, b))
        return true;
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* pa = a.start + static_cast<size_t>(r) * a.stride;
        const uint8_t* pb = b.start + static_cast<size_t>(r) * b.stride;
        for (int32_t j = 0; j < bytes; ++j) {
            // Any bit set in both masks at the same place is a hit.
            if (pa[j] & pb[j])
                return true;
        }
    }
    return false;
}

} // namespace gfx
