#include "gfx/bitmap.h"

#include "gfx/draw_target.h"

#include <cstring>

namespace gfx {

Bitmap::Bitmap() : Bitmap(16, 16) {}

Bitmap::Bitmap(int32_t w, int32_t h) { resize(w, h); }

Bitmap::~Bitmap() = default;

void Bitmap::dropMasksAndRuns()
{
    for (auto& m : masks)
        m.reset();
    runs.reset();
}

void Bitmap::resize(int32_t newWidth, int32_t newHeight)
{
    pixels.resize(newWidth, newHeight);
    width = pitch = pixels.width();
    height = pixels.height();
    logicalWidth = width;
    logicalHeight = height;
    hotX = refX = width / 2;
    hotY = refY = height / 2;
    dropMasksAndRuns();
    hasTransparency = false;
    rectLeft = 0;
    rectTop = 0;
    rectRight = width - 1;
    rectBottom = height - 1;
}

void Bitmap::borrowPixels(uint8_t* storage, int32_t newWidth, int32_t newHeight)
{
    pixels.borrow(storage, newWidth, newHeight);
    width = pitch = newWidth;
    height = newHeight;
}

void Bitmap::drawToTarget(const Bitmap& source, int32_t x, int32_t y)
{
    if (drawTarget)
        drawTarget->blit(source, x, y);
}

} // namespace gfx
