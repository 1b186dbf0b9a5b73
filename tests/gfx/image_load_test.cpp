/*
 * Checks the image load path end to end. Resources built by hand with rawImage, or by the pxm
 * encoder, are registered as RcData under FixtureId or ShapeFixtureId, then read through
 * ResourceReader, RleDecoder and ImageSet. A resource is a big-endian 16-bit image count followed
 * by images. Each image is an 8-byte magic, a big-endian width and height, an escape byte and RLE
 * tokens. Damaged or cut resources must fail while keeping every image already decoded whole, and
 * TearDown removes both registrations after each test.
 */
#include "gfx/image_set.h"
#include "gfx/resource_reader.h"
#include "gfx/rle_decoder.h"
#include "platform/resources.h"
#include "tests/gfx/gfx_test_util.h"
#include "tools/pxm/pxm_encoder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace gfx {
namespace {

using platform::ResourceType;

constexpr int FixtureId = 9001;
constexpr int ShapeFixtureId = 9002;

std::vector<uint8_t> header(uint16_t count)
{
    // Big-endian: the high byte comes first.
    return {static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)};
}

// One image by hand: magic, sizes, escape byte, tokens.
std::vector<uint8_t> rawImage(uint16_t w, uint16_t h, std::vector<uint8_t> escapeAndTokens)
{
    // Byte 12, right after the 12-byte header, is the escape. A token is either a literal pixel,
    // or the escape followed by a value and a count for a run.
    std::vector<uint8_t> out{'p',
                             'x',
                             'm',
                             '/',
                             'r',
                             'l',
                             'e',
                             0,
                             static_cast<uint8_t>(w >> 8),
                             static_cast<uint8_t>(w),
                             static_cast<uint8_t>(h >> 8),
                             static_cast<uint8_t>(h)};
    out.insert(out.end(), escapeAndTokens.begin(), escapeAndTokens.end());
    return out;
}

std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class ImageResources : public ::testing::Test {
protected:
    void TearDown() override
    {
        platform::unregisterResource(ResourceType::RcData, FixtureId);
        platform::unregisterResource(ResourceType::RcData, ShapeFixtureId);
    }
    static void put(int id, const std::vector<uint8_t>& bytes)
    {
        platform::registerResource(ResourceType::RcData, id, bytes);
    }
};

// Pixels that stress the encoder: the escape values as pixels, runs longer
// than 255, short runs and noise.
pxm::Image testImage(int w, int h, uint32_t seed)
{
    pxm::Image image{w, h, {}};
    for (int i = 0; i < w * h; ++i) {
        // A linear congruential step, so each seed gives a fixed noise sequence.
        seed = seed * 214013 + 2531011;
        // Pixels cycle through five zones of 97. Zone 0 repeats 0, 1, 2, zone 1 is noise, zone 2
        // is transparent, and zones 3 and 4 take i / 500, which changes only once every 500
        // pixels.
        const int zone = (i / 97) % 5;
        uint8_t v = 0;
        if (zone == 0)
            v = static_cast<uint8_t>(i % 3); // 0, 1, 2: every escape candidate
        else if (zone == 1)
            v = static_cast<uint8_t>((seed >> 16) & 0xFF);
        else if (zone == 2)
            v = Transparent;
        else
            v = static_cast<uint8_t>(i / 500); // long runs
        image.pixels.push_back(v);
    }
    // One run well beyond 255 of each escape value.
    for (int k = 0; k < 3 && w * h > 2400; ++k)
        std::fill_n(image.pixels.begin() + 600 + 600 * k, 600, static_cast<uint8_t>(k));
    return image;
}

TEST_F(ImageResources, EncodedImagesComeBackPixelForPixelForEveryEscape)
{
    // 0 x 5 has no pixels and 1 x 1 has a single one, so empty and tiny images must also
    // round-trip.
    const std::vector<pxm::Image> images = {testImage(80, 80, 1), testImage(0, 5, 2), testImage(37, 3, 3),
                                            testImage(440, 30, 4), testImage(1, 1, 5)};
    for (uint8_t escape : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
        std::vector<uint8_t> bytes = header(static_cast<uint16_t>(images.size()));
        for (const auto& image : images) {
            auto one = pxm::encodeImage(image, escape);
            // Byte 12 is the escape the encoder was told to use.
            EXPECT_EQ(one[12], escape);
            bytes.insert(bytes.end(), one.begin(), one.end());
        }
        put(FixtureId, bytes);
        ImageSet set;
        ASSERT_TRUE(set.load(FixtureId)) << int{escape};
        ASSERT_EQ(set.count(), static_cast<int32_t>(images.size()));
        for (size_t i = 0; i < images.size(); ++i) {
            const Bitmap& b = *set.image(static_cast<int32_t>(i));
            EXPECT_EQ(b.width, images[i].width);
            EXPECT_EQ(b.height, images[i].height);
            EXPECT_EQ(testing::pixelsOf(b), images[i].pixels) << "escape " << int{escape} << " image " << i;
        }
    }
    // The whole-resource encoder decodes the same way.
    put(FixtureId, pxm::encode(images));
    ImageSet set;
    ASSERT_TRUE(set.load(FixtureId));
    ASSERT_EQ(set.count(), 5);
    EXPECT_EQ(testing::pixelsOf(*set.image(3)), images[3].pixels);
}

