// The colour table of a palette bitmap resource.
#include "gfx/palette.h"
#include "platform/resources.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Each input becomes a bitmap resource, is read as a palette's colour table and turned into a
// handle, then is unregistered so the next input starts clean.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr int PaletteId = 30001;
    platform::registerResource(platform::ResourceType::Bitmap, PaletteId, std::vector<uint8_t>(data, data + size));
    gfx::Palette palette;
    palette.loadFromBitmap(PaletteId);
    palette.rebuildHandle();
    platform::unregisterResource(platform::ResourceType::Bitmap, PaletteId);
    return 0;
}
