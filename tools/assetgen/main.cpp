// puckvale-assetgen RESOURCE_DIR: draws the game's images and palettes and
// writes them as RESOURCE_DIR/rcdata/<id> ("pxm/rle" image sets) and
// RESOURCE_DIR/bitmap/<id> (palette bitmaps). Same bytes on every run.
#include "resources/resource_ids.h"
#include "tools/assetgen/artwork.h"
#include "tools/assetgen/palette_plan.h"
#include "tools/embed/resource_files.h"
#include "tools/pxm/pxm_encoder.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// Returns 2 on a wrong argument count, and 1 on the first failed write, leaving the files already
// written in place. Image sets are written first, then every palette id in the inclusive range.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: puckvale-assetgen RESOURCE_DIR\n");
        return 2;
    }
    const fs::path root = argv[1];
    for (const assetgen::ImageResource& resource : assetgen::makeImages()) {
        std::vector<pxm::Image> images;
        for (const assetgen::Canvas& canvas : resource.images)
            images.push_back({canvas.width(), canvas.height(), canvas.pixels()});
        if (!resourcefiles::write(root, "rcdata", resource.id, pxm::encode(images))) {
            std::fprintf(stderr, "puckvale-assetgen: cannot write image %d\n", resource.id);
            return 1;
        }
    }
    for (int id = resources::FirstPaletteId; id <= resources::LastPaletteId; ++id)
        if (!resourcefiles::write(root, "bitmap", id, assetgen::paletteBitmap(assetgen::paletteOfResource(id)))) {
            std::fprintf(stderr, "puckvale-assetgen: cannot write palette %d\n", id);
            return 1;
        }
    return 0;
}
