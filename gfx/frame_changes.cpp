/*
 * Finds which rows of a frame differ from the previous frame and groups them into rectangles for a
 * partial repaint. compare keeps its own copy of the last frame and its 256 colours. A first call,
 * a new size or new colours stores the frame and reports a full repaint. Otherwise each differing
 * row is patched into the copy and merged into bands.
 */
#include "gfx/frame_changes.h"

#include <algorithm>
#include <cstring>

namespace gfx {

namespace {

// The first and one past the last place where rows a and b differ; false
// when they do not. Eight bytes at a time: most rows are the same, or differ
// near both ends.
bool differingSpan(const uint8_t* a, const uint8_t* b, int n, int& left, int& right)
{
    int i = 0;
    for (uint64_t x, y; i + 8 <= n; i += 8) {
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            break;
    }
    // Finishes the front scan byte by byte, both inside the first word that differed and over a
    // tail shorter than eight bytes.
    while (i < n && a[i] == b[i])
        ++i;
    if (i == n)
        return false;
    int j = n;
    for (uint64_t x, y; j - 8 > i; j -= 8) {
        std::memcpy(&x, a + j - 8, 8);
        std::memcpy(&y, b + j - 8, 8);
        if (x != y)
            break;
    }
    // This cannot run below i, because byte i is known to differ.
    while (a[j - 1] == b[j - 1])
        --j;
    left = i;
    right = j;
    return true;
}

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
        // The stored frame is replaced whole, so the next call compares against this one.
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
        int left = 0, right = 0;
        if (!differingSpan(now, before, width, left, right))
            continue;
        // Only the differing span is copied, which is enough to make the stored row equal the new
        // one.
        std::memcpy(before + left, now + left, static_cast<size_t>(right - left));
        // With JoinGap 8, a band whose bottom is 12 takes a change at row 19 (19 - 12 = 7). A
        // change at row 20 closes that band and opens a new one.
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
