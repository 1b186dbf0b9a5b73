#include "gfx/frame_changes.h"

#include <algorithm>
#include <cstring>

namespace gfx {

namespace {

bool sameColours(const platform::Rgb* a, const platform::Rgb* b)
{
    for (int i = 0; i < 256; ++i)
        if (a[i].red != b[i].red || a[i].green != b[i].green || a[i].blue != b[i].blue)
            return false;
    return true;
}

} // namespace

bool FrameChanges::compare(const uint8_t* pixels, int width, int height, const platform::Rgb* colours,
                           std::vector<platform::Rect>& areas)
{
    areas.clear();
    const size_t count = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
    const bool comparable =
        width > 0 && height > 0 && width == width_ && height == height_ && sameColours(colours, colours_.data());
    if (!comparable) {
        last_.assign(pixels, pixels + count);
        std::copy(colours, colours + 256, colours_.begin());
        width_ = width;
        height_ = height;
        return false;
    }
    platform::Rect band;
    bool open = false;
    for (int row = 0; row < height; ++row) {
        const uint8_t* now = pixels + static_cast<size_t>(row) * width;
        uint8_t* before = last_.data() + static_cast<size_t>(row) * width;
        if (std::memcmp(now, before, static_cast<size_t>(width)) == 0)
            continue;
        int left = 0, right = width;
        while (now[left] == before[left])
            ++left;
        while (now[right - 1] == before[right - 1])
            --right;
        std::memcpy(before + left, now + left, static_cast<size_t>(right - left));
        if (open && row - band.bottom < JoinGap) {
            band.left = std::min(band.left, left);
            band.right = std::max(band.right, right);
            band.bottom = row + 1;
            continue;
        }
        if (open)
            areas.push_back(band);
        band = {left, row, right, row + 1};
        open = true;
    }
    if (open)
        areas.push_back(band);
    return true;
}

} // namespace gfx
