// Renders every image of an image resource under a palette to PNG.
#include "gfx/image_set.h"
#include "gfx/palette.h"
#include "platform/resources.h"
#include "tools/png/png_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int Gap = 2; // columns of index 253 between images side by side

void printHelp()
{
    std::printf("usage: puckvale-preview IMAGE PALETTE OUT.png [--resources DIR] [--separate]\n"
                "\n"
                "Writes the images of an image resource as an RGB PNG under a palette.\n"
                "  IMAGE      an RCDATA id (e.g. 263) or the path of a pxm/rle resource file\n"
                "  PALETTE    a BITMAP id (e.g. 140) or the path of an 8-bit BMP file\n"
                "  OUT.png    by default one PNG with all images side by side, top-aligned,\n"
                "             %d columns apart; the background and transparent pixels show\n"
                "             as palette entry 253\n"
                "  --separate one PNG per image instead: OUT-0.png, OUT-1.png, ...\n"
                "             (a zero-sized image gets no file)\n"
                "  --resources DIR  ids are looked up as DIR/rcdata/<id> and DIR/bitmap/<id>;\n"
                "             without it, this build tree's resource folder is used when it exists\n",
                Gap);
}

// Every file named by a number under DIR/rcdata and DIR/bitmap becomes a resource.
int registerResourceFolder(const fs::path& root)
{
    int count = 0;
    const std::pair<const char*, platform::ResourceType> kinds[] = {{"rcdata", platform::ResourceType::RcData},
                                                                    {"bitmap", platform::ResourceType::Bitmap}};
    for (const auto& [folder, type] : kinds) {
        std::error_code error;
        // A missing folder sets error and leaves this loop empty, so it adds nothing; a file that
        // cannot be read is skipped and not counted.
        for (const auto& item : fs::directory_iterator(root / folder, error)) {
            const std::string name = item.path().filename().string();
            // Only names of one to six digits are taken, so std::stoi below cannot overflow; files
            // such as 263.bak are ignored.
            if (!item.is_regular_file() || name.empty() || name.size() > 6 ||
                !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            std::vector<uint8_t> bytes;
            if (platform::readWholeFile(item.path().string(), bytes)) {
                platform::registerResource(type, std::stoi(name), bytes);
                ++count;
            }
        }
    }
    return count;
}

bool isNumber(const std::string& text)
{
    // The same six-digit rule decides between an id and a path: "263" is looked up as a resource,
    // while "263.pxm" or a seven-digit number is opened as a file.
    return !text.empty() && text.size() <= 6 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string withSuffix(const std::string& path, size_t index)
{
    const fs::path p(path);
    // "out/a.png" with index 2 gives "out/a-2.png"; "shot", which has no extension, gives
    // "shot-2.png".
    fs::path stem = p.parent_path() / p.stem();
    return stem.string() + "-" + std::to_string(index) + (p.has_extension() ? p.extension().string() : ".png");
}

bool writeSideBySide(const gfx::ImageSet& set, const std::string& out, const platform::Rgb* colours)
{
    // Images of 10x4 and 6x8 make a canvas of 10 + 2 + 6 = 18 columns by 8 rows; an image of zero
    // width still adds its gap.
    int width = 0, height = 0;
    for (int32_t i = 0; i < set.count(); ++i) {
        const gfx::Bitmap& b = *set.image(i);
        width += b.width + (i ? Gap : 0);
        height = std::max(height, b.height);
    }
    // With no images, or only zero-sized ones, there is nothing to write, so this returns false
    // instead of writing an empty PNG.
    if (width <= 0 || height <= 0)
        return false;
    // The canvas starts as gfx::Transparent everywhere, so the gaps and the area below shorter
    // images show that index.
    std::vector<uint8_t> canvas(static_cast<size_t>(width) * static_cast<size_t>(height), gfx::Transparent);
    int left = 0;
    for (int32_t i = 0; i < set.count(); ++i) {
        const gfx::Bitmap& b = *set.image(i);
        // Row y of each image goes to canvas row y starting at column left, which top-aligns every
        // image.
        for (int32_t y = 0; y < b.height; ++y)
            std::memcpy(&canvas[static_cast<size_t>(y) * width + left], b.pixels.row(y), static_cast<size_t>(b.width));
        left += b.width + Gap;
    }
    return pngout::writeIndexedAsRgb(out, width, height, canvas.data(), colours);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> positional;
    std::string resourceDir;
    bool separate = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help is honoured wherever it appears and ends the program at once, even after other
        // arguments.
        if (arg == "--help" || arg == "-h") {
            printHelp();
            return 0;
        }
        if (arg == "--separate") {
            separate = true;
        } else if (arg == "--resources" && i + 1 < argc) {
            resourceDir = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "puckvale-preview: unknown option %s\n", arg.c_str());
            return 2;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 3) {
        printHelp();
        return 2;
    }
    // The build's resource folder is used only when no --resources was given and the folder
    // exists; registering happens before loading so that numeric ids resolve.
    if (resourceDir.empty() && fs::is_directory(PUCKVALE_DEFAULT_RESOURCE_DIR))
        resourceDir = PUCKVALE_DEFAULT_RESOURCE_DIR;
    if (!resourceDir.empty())
        registerResourceFolder(resourceDir);

    const std::string& imageName = positional[0];
    const std::string& paletteName = positional[1];
    const std::string& out = positional[2];

    gfx::ImageSet set;
    const bool loaded = isNumber(imageName) ? set.load(std::stoi(imageName)) : set.load(imageName);
    // A damaged resource that still yielded images is written up to the damage, but the exit
    // status is 1 afterwards.
    if (!loaded && set.count() == 0) {
        std::fprintf(stderr, "puckvale-preview: cannot load image resource %s\n", imageName.c_str());
        return 1;
    }
    if (!loaded)
        std::fprintf(stderr, "puckvale-preview: %s is damaged; writing the %d images before the damage\n",
                     imageName.c_str(), set.count());

    gfx::Palette palette;
    const bool paletteLoaded =
        isNumber(paletteName) ? palette.loadFromBitmap(std::stoi(paletteName)) : palette.loadFromBitmap(paletteName);
    if (!paletteLoaded) {
        std::fprintf(stderr, "puckvale-preview: cannot load palette %s\n", paletteName.c_str());
        return 1;
    }
    const platform::Rgb* colours = palette.handle();

    if (!separate) {
        if (!writeSideBySide(set, out, colours)) {
            std::fprintf(stderr, "puckvale-preview: cannot write %s\n", out.c_str());
            return 1;
        }
        std::printf("%s: %d images\n", out.c_str(), set.count());
        return loaded ? 0 : 1;
    }
    for (int32_t i = 0; i < set.count(); ++i) {
        const gfx::Bitmap& b = *set.image(i);
        if (b.width <= 0 || b.height <= 0)
            continue;
        // Skipped images keep their index in the file names, so with image 1 empty the files are
        // OUT-0.png and OUT-2.png.
        const std::string path = withSuffix(out, static_cast<size_t>(i));
        // The first image that cannot be written stops the run.
        if (!pngout::writeIndexedAsRgb(path, b.width, b.height, b.pixelData(), colours)) {
            std::fprintf(stderr, "puckvale-preview: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %d x %d\n", path.c_str(), b.width, b.height);
    }
    return loaded ? 0 : 1;
}