TEST(PxmEncoder, PicksTheCheapestEscapeAndUsesRunsOnlyWhenTheyPay)
{
    pxm::Image zeros{8, 1, {0, 5, 0, 5, 0, 5, 0, 5}};
    auto best = pxm::encodeImage(zeros);
    EXPECT_NE(best[12], 0);
    EXPECT_EQ(best.size(), 13u + 8u);
    // Forcing escape 0 costs a three-byte run token for each 0 (4 x 3) plus the four 5s as
    // literals. With any other escape, all eight pixels are single literal bytes, giving 13 + 8.
    EXPECT_EQ(pxm::encodeImage(zeros, 0).size(), 13u + 4u * 3u + 4u);

    pxm::Image runs{10, 1, {7, 7, 7, 9, 9, 9, 9, 4, 4, 4}};
    // Runs are used only when they are shorter. Three 7s and three 4s stay literals, since that is
    // three bytes either way, while four 9s become 0, 9, 4.
    EXPECT_EQ(pxm::encodeImage(runs, 0), concat({rawImage(10, 1, {0, 7, 7, 7, 0, 9, 4, 4, 4, 4})}));
}

TEST(RleDecoder, DecodesAndStaysInsideBothBuffers)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        int32_t pixels;
        std::vector<uint8_t> expected;
        size_t consumed;
        bool truncated;
    };
    const uint8_t T = Transparent;
    // With escape 9, the bytes 9 5 3 are three 5s, and a run of length 0 writes nothing. The
    // escape value itself can appear only as a run. A run longer than the pixels left is cut, and
    // missing pixels become Transparent with truncated set. consumed counts the bytes read,
    // including the escape.
    const std::vector<Case> cases = {
        {"singles and a run", {9, 1, 9, 5, 3, 2}, 5, {1, 5, 5, 5, 2}, 6, false},
        {"zero-length run", {9, 9, 4, 0, 1}, 1, {1}, 5, false},
        {"escape value only as run", {1, 1, 1, 2}, 2, {1, 1}, 4, false},
        {"no pixels", {0, 7, 7}, 0, {}, 1, false},
        {"run past the last pixel is cut", {0, 0, 6, 200}, 3, {6, 6, 6}, 4, false},
        {"stream ends early", {0, 4, 5}, 4, {4, 5, T, T}, 3, true},
        {"run token cut after its value", {0, 4, 0, 7}, 3, {4, T, T}, 4, true},
        {"no escape byte", {}, 2, {T, T}, 0, true},
    };
    for (const auto& c : cases) {
        // An exact-size heap copy so that ASan sees any read past it.
        std::unique_ptr<uint8_t[]> source(new uint8_t[c.stream.size()]);
        std::copy(c.stream.begin(), c.stream.end(), source.get());
        RleDecoder decoder;
        // An empty stream passes nullptr with size 0, and every pixel comes back Transparent.
        const size_t consumed = decoder.decode(c.stream.empty() ? nullptr : source.get(), c.stream.size(), c.pixels);
        EXPECT_EQ(consumed, c.consumed) << c.name;
        EXPECT_EQ(decoder.truncated(), c.truncated) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(decoder.pixels(), decoder.pixels() + c.pixels), c.expected) << c.name;
    }
}

