// A checked counter drawn in decimal with ten digit images.
#pragma once

#include "gfx/checked_counter.h"

#include <cstdint>

namespace gfx {

class Bitmap;
class ImageSet;

class NumberDisplay : public CheckedCounter {
public:
    explicit NumberDisplay(ImageSet* digitSet = nullptr, Bitmap* targetBitmap = nullptr);
    ~NumberDisplay() override;

    void draw() override;

    // The left edge of every digit the next draw would place, left to right
    // (the value shown, its padding and alignment applied).
    int32_t digitPositions(int32_t* lefts, int32_t* digitValues) const;

    static constexpr int32_t MaxDigits = 10;

    ImageSet* digits = nullptr;
    int32_t minDigits = 0; // leading zeros up to this many digits, at most 10
    int32_t spacing = 0;   // extra pixels between digits, may be negative
    int32_t alignment = 1; // 0 centred on the position, 1 starting at it, 2 ending at it
};

} // namespace gfx
