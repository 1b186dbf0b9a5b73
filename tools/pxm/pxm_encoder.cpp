/*
 * Turns palette-index images into pxm/rle bytes: the magic, big-endian width and height and an
 * escape byte, then tokens that are either literal pixel bytes or an escape, value, length triple.
 * The two-argument encodeImage splits the pixels into runs; the one-argument form tries escapes 0,
 * 1 and 2 and keeps the shortest result; encode puts an image count in front.
 */
#include "tools/pxm/pxm_encoder.h"

#include <algorithm>
#include <cstddef>

namespace pxm {
namespace {

constexpr uint8_t TransparentIndex = 253;
constexpr size_t LongestRun = 255;
// A run token costs three bytes, so shorter runs are cheaper as single pixels.
constexpr size_t ShortestWorthwhileRun = 4;

void putU16(std::vector<uint8_t>& out, int value)
{
    // Out-of-range values are clamped, then written high byte first: 300 becomes 0x01 0x2C.
    auto v = static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
}

} // namespace

std::vector<uint8_t> encodeImage(const Image& image, uint8_t escape)
{
    const int width = std::clamp(image.width, 0, 0xFFFF);
    const int height = std::clamp(image.height, 0, 0xFFFF);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The pixel count comes from the clamped sizes, and a pixel past the end of the vector reads
    // as 253.
    auto pixelAt = [&](size_t i) { return i < image.pixels.size() ? image.pixels[i] : TransparentIndex; };

    std::vector<uint8_t> out{'p', 'x', 'm', '/', 'r', 'l', 'e', 0};
    putU16(out, width);
    putU16(out, height);
    out.push_back(escape);

    size_t i = 0;
    while (i < count) {
        const uint8_t value = pixelAt(i);
        size_t length = 1;
        // Runs stop at 255 so that the length fits in one byte; a run of 600 becomes tokens of
        // 255, 255 and 90.
        while (i + length < count && length < LongestRun && pixelAt(i + length) == value)
            ++length;
        // With escape 0, the pixels 5 5 5 5 5 7 give the token 0 5 5 and then the literal 7; a
        // lone pixel equal to the escape still costs three bytes, because a literal escape byte
        // would open a token.
        if (value == escape || length >= ShortestWorthwhileRun) {
            out.push_back(escape);
            out.push_back(value);
            out.push_back(static_cast<uint8_t>(length));
        } else {
            out.insert(out.end(), length, value);
        }
        i += length;
    }
    return out;
}

std::vector<uint8_t> encodeImage(const Image& image)
{
    std::vector<uint8_t> best = encodeImage(image, 0);
    for (uint8_t escape : {uint8_t{1}, uint8_t{2}}) {
        std::vector<uint8_t> candidate = encodeImage(image, escape);
        // Only a strictly shorter result replaces best, so a tie keeps the lower escape.
        if (candidate.size() < best.size())
            best = std::move(candidate);
    }
    return best;
}

std::vector<uint8_t> encode(const std::vector<Image>& images)
{
    std::vector<uint8_t> out;
    putU16(out, static_cast<int>(std::min<size_t>(images.size(), 0xFFFF)));
    for (size_t i = 0; i < images.size() && i < 0xFFFF; ++i) {
        std::vector<uint8_t> one = encodeImage(images[i]);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

} // namespace pxm
