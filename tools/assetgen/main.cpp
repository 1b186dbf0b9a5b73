// puckvale-assetgen RESOURCE_DIR: draws the game's images and palettes and
// writes them as RESOURCE_DIR/rcdata/<id> ("pxm/rle" image sets) and
// RESOURCE_DIR/bitmap/<id> (palette bitmaps). Same bytes on every run.
#include "tools/assetgen/artwork.h"
#include "tools/assetgen/palette_plan.h"
#include "tools/pxm/pxm_encoder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Writes only when the bytes changed, so an unchanged run leaves the files' times alone.
bool writeIfChanged(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in && old == bytes)
            return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: puckvale-assetgen RESOURCE_DIR\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::error_code error;
    fs::create_directories(root / "rcdata", error);
    fs::create_directories(root / "bitmap", error);

    for (const assetgen::ImageResource& resource : assetgen::makeImages()) {
        std::vector<pxm::Image> images;
        for (const assetgen::Canvas& canvas : resource.images)
            images.push_back({canvas.width(), canvas.height(), canvas.pixels()});
        if (!writeIfChanged(root / "rcdata" / std::to_string(resource.id), pxm::encode(images))) {
            std::fprintf(stderr, "puckvale-assetgen: cannot write image %d\n", resource.id);
            return 1;
        }
    }
    for (int id = 139; id <= 149; ++id)
        if (!writeIfChanged(root / "bitmap" / std::to_string(id),
                            assetgen::paletteBitmap(assetgen::paletteOfResource(id)))) {
            std::fprintf(stderr, "puckvale-assetgen: cannot write palette %d\n", id);
            return 1;
        }
    return 0;
}
