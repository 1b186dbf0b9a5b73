/*
 * Expands one image's token stream into a newly allocated buffer of pixelCount bytes, which
 * replaces the previous result. The loop copies literal bytes and expands runs until every pixel
 * is filled or the input runs out. It then pads any shortfall with Transparent and records it in
 * truncated_.
 */
#include "gfx/rle_decoder.h"

#include "gfx/bitmap.h"

#include <algorithm>
#include <cstring>

namespace gfx {

size_t RleDecoder::decode(const uint8_t* source, size_t available, int32_t pixelCount)
{
    // A negative count is treated as zero, which gives an empty buffer.
    pixelCount_ = std::max(pixelCount, 0);
    pixels_ = std::make_unique<uint8_t[]>(static_cast<size_t>(pixelCount_));
    truncated_ = false;
    if (!source || available == 0) {
        truncated_ = true;
        std::memset(pixels_.get(), Transparent, static_cast<size_t>(pixelCount_));
        return 0;
    }

    // The stream chooses its own escape byte, so a pixel of that value can only be written as a
    // run.
    const uint8_t escape = source[0];
    size_t i = 1;
    int32_t n = 0;
    uint8_t* out = pixels_.get();
    while (n < pixelCount_) {
        if (i >= available)
            break;
        const uint8_t b = source[i];
        if (b != escape) {
            out[n++] = b;
            ++i;
            continue;
        }
        // An escape with fewer than three bytes left is an incomplete token; all remaining input
        // counts as consumed.
        if (available - i < 3) {
            i = available;
            break;
        }
        const uint8_t value = source[i + 1];
        // Example: with 10 pixels, 8 already filled and K = 5, only 2 are written, but the token
        // still consumes three bytes. K = 0 writes nothing.
        const int32_t length = std::min<int32_t>(source[i + 2], pixelCount_ - n);
        std::memset(out + n, value, static_cast<size_t>(length));
        n += length;
        i += 3;
    }
    if (n < pixelCount_) {
        truncated_ = true;
        std::memset(out + n, Transparent, static_cast<size_t>(pixelCount_ - n));
    }
    return i;
}

} // namespace gfx