TEST(ResourceReader, ReadsBigEndianAndNeverPastTheEnd)
{
    const uint8_t bytes[] = {'a', 'b', 0, 0x12, 0x34, 0x56};
    ResourceReader r;
    EXPECT_EQ(r.currentPointer(), nullptr);
    EXPECT_TRUE(r.atEnd());
    r.openBytes(bytes, sizeof bytes);
    EXPECT_FALSE(r.atEnd());
    // expectString compares the string and its terminating zero. "abc" fails on the zero at index
    // 2 and "a" fails on 'b' at index 1; failed matches leave the position at 0.
    EXPECT_FALSE(r.expectString("abc"));
    EXPECT_FALSE(r.expectString("a")); // the terminator must match too
    EXPECT_EQ(r.position(), 0u);
    EXPECT_TRUE(r.expectString("ab"));
    EXPECT_EQ(r.position(), 3u);
    EXPECT_EQ(r.readU16(), 0x1234);
    EXPECT_FALSE(r.atEnd());
    // One byte left: it is the high byte, the missing one reads as 0.
    EXPECT_EQ(r.readU16(), 0x5600);
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.position(), 6u);
    // Reads past the end give 0 and stay at the size. expectString("") fails there because no zero
    // byte remains.
    EXPECT_EQ(r.readByte(), 0);
    EXPECT_FALSE(r.expectString(""));
    // reset returns to the first byte and clears atEnd.
    r.reset();
    EXPECT_FALSE(r.atEnd());
    EXPECT_EQ(r.currentPointer(), bytes);
    // skip stops at the size and, having asked for more, sets atEnd.
    r.skip(100);
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.position(), 6u);
}

TEST_F(ImageResources, ReaderFindsResourcesByIdAndFilesByName)
{
    put(FixtureId, {1, 2, 3});
    ResourceReader r;
    ASSERT_TRUE(r.open(FixtureId));
    EXPECT_TRUE(r.fromResource());
    EXPECT_EQ(r.size(), 3u);
    // A name made of '#' followed by the id opens the same resource.
    ASSERT_TRUE(r.open("#9001"));
    EXPECT_TRUE(r.fromResource());
    EXPECT_FALSE(r.open(FixtureId + 100));

    const auto path = std::filesystem::temp_directory_path() / "puckvale_gfx_reader_test.pxm";
    {
        std::ofstream f(path, std::ios::binary);
        f.put(7);
        f.put(8);
    }
    // A path reads the file's bytes, big-endian as with resources. A missing or empty file fails
    // to open.
    ASSERT_TRUE(r.open(path.string()));
    EXPECT_FALSE(r.fromResource());
    EXPECT_EQ(r.readU16(), 0x0708);
    std::filesystem::remove(path);
    EXPECT_FALSE(r.open(path.string()));
    {
        std::ofstream f(path, std::ios::binary); // empty file
    }
    EXPECT_FALSE(r.open(path.string()));
    std::filesystem::remove(path);
}

TEST_F(ImageResources, LoadedImagesCarryTheirGeometryMasksAndRuns)
{
    // 2 x 2 with one transparent pixel, then a 0 x 7 image of 13 bytes, then a
    // 3 x 1 image that starts right after the empty image's escape byte.
    put(FixtureId, concat({header(3), rawImage(2, 2, {0, 5, 0, 253, 1, 0, 6, 0, 0, 7, 2}), rawImage(0, 7, {1}),
                           rawImage(3, 1, {2, 2, 2, 2, 3})}));
    ImageSet set;
    ASSERT_TRUE(set.load(FixtureId));
    ASSERT_EQ(set.count(), 3);
    const Bitmap& a = *set.image(0);
    EXPECT_EQ(testing::pixelsOf(a), (std::vector<uint8_t>{5, Transparent, 7, 7}));
    EXPECT_TRUE(a.hasTransparency);
    EXPECT_EQ(a.hotX, 1);
    EXPECT_EQ(a.refY, 1);
    EXPECT_EQ(a.rectRight, 1);
    EXPECT_EQ(a.rectBottom, 1);
    EXPECT_TRUE(a.hasMasks());
    // Only (0, 0) is opaque in row 0, so only bit 0 is set.
    EXPECT_EQ(a.mask(0)[0], 0x01);
    EXPECT_EQ(set.image(1)->width, 0);
    EXPECT_EQ(set.image(1)->height, 7);
    EXPECT_EQ(testing::pixelsOf(*set.image(2)), (std::vector<uint8_t>{2, 2, 3}));
    EXPECT_FALSE(set.image(2)->hasTransparency);
    EXPECT_EQ(set.currentIndex(), 2);
}

