// The image resources the program embeds, read with the program's own decoder.
#include "gfx/image_set.h"
#include "gfx/resource_reader.h"
#include "gfx/text_console.h"
#include "resources/embedded.h"

#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

namespace gfx {
namespace {

using Sizes = std::vector<std::pair<int32_t, int32_t>>;

Sizes repeat(int n, int32_t w, int32_t h)
{
    return Sizes(static_cast<size_t>(n), {w, h});
}

// Maps each resource id to the sizes of its images, in order. The table is built once, on the
// first call.
const std::map<int, Sizes>& expectedImages()
{
    static const std::map<int, Sizes> table = [] {
        std::map<int, Sizes> t;
        t[246] = {{752, 14}};
        t[247] = {{440, 330}};
        t[248] = {{440, 330}, {252, 66}, {252, 66}};
        for (int id : {249, 250, 268, 270})
            t[id] = repeat(4, 80, 80);
        t[251] = repeat(10, 16, 25);
        t[252] = repeat(12, 35, 27);
        t[253] = repeat(13, 61, 49);
        for (int id = 254; id <= 259; ++id)
            t[id] = repeat(4, 64, 64);
        t[260] = {{199, 116}};
        t[261] = t[262] = {{64, 64}};
        t[263] = t[264] = {{440, 812}};
        t[265] = {{7, 7}};
        t[266] = {{364, 51}, {199, 116}, {70, 81}, {23, 16}};
        t[267] = {{15, 40}};
        t[269] = {{20, 28}};
        return t;
    }();
    return table;
}

TEST(GameImages, EveryResourceDecodesToExactlyItsLength)
{
    resources::installEmbedded();
    ASSERT_EQ(expectedImages().size(), 25u);
    for (const auto& [id, sizes] : expectedImages()) {
        ResourceReader reader;
        ASSERT_TRUE(reader.open(id)) << id;
        // Each resource starts with a 16-bit image count, followed by the images back to back.
        const uint16_t count = reader.readU16();
        ASSERT_EQ(count, sizes.size()) << id;
        for (const auto& [w, h] : sizes) {
            Bitmap image(0, 0);
            ASSERT_TRUE(image.loadImage(reader)) << id;
            EXPECT_EQ(image.width, w) << id;
            EXPECT_EQ(image.height, h) << id;
        }
        // atEnd turns true only when a read goes past the end, so false means no image needed
        // bytes beyond the resource. Position equal to size means no bytes were left over.
        EXPECT_FALSE(reader.atEnd()) << id;
        EXPECT_EQ(reader.position(), reader.size()) << id << ": bytes left after the last image";

        ImageSet set;
        EXPECT_TRUE(set.load(id)) << id;
        EXPECT_EQ(set.count(), static_cast<int32_t>(sizes.size())) << id;
    }
}

TEST(GameImages, TheFontSheetBecomesNinetyFourGlyphs)
{
    resources::installEmbedded();
    ImageSet sheet;
    ASSERT_TRUE(sheet.load(246));
    TextConsole console;
    console.setFont(&sheet);
    // The sheet's 14-pixel height is the cell height, and 752 / 8 gives the 94 glyphs the test
    // name states.
    ASSERT_EQ(console.font->count(), GlyphCount);
    EXPECT_EQ(console.cellWidth, 8);
    EXPECT_EQ(console.cellHeight, 14);
    // Every glyph but the space shows something.
    for (int32_t g = 0; g < GlyphCount; ++g) {
        const Bitmap& glyph = *console.font->image(g);
        bool inked = false;
        // Scans the raw pixel data, so a glyph counts as inked if any pixel is not Transparent.
        for (size_t i = 0; i < glyph.pixelCount(); ++i)
            inked |= glyph.pixelData()[i] != Transparent;
        EXPECT_EQ(inked, g != 19) << "glyph " << g;
    }
}

} // namespace
} // namespace gfx
