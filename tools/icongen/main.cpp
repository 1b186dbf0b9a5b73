// puckvale-icongen RESOURCE_DIR ICON_DIR APP_ID: draws the program's icon at
// every size, as PNG resources RESOURCE_DIR/rcdata/341... (smallest first),
// which the window shows, and as ICON_DIR/hicolor/<n>x<n>/apps/APP_ID.png,
// which the install rule copies into the desktop's icon theme.
#include "resources/resource_ids.h"
#include "tools/assetgen/icon.h"
#include "tools/embed/resource_files.h"
#include "tools/png/png_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int FirstIconResource = resources::IconGroupId;

bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: puckvale-icongen RESOURCE_DIR ICON_DIR APP_ID\n");
        return 2;
    }
    const fs::path resources = argv[1];
    const fs::path icons = argv[2];
    const std::string appId = argv[3];
    int id = FirstIconResource;
    for (int size : assetgen::iconSizes) {
        std::vector<uint8_t> png = pngout::encodeRgba(size, size, assetgen::programIcon(size).data());
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        if (png.empty() || !resourcefiles::write(resources, "rcdata", id++, png) ||
            !writeFile(icons / "hicolor" / folder / "apps" / (appId + ".png"), png)) {
            std::fprintf(stderr, "puckvale-icongen: cannot write the %d-pixel icon\n", size);
            return 1;
        }
    }
    return 0;
}
