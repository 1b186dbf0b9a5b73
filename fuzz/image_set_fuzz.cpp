// Image resources: the frame table, the run-length pixels, the masks and runs
// built from them, and drawing the frames that came out.
#include "gfx/bitmap.h"
#include "gfx/draw_target.h"
#include "gfx/image_set.h"
#include "platform/resources.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
constexpr int ImageId = 30001;
constexpr int ShapeId = 30002;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte says where the shapes start, so both parts can be fuzzed.
    size_t split = size ? size * data[0] / 256 : 0;
    std::vector<uint8_t> whole(data, data + size);
    std::vector<uint8_t> shapes(data + split, data + size);
    platform::registerResource(platform::ResourceType::RcData, ImageId, whole);
    platform::registerResource(platform::ResourceType::RcData, ShapeId, shapes);

    gfx::Bitmap target(64, 48);
    gfx::drawTarget = &target;
    {
        gfx::ImageSet set;
        set.load(ImageId);
        for (int32_t i = 0; i < set.count() && i < 16; ++i) {
            set.draw(-3, 5, i);
            set.draw(40, 30, i);
        }
    }
    {
        gfx::ImageSet set;
        set.loadWithShapes(ImageId, ShapeId);
        for (int32_t i = 0; i < set.count() && i < 16; ++i)
            set.draw(1, 1, i);
    }
    gfx::drawTarget = nullptr;
    platform::unregisterResource(platform::ResourceType::RcData, ImageId);
    platform::unregisterResource(platform::ResourceType::RcData, ShapeId);
    return 0;
}
