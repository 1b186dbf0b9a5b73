// 8-bit images of colour indexes (253 transparent) with the data that makes
// drawing and collision fast: a transparency flag, a run list and eight
// collision masks, one per horizontal bit shift.
#pragma once

#include "gfx/grid.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace gfx {

constexpr uint8_t Transparent = 253;

class ResourceReader;

class Bitmap {
public:
    Bitmap();
    Bitmap(int32_t width, int32_t height);
    virtual ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    void resize(int32_t newWidth, int32_t newHeight);
    std::unique_ptr<Bitmap> clone() const;
    void updateTransparency();
    void buildMasks();
    void buildRuns();
    void rotateClockwise();

    // Draws source with its top-left pixel at (x, y) of this bitmap.
    void blit(const Bitmap& source, int32_t x, int32_t y);
    static void drawToTarget(const Bitmap& source, int32_t x, int32_t y);

    bool loadImage(ResourceReader& reader);

    // Makes the pixels a view of storage owned elsewhere (the framebuffer).
    void borrowPixels(uint8_t* storage, int32_t newWidth, int32_t newHeight);

    uint8_t* pixelData() { return pixels.data(); }
    const uint8_t* pixelData() const { return pixels.data(); }
    size_t pixelCount() const { return pixels.count(); }
    uint8_t pixel(int32_t px, int32_t py) const { return pixels.at(px, py); }
    void setPixel(int32_t px, int32_t py, uint8_t value) { pixels.at(px, py) = value; }
    const uint8_t* mask(int shift) const { return masks[shift].get(); }
    int32_t maskBytesPerRow() const { return (logicalWidth + 7) / 8 + 1; }
    bool hasRuns() const { return runs != nullptr; }
    const std::vector<uint32_t>* runList() const { return runs.get(); }

    Grid<uint8_t> pixels;
    int32_t width = 0, height = 0, pitch = 0;
    int32_t logicalWidth = 0, logicalHeight = 0;
    int32_t hotX = 0, hotY = 0;
    int32_t refX = 0, refY = 0;
    int32_t rectLeft = 0, rectTop = 0, rectRight = 0, rectBottom = 0;
    bool hasTransparency = false;
    std::unique_ptr<uint8_t[]> masks[8];
    std::unique_ptr<std::vector<uint32_t>> runs;

private:
    void dropMasksAndRuns();
};

} // namespace gfx
