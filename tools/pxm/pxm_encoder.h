// Encoder of the "pxm/rle" image format: the writing side of gfx::RleDecoder,
// used by the asset generator and by tests that need image fixtures.
#pragma once

#include <cstdint>
#include <vector>

namespace pxm {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width x height colour indexes, row by row; missing ones count as 253
};

// One image: magic "pxm/rle\0", big-endian u16 width and height, the escape
// byte, then the tokens.
std::vector<uint8_t> encodeImage(const Image& image, uint8_t escape);

// The same with the escape byte among 0, 1 and 2 that gives the fewest bytes.
std::vector<uint8_t> encodeImage(const Image& image);

// A whole resource: big-endian u16 count, then the images.
std::vector<uint8_t> encode(const std::vector<Image>& images);

} // namespace pxm
