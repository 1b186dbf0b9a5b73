// What changed between two presented frames. While the rink does not scroll,
// only a few skaters and the clock move on it, so a present need repaint only
// the rows where something moved: the colour lookup and the copy to the screen
// are the window's largest costs, and they shrink with the area.
#pragma once

#include "platform/window.h"

#include <array>
#include <cstdint>
#include <vector>

namespace gfx {

class FrameChanges {
public:
    // Compares a frame with the one given before and keeps it for the next
    // time. True, with the changed areas in `areas` (bands of rows, each as
    // wide as its changes; empty when nothing changed), when only those need
    // painting; false when the whole frame does: the first one, or one of
    // another size or under other colours.
    bool compare(const uint8_t* pixels, int width, int height, const platform::Rgb* colours,
                 std::vector<platform::Rect>& areas);
    // The next frame is painted whole.
    void forget() { width_ = height_ = 0; }

    // Rows that differ with fewer unchanged rows between them than this go
    // into one band: a band more costs the screen more than a few rows.
    static constexpr int JoinGap = 8;

private:
    std::vector<uint8_t> last_;
    std::array<platform::Rgb, 256> colours_{};
    int width_ = 0, height_ = 0;
};

} // namespace gfx
