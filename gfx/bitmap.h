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

    // New undefined pixels; drops masks and runs; resets the reference points
    // and the rectangle.
    void resize(int32_t newWidth, int32_t newHeight);
    std::unique_ptr<Bitmap> clone() const;
    void fill(uint8_t value);
    void updateTransparency();
    void buildMasks();
    void buildRuns();
    // Exact for square bitmaps; a non-square one loses what leaves its frame
    // and gets 253 where nothing lands.
    void rotateClockwise();

    // Draws source with its top-left pixel at (x, y) of this bitmap.
    void blit(const Bitmap& source, int32_t x, int32_t y);
    static void drawToTarget(const Bitmap& source, int32_t x, int32_t y);

    // Reads one image at the reader's position. A wrong magic, sizes cut short,
    // or a size that the remaining bytes could never encode give false and leave
    // the bitmap and the reader unchanged. A token stream that ends early gives
    // 253 for the missing pixels and leaves the reader marked atEnd.
    bool loadImage(ResourceReader& reader);

    // Makes the pixels a view of storage owned elsewhere (the framebuffer).
    void borrowPixels(uint8_t* storage, int32_t newWidth, int32_t newHeight);

    uint8_t* pixelData() { return pixels.data(); }
    const uint8_t* pixelData() const { return pixels.data(); }
    size_t pixelCount() const { return pixels.count(); }
    uint8_t pixel(int32_t px, int32_t py) const { return pixels.at(px, py); }
    void setPixel(int32_t px, int32_t py, uint8_t value) { pixels.at(px, py) = value; }

    // Mask s: bit k of byte j in row y is pixel (s + 8j + k, y) being opaque.
    const uint8_t* mask(int shift) const { return masks[shift].get(); }
    uint8_t* mask(int shift) { return masks[shift].get(); }
    bool hasMasks() const { return masks[0] != nullptr; }
    int32_t maskBytesPerRow() const { return maskBytesPerRow_; }
    int32_t maskRows() const { return maskRows_; }

    // Alternating transparent/opaque run lengths, each row starting with a
    // transparent one; absent for bitmaps with more than one run per 4 pixels.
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
    void copyOpaque(const Bitmap& source, int32_t x, int32_t y, int32_t firstCol, int32_t endCol, int32_t firstRow,
                    int32_t endRow);
    void copyRuns(const Bitmap& source, int32_t x, int32_t y);
    void copyKeyed(const Bitmap& source, int32_t x, int32_t y, int32_t firstCol, int32_t endCol, int32_t firstRow,
                   int32_t endRow);

    int32_t maskBytesPerRow_ = 0;
    int32_t maskRows_ = 0;
    // The pixel area the run list was built for; the run copy needs it to match.
    int32_t runsWidth_ = 0;
    int32_t runsHeight_ = 0;
};

} // namespace gfx
