/*
 * Draws the counter's value as a row of digit images on the target bitmap. digitPositions reads
 * the value with get(), clamps negatives to 0, splits it into decimal digits and pads with leading
 * zeros up to minDigits. It then lays the digits out from ix by digit width plus spacing,
 * following the alignment. draw blits the image for each digit at those positions and row iy.
 */
#include "gfx/number_display.h"

#include "gfx/bitmap.h"
#include "gfx/image_set.h"

namespace gfx {

NumberDisplay::NumberDisplay(ImageSet* digitSet, Bitmap* targetBitmap) : digits(digitSet)
{
    target = targetBitmap;
}

NumberDisplay::~NumberDisplay() = default;

int32_t NumberDisplay::digitPositions(int32_t* lefts, int32_t* digitValues) const
{
    if (!digits || !digits->current())
        return 0;
    int32_t value = get();
    if (value < 0)
        value = 0;

    int32_t text[MaxDigits];
    int32_t n = 0;
    // A do-while so that a value of 0 still gives one digit; a non-negative int32_t has at most 10
    // digits, so text never overflows.
    do {
        text[n++] = value % 10;
        value /= 10;
    } while (value > 0);
    // Example: value 7 with minDigits 3 gives text {7,0,0}, shown as 007.
    const int32_t padded = minDigits > MaxDigits ? MaxDigits : minDigits;
    while (n < padded)
        text[n++] = 0;

    const int32_t step = digits->current()->logicalWidth + spacing;
    int32_t left = ix;
    // Example: digits 8 wide with spacing 2 and 3 digits give step 10, so centring starts at ix -
    // 15 and right alignment starts at ix - 30.
    if (alignment == 0)
        left = ix - (step * n) / 2;
    else if (alignment == 2)
        left = ix - step * n;
    for (int32_t i = 0; i < n; ++i) {
        lefts[i] = left;
        digitValues[i] = text[n - 1 - i];
        left += step;
    }
    return n;
}

void NumberDisplay::draw()
{
    if (!target)
        return;
    int32_t lefts[MaxDigits];
    int32_t values[MaxDigits];
    const int32_t n = digitPositions(lefts, values);
    for (int32_t i = 0; i < n; ++i) {
        if (const Bitmap* digit = digits->at(values[i]))
            target->blit(*digit, lefts[i], iy);
    }
}

} // namespace gfx
