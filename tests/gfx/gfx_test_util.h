// Small builders shared by the graphics tests.
#pragma once

#include "gfx/bitmap.h"
#include "gfx/draw_target.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gfx::testing {

// A bitmap drawn from text rows: '.' is transparent, a digit or letter is its
// own character code minus '0' (so '1' is index 1, 'A' is 17).
inline std::unique_ptr<Bitmap> bitmapFromRows(const std::vector<std::string>& rows)
{
    const auto h = static_cast<int32_t>(rows.size());
    const auto w = h ? static_cast<int32_t>(rows[0].size()) : 0;
    auto b = std::make_unique<Bitmap>(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            b->setPixel(x, y, rows[y][x] == '.' ? Transparent : static_cast<uint8_t>(rows[y][x] - '0'));
    b->updateTransparency();
    return b;
}

inline std::vector<uint8_t> pixelsOf(const Bitmap& b)
{
    return std::vector<uint8_t>(b.pixelData(), b.pixelData() + b.pixelCount());
}

// Makes a filled bitmap the draw target for the length of a test.
class ScopedTarget {
public:
    ScopedTarget(int32_t w, int32_t h, uint8_t fill = 0) : bitmap(w, h)
    {
        bitmap.fill(fill);
        previous_ = drawTarget;
        drawTarget = &bitmap;
    }
    ~ScopedTarget() { drawTarget = previous_; }
    Bitmap bitmap;

private:
    Bitmap* previous_;
};

} // namespace gfx::testing