TEST_F(ImageResources, DamagedResourcesNeverLeaveUndefinedImages)
{
    const auto good = rawImage(2, 1, {0, 4, 5});
    // The magic has 'x' where rawImage has 'e', with a 1 x 1 size.
    const auto badMagic = concat({{'p', 'x', 'm', '/', 'r', 'l', 'x', 0, 0, 1, 0, 1, 0, 9}});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool loads;
        int32_t count;
    };
    // load fails on any damage, yet it keeps each image decoded before the damage, and a truncated
    // image counts as decoded. The 65535 x 65535 claim is refused outright and leaves no image.
    const std::vector<Case> cases = {
        {"wrong magic second", concat({header(3), good, badMagic, good}), false, 1},
        {"wrong magic first", concat({header(2), badMagic, good}), false, 0},
        {"count above what is there", concat({header(3), good}), false, 1},
        {"stream ends inside the pixels", concat({header(1), rawImage(4, 4, {0, 1, 2})}), false, 1},
        {"header ends inside the sizes", concat({header(1), {'p', 'x', 'm', '/', 'r', 'l', 'e', 0, 0}}), false, 0},
        {"one byte", {0}, false, 0},
        {"claims 65535 x 65535", concat({header(1), rawImage(0xFFFF, 0xFFFF, {0, 0, 1, 255})}), false, 0},
        {"bytes after the last image are ignored", concat({header(1), good, {1, 2, 3}}), true, 1},
    };
    for (const auto& c : cases) {
        put(FixtureId, c.bytes);
        ImageSet set;
        EXPECT_EQ(set.load(FixtureId), c.loads) << c.name;
        EXPECT_EQ(set.count(), c.count) << c.name;
    }

    // The truncated image is whole: decoded pixels, then transparency.
    put(FixtureId, concat({header(1), rawImage(4, 1, {0, 1, 2})}));
    ImageSet set;
    EXPECT_FALSE(set.load(FixtureId));
    ASSERT_EQ(set.count(), 1);
    EXPECT_EQ(testing::pixelsOf(*set.image(0)), (std::vector<uint8_t>{1, 2, Transparent, Transparent}));
}

TEST_F(ImageResources, EveryPrefixOfAResourceLoadsSafely)
{
    // Run under the sanitizers, this walks every place a resource can be cut.
    const auto bytes = pxm::encode({testImage(9, 7, 11), testImage(0, 3, 12), testImage(20, 2, 13)});
    // Tries every length from 0 to the full size, so the count, each header and each token get cut
    // somewhere. Only the whole resource loads, and every image kept still has width x height
    // pixels.
    for (size_t n = 0; n <= bytes.size(); ++n) {
        put(FixtureId, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
        ImageSet set;
        const bool loaded = set.load(FixtureId);
        EXPECT_EQ(loaded, n == bytes.size()) << n;
        for (int32_t i = 0; i < set.count(); ++i) {
            const Bitmap& b = *set.image(i);
            EXPECT_EQ(b.pixelCount(), static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
        }
    }
}

TEST_F(ImageResources, FailedOpenKeepsTheSetAndShapesReplaceMasks)
{
    put(FixtureId, concat({header(1), rawImage(3, 1, {0, 4, 4, 4})}));
    ImageSet set;
    ASSERT_TRUE(set.load(FixtureId));
    // Failed opens, by id or by path, leave the loaded set as it was.
    EXPECT_FALSE(set.load(FixtureId + 50));
    EXPECT_FALSE(set.load(std::string("/nonexistent/puckvale.pxm")));
    EXPECT_EQ(set.count(), 1);

    // Shapes missing: the visible images stay, with masks of their own pixels.
    EXPECT_FALSE(set.loadWithShapes(FixtureId, ShapeFixtureId));
    ASSERT_EQ(set.count(), 1);
    // Without a shape resource, loadWithShapes returns false but keeps the visible images, masked
    // by their own three opaque pixels: 0x07.
    EXPECT_EQ(set.image(0)->mask(0)[0], 0x07);

    put(ShapeFixtureId, concat({header(1), rawImage(3, 1, {0, 253, 4, 253})}));
    ASSERT_TRUE(set.loadWithShapes(FixtureId, ShapeFixtureId));
    // Only the shape's middle pixel is opaque, so the mask is bit 1 (0x02), and at shift 1 it
    // moves to bit 0. The pixels still come from the visible image.
    EXPECT_EQ(set.image(0)->mask(0)[0], 0x02);
    EXPECT_EQ(set.image(0)->mask(1)[0], 0x01);
    EXPECT_EQ(testing::pixelsOf(*set.image(0)), (std::vector<uint8_t>{4, 4, 4}));
}

} // namespace
} // namespace gfx
