/*
 * Tests the palette's default grey ramp, ramp() over a chosen range, and loading the colour table
 * of an 8-bit bitmap resource with or without a file header. oneByOneBitmap writes such a bitmap
 * in little-endian order. Entry i gets blue i, green 255 - i and red i / 2, so any loaded entry
 * can be checked from its index alone. Each test registers its resources under test ids and
 * unregisters them afterwards.
 */
#include "gfx/palette.h"
#include "platform/resources.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> oneByOneBitmap(int colours, bool fileHeader)
{
    std::vector<uint8_t> bytes;
    auto u16 = [&](uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    };
    // The optional 14-byte file header ends with the pixel data offset: 14 header bytes plus 40
    // info bytes plus 4 bytes per colour.
    if (fileHeader) {
        bytes.push_back('B');
        bytes.push_back('M');
        u32(0);
        u32(0);
        u32(14 + 40 + 4 * colours);
    }
    // The 40-byte info header describes one plane of a 1 x 1 image at 8 bits per pixel.
    u32(40);
    u32(1);
    u32(1);
    u16(1);
    u16(8);
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    // A colour count of 0 stands for the full 256 entries, so 256 is written as 0.
    u32(colours == 256 ? 0 : colours);
    u32(0);
    for (int i = 0; i < colours; ++i) {
        // For example, entry 200 gets blue 200, green 55 and red 100, which are the values the
        // load test reads back.
        bytes.push_back(static_cast<uint8_t>(i));       // blue
        bytes.push_back(static_cast<uint8_t>(255 - i)); // green
        bytes.push_back(static_cast<uint8_t>(i / 2));   // red
        bytes.push_back(0);
    }
    u32(0); // the one pixel, padded
    return bytes;
}

TEST(Palette, DefaultRampRunsFromWhiteTowardsBlack)
{
    gfx::Palette palette;
    // The sampled levels fall from 255 at entry 0 to 2 at entry 235, the same in all three
    // channels. Every sampled entry is flagged NoCollapse, and handle() reflects the same entries.
    const std::pair<int, int> expected[] = {{0, 255}, {1, 254}, {117, 129}, {118, 128}, {235, 2}};
    for (auto [index, level] : expected) {
        EXPECT_EQ(palette.entries[index].red, level) << index;
        EXPECT_EQ(palette.entries[index].green, level) << index;
        EXPECT_EQ(palette.entries[index].blue, level) << index;
        EXPECT_EQ(palette.entries[index].flags, gfx::Palette::NoCollapse);
    }
    EXPECT_EQ(palette.version, 0x300);
    EXPECT_EQ(palette.entryCount, 256);
    EXPECT_EQ(palette.handle()[118].red, 128);
}

TEST(Palette, RampCountIsTakenAbsoluteAndCapped)
{
    gfx::Palette palette;
    // The count -4 is taken as 4, filling entries 10 to 13. Entry 13 gets red 30 and blue 90,
    // three quarters of the way towards 40 and 120.
    palette.ramp(10, -4, 0, 0, 0, 40, 80, 120);
    EXPECT_EQ(palette.entries[13].red, 30);
    EXPECT_EQ(palette.entries[13].blue, 90);
    EXPECT_EQ(palette.entries[14].red, 240) << "the default ramp beyond |count|";
    // A count of 1000 stops at entry 255 instead of writing past the table.
    palette.ramp(0, 1000, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(palette.entries[255].red, 0);
    // Colour arguments are taken modulo 256.
    palette.ramp(0, 1, 256 + 7, 0, 0, 0, 0, 0);
    EXPECT_EQ(palette.entries[0].red, 7);
}

TEST(Palette, LoadsTheColourTableOfABitmapResource)
{
    // The colour table is found both with and without the file header, and entry 200 reads back
    // exactly as it was built.
    for (bool fileHeader : {false, true}) {
        platform::registerResource(platform::ResourceType::Bitmap, 9001, oneByOneBitmap(256, fileHeader));
        gfx::Palette palette;
        ASSERT_TRUE(palette.loadFromBitmap(9001)) << fileHeader;
        EXPECT_EQ(palette.entries[200].blue, 200);
        EXPECT_EQ(palette.entries[200].green, 55);
        EXPECT_EQ(palette.entries[200].red, 100);
        EXPECT_EQ(palette.handle()[200].red, 100);
        platform::unregisterResource(platform::ResourceType::Bitmap, 9001);
    }
}

TEST(Palette, AFailedLoadLeavesThePaletteAsItWas)
{
    gfx::Palette palette;
    // A missing resource id, a table cut to 30 bytes and a nonexistent file all fail. Entry 1
    // keeps its default level of 254.
    EXPECT_FALSE(palette.loadFromBitmap(9002));
    std::vector<uint8_t> truncated = oneByOneBitmap(256, false);
    truncated.resize(30);
    platform::registerResource(platform::ResourceType::Bitmap, 9004, truncated);
    EXPECT_FALSE(palette.loadFromBitmap(9004));
    EXPECT_FALSE(palette.loadFromBitmap("/nonexistent/palette.bmp"));
    EXPECT_EQ(palette.entries[1].red, 254);
    platform::unregisterResource(platform::ResourceType::Bitmap, 9004);
}

} // namespace
