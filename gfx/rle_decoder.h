// Decoder of one image's token stream: a byte other than the escape byte E is
// one pixel; E V K is K pixels of value V.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace gfx {

class RleDecoder {
public:
    // source points at the escape byte; available is how many bytes exist from
    // there on. Produces exactly pixelCount pixels: a run past the last pixel is
    // cut there, and a stream that ends early leaves the rest transparent (253).
    // Returns the bytes consumed, escape byte included, never more than available.
    size_t decode(const uint8_t* source, size_t available, int32_t pixelCount);

    const uint8_t* pixels() const { return pixels_.get(); }
    int32_t pixelCount() const { return pixelCount_; }
    // The last decode ran out of bytes before its last pixel.
    bool truncated() const { return truncated_; }

private:
    int32_t pixelCount_ = 0;
    std::unique_ptr<uint8_t[]> pixels_;
    bool truncated_ = false;
};

} // namespace gfx
