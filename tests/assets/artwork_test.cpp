// The artwork the build embeds: sizes, palettes, font, logos, shapes and the
// stick blade's catch zone.
#include "assets_test_util.h"
#include "gfx/resource_reader.h"
#include "platform/resources.h"
#include "resources/embedded.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace assets_test {

namespace {

// One loaded object per resource id, kept for the whole test run.
template <class T, class Load> const T& cached(int id, Load load)
{
    // The map is a function-local static, so images() and palette() each keep their own cache for
    // the whole run, and unique_ptr keeps every cached object at one address, which makes the
    // returned references last.
    static std::map<int, std::unique_ptr<T>> loaded;
    auto& slot = loaded[id];
    if (!slot) {
        // Installing the embedded resources before each first load lets a test use images() or
        // palette() without installing them itself.
        resources::installEmbedded();
        slot = std::make_unique<T>();
        // The loader's result is dropped, and the slot is filled either way, so a failed load
        // leaves a default-constructed object cached under that id and is never retried.
        load(*slot, id);
    }
    return *slot;
}

} // namespace

const gfx::ImageSet& images(int id)
{
    // Adapts the cache to ImageSet::load, whose truth value is checked elsewhere but ignored here.
    return cached<gfx::ImageSet>(id, [](gfx::ImageSet& set, int which) { set.load(which); });
}

const gfx::Palette& palette(int id)
{
    // Palettes are read from bitmap resources, which a test below finds to be one-pixel 8-bit
    // bitmaps with 256 colour entries.
    return cached<gfx::Palette>(id, [](gfx::Palette& p, int which) { p.loadFromBitmap(which); });
}

namespace {

// A run of count images, each width by height, within one resource; rows with several runs repeat
// the same id.
struct Expected {
    int id;
    int count;
    int width, height;
};

// Image resources with several sizes are listed image by image.
const std::vector<std::vector<Expected>> resourceTable = {
    {{246, 1, 752, 14}},
    {{247, 1, 440, 330}},
    {{248, 1, 440, 330}, {248, 2, 252, 66}},
    {{249, 4, 80, 80}},
    {{250, 4, 80, 80}},
    {{251, 10, 16, 25}},
    {{252, 12, 35, 27}},
    {{253, 13, 61, 49}},
    {{254, 4, 64, 64}},
    {{255, 4, 64, 64}},
    {{256, 4, 64, 64}},
    {{257, 4, 64, 64}},
    {{258, 4, 64, 64}},
    {{259, 4, 64, 64}},
    {{260, 1, 199, 116}},
    {{261, 1, 64, 64}},
    {{262, 1, 64, 64}},
    {{263, 1, 440, 812}},
    {{264, 1, 440, 812}},
    {{265, 1, 7, 7}},
    {{266, 1, 364, 51}, {266, 1, 199, 116}, {266, 1, 70, 81}, {266, 1, 23, 16}},
    {{267, 1, 15, 40}},
    {{268, 4, 80, 80}},
    {{269, 1, 20, 28}},
    {{270, 4, 80, 80}},
};

// Reads each resource with a raw reader instead of ImageSet: a 16-bit image count equal to the sum
// of the row's counts, then the images in table order, then nothing. For 248 the count must be 1 +
// 2 = 3, then one 440x330 image and two 252x66 images.
TEST(Artwork, EveryImageResourceDecodesToExactlyItsLengthWithTheTableSizes)
{
    resources::installEmbedded();
    // Catches a dropped or duplicated row: 25 rows cover ids 246 to 270.
    ASSERT_EQ(resourceTable.size(), 25u);
    for (const auto& parts : resourceTable) {
        const int id = parts.front().id;
        gfx::ResourceReader reader;
        ASSERT_TRUE(reader.open(id)) << id;
        int total = 0;
        for (const Expected& e : parts)
            total += e.count;
        ASSERT_EQ(reader.readU16(), total) << id;
        for (const Expected& e : parts)
            for (int k = 0; k < e.count; ++k) {
                gfx::Bitmap image(0, 0);
                ASSERT_TRUE(image.loadImage(reader)) << id;
                EXPECT_EQ(image.width, e.width) << id;
                EXPECT_EQ(image.height, e.height) << id;
            }
        EXPECT_FALSE(reader.atEnd()) << id;
        // Bytes left over after the last image fail, so the counts and sizes must account for the
        // whole resource.
        EXPECT_EQ(reader.remaining(), 0u) << id << ": bytes after the last image";
    }
}

// Each of 139-149 must be a 40-byte info header, 256 colour entries of 4 bytes and one pixel
// padded to a 4-byte row: 40 + 1024 + 4 = 1068 bytes.
TEST(Artwork, PaletteResourcesAreOnePixelBitmapsWithFullColourTables)
{
    resources::installEmbedded();
    for (int id = 139; id <= 149; ++id) {
        const platform::ResourceBytes bytes = platform::findResource(platform::ResourceType::Bitmap, id);
        ASSERT_TRUE(bytes) << id;
        ASSERT_EQ(bytes.size, 40u + 256 * 4 + 4) << id;
        // Little-endian 32-bit read, the byte order of the bitmap header fields.
        auto u32 = [&](size_t at) {
            return uint32_t(bytes.data[at]) | uint32_t(bytes.data[at + 1]) << 8 | uint32_t(bytes.data[at + 2]) << 16 |
                   uint32_t(bytes.data[at + 3]) << 24;
        };
        EXPECT_EQ(u32(0), 40u) << id;                             // biSize
        EXPECT_EQ(u32(4), 1u) << id;                              // width
        EXPECT_EQ(u32(8), 1u) << id;                              // height
        // Offset 14 holds the 16-bit bit count, after the size, width, height and planes fields.
        EXPECT_EQ(bytes.data[14] | bytes.data[15] << 8, 8) << id; // bits per pixel
        // A zero used-colour count means the full 2^8 = 256 entries are present.
        EXPECT_EQ(u32(32), 0u) << id;                             // biClrUsed: all 256
    }
}

TEST(Artwork, EveryPaletteCarriesTheStaticColoursWithMagentaAt253)
{
    const uint8_t statics[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                    {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                    {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                    {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    for (int id = 139; id <= 149; ++id)
        for (int k = 0; k < 20; ++k) {
            // The first ten statics go to 0-9 and the last ten to 236 + k, so k = 10 gives 246,
            // magenta at k = 17 gives 253 and k = 19 gives 255.
            const int index = k < 10 ? k : 236 + k;
            const gfx::PaletteEntry& e = palette(id).entries[index];
            EXPECT_EQ(e.red, statics[k][0]) << id << " entry " << index;
            EXPECT_EQ(e.green, statics[k][1]) << id << " entry " << index;
            EXPECT_EQ(e.blue, statics[k][2]) << id << " entry " << index;
        }
}

// Equality on red, green and blue alone.
bool sameColour(const gfx::PaletteEntry& a, const gfx::PaletteEntry& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The nine match palettes must agree outside 221-245, and any two of them must differ in more than
// 12 of those 25 entries, which is over half the band.
TEST(Artwork, MatchPalettesDifferOnlyInTheClubShades)
{
    const gfx::Palette& first = palette(MatchPalettes[0]);
    for (int k = 1; k < 9; ++k)
        for (int i = 0; i < 256; ++i) {
            if (i >= 221 && i <= 245)
                continue;
            EXPECT_TRUE(sameColour(first.entries[i], palette(MatchPalettes[k]).entries[i]))
                << "match palette " << k << " entry " << i;
        }
    // And every pair of them does differ there: each carries its own club colours.
    for (int a = 0; a < 9; ++a)
        for (int b = a + 1; b < 9; ++b) {
            int differing = 0;
            for (int i = 221; i <= 245; ++i)
                differing += !sameColour(palette(MatchPalettes[a]).entries[i], palette(MatchPalettes[b]).entries[i]);
            EXPECT_GT(differing, 12) << "match palettes " << a << " and " << b;
        }
}

// The colour indexes an image set uses.
std::set<int> indexesOf(const gfx::ImageSet& set)
{
    std::set<int> used;
    for (int k = 0; k < set.count(); ++k) {
        const gfx::Bitmap& b = *set.image(k);
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                used.insert(b.pixel(x, y));
    }
    return used;
}

// Each image must look the same under every palette it is shown with, but only at the indexes it
// uses. For 251 each used index is compared across 139 and 142-149, so a digit drawn with an index
// from the club band 221-245 would fail.
TEST(Artwork, ImagesShownUnderSeveralPalettesMeanTheSameInEach)
{
    // The font on the choice, interval and game-over screens; digits, small logos and the
    // game-over picture under whichever match palette the chosen team brings.
    const std::map<int, std::vector<int>> shownUnder = {
        {246, {140, 141}},
        {251, {139, 142, 143, 144, 145, 146, 147, 148, 149}},
        {252, {139, 142, 143, 144, 145, 146, 147, 148, 149}},
        {260, {139, 142, 143, 144, 145, 146, 147, 148, 149}},
        {263, {139, 142, 143, 144, 145, 146, 147, 148, 149}},
    };
    for (const auto& [id, palettes] : shownUnder)
        for (int index : indexesOf(images(id)))
            for (int p : palettes)
                EXPECT_TRUE(sameColour(palette(palettes.front()).entries[index], palette(p).entries[index]))
                    << "image " << id << " index " << index << " under palette " << p;
}

// Cuts sheet 246 into 94 cells of 8x14 pixels placed side by side, reads each cell row by row, and
// requires every pair of cells to differ.
TEST(Artwork, TheNinetyFourGlyphsOfTheFontDifferFromOneAnother)
{
    const gfx::Bitmap& sheet = *images(246).image(0);
    ASSERT_EQ(sheet.width, 94 * 8);
    std::vector<std::vector<uint8_t>> glyphs(94);
    for (int g = 0; g < 94; ++g)
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 8; ++x)
                glyphs[g].push_back(sheet.pixel(8 * g + x, y));
    for (int a = 0; a < 94; ++a)
        for (int b = a + 1; b < 94; ++b)
            EXPECT_NE(glyphs[a], glyphs[b]) << "glyphs " << a << " and " << b;
    // The space is all background; every other glyph shows something on it.
    const std::vector<uint8_t> blank(8 * 14, gfx::Transparent);
    for (int g = 0; g < 94; ++g)
        EXPECT_EQ(glyphs[g] == blank, g == 19) << "glyph " << g;
}

// Every two frames of 252 or 253 must differ in more than a fifth of their pixels: more than 189
// of 945 for the 35x27 logos.
TEST(Artwork, TheTwelveLogosAndTheNoTeamPictureAreAllDifferent)
{
    for (int id : {252, 253}) {
        const gfx::ImageSet& set = images(id);
        for (int a = 0; a < set.count(); ++a)
            for (int b = a + 1; b < set.count(); ++b) {
                const gfx::Bitmap &x = *set.image(a), &y = *set.image(b);
                int differing = 0;
                for (int j = 0; j < x.height; ++j)
                    for (int i = 0; i < x.width; ++i)
                        differing += x.pixel(i, j) != y.pixel(i, j);
                EXPECT_GT(differing, x.width * x.height / 5) << "logos " << a << " and " << b << " of " << id;
            }
    }
}

// Every solid pixel of a shape frame must be non-transparent in the picture frame with the same
// index.
TEST(Artwork, CollisionShapesLieWithinTheirPictures)
{
    const std::vector<std::pair<int, int>> pairs = {{249, 250}, {254, 258}, {255, 258},
                                                    {256, 258}, {257, 259}, {261, 262}};
    for (auto [pictureId, shapeId] : pairs) {
        const gfx::ImageSet &picture = images(pictureId), &shape = images(shapeId);
        // Frames pair by index, so both sets need equal counts. Pictures 254, 255 and 256 share
        // the four-frame shape 258.
        ASSERT_EQ(picture.count(), shape.count());
        for (int k = 0; k < shape.count(); ++k) {
            const gfx::Bitmap &p = *picture.image(k), &s = *shape.image(k);
            int solid = 0, pictured = 0;
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x) {
                    pictured += p.pixel(x, y) != gfx::Transparent;
                    if (s.pixel(x, y) == gfx::Transparent)
                        continue;
                    ++solid;
                    EXPECT_NE(p.pixel(x, y), gfx::Transparent)
                        << "shape " << shapeId << " frame " << k << " at " << x << "," << y;
                }
            // At least 201 solid pixels, so a shape can't be empty or a speck. Pictured counts
            // only inside the shape's bounds, so the next check keeps the shape smaller than the
            // picture.
            EXPECT_GT(solid, 200) << shapeId << " frame " << k;
            EXPECT_LT(solid, pictured) << shapeId << " frame " << k;
        }
    }
}

// Uses its own ImageSet because the cached ones are const and addRotations adds frames: four 80x80
// frames become 16. Four points are given for frames 0-3, and each later frame's point is derived
// from the frame four before it.
TEST(Artwork, EveryCarryPointOfTheSixteenFramesLiesInTheCatchZone)
{
    resources::installEmbedded();
    gfx::ImageSet zone;
    ASSERT_TRUE(zone.load(270));
    zone.addRotations();
    ASSERT_EQ(zone.count(), 16);
    const int width = zone.image(0)->width;
    int points[16][2] = {{65, 20}, {67, 21}, {71, 45}, {72, 47}};
    for (int k = 4; k < 16; ++k) {
        // Maps (x, y) to (width - 1 - y, x). With width 80, frame 0's (65, 20) becomes (59, 65) in
        // frame 4 and (14, 59) in frame 8.
        points[k][0] = width - 1 - points[k - 4][1];
        points[k][1] = points[k - 4][0];
    }
    for (int k = 0; k < 16; ++k)
        EXPECT_NE(zone.image(k)->pixel(points[k][0], points[k][1]), gfx::Transparent)
            << "frame " << k << " at " << points[k][0] << "," << points[k][1];
}

// Checks only the top-left and bottom-right pixels of each frame.
TEST(Artwork, SpritesStandOnTransparentBackgrounds)
{
    for (int id : {249, 251, 252, 253, 254, 255, 256, 257, 261, 265, 266, 267, 268}) {
        const gfx::ImageSet& set = images(id);
        for (int k = 0; k < set.count(); ++k) {
            const gfx::Bitmap& b = *set.image(k);
            EXPECT_EQ(b.pixel(0, 0), gfx::Transparent) << id << " frame " << k;
            EXPECT_EQ(b.pixel(b.width - 1, b.height - 1), gfx::Transparent) << id << " frame " << k;
        }
    }
}

// CIE L*a*b* of a palette entry (sRGB, D65), for distances as the eye sees them.
struct Lab {
    double l, a, b;
};

// Applies the sRGB transfer curve, then linear RGB to XYZ scaled by the D65 white (x / 0.95047, z
// / 1.08883), then the CIE cube root with its linear part below 0.008856. White gives L of 100 and
// black gives 0.
Lab labOf(const gfx::PaletteEntry& e)
{
    auto linear = [](uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(e.red), g = linear(e.green), b = linear(e.blue);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Straight-line Lab distance, so the 15 used below is 15 of these units.
double distance(const Lab& p, const Lab& q)
{
    return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b);
}

// Under palette 142 the puck needs at least 15 interior pixels with L below 25. Every edge pixel,
// meaning one on the frame border or beside a transparent 4-neighbour, needs L between 50 and 80,
// and there must be at least 16 of them.
TEST(Artwork, ThePuckShowsOnWhiteIceOnTheBladeAndOnDarkFur)
{
    const gfx::Bitmap& puck = *images(265).image(0);
    const gfx::Palette& match = palette(142);
    int dark = 0, rim = 0;
    for (int y = 0; y < puck.height; ++y)
        for (int x = 0; x < puck.width; ++x) {
            const uint8_t index = puck.pixel(x, y);
            if (index == gfx::Transparent)
                continue;
            const double lightness = labOf(match.entries[index]).l;
            // The border tests come first, and short-circuiting keeps the neighbour reads inside
            // the frame.
            const bool edge = x == 0 || y == 0 || x == puck.width - 1 || y == puck.height - 1 ||
                              puck.pixel(x - 1, y) == gfx::Transparent || puck.pixel(x + 1, y) == gfx::Transparent ||
                              puck.pixel(x, y - 1) == gfx::Transparent || puck.pixel(x, y + 1) == gfx::Transparent;
            dark += !edge && lightness < 25;
            // The rim stands apart from black and from the white of the ice and the tape.
            if (edge) {
                EXPECT_GT(lightness, 50) << x << "," << y;
                EXPECT_LT(lightness, 80) << x << "," << y;
                ++rim;
            }
        }
    EXPECT_GE(dark, 15);
    EXPECT_GE(rim, 16);
}

TEST(Artwork, TheCentreIceLogoHoldsNothingLikeAPuck)
{
    const gfx::Bitmap& rink = *images(263).image(0);
    const gfx::Palette& match = palette(142);
    // (24 + 803) / 2 is 413 in integer division. The loops cover an 89x89 square around (220,
    // 413).
    const int centreX = 220, centreY = (24 + 803) / 2;
    int grey = 0;
    for (int y = centreY - 44; y <= centreY + 44; ++y)
        for (int x = centreX - 44; x <= centreX + 44; ++x) {
            const Lab lab = labOf(match.entries[rink.pixel(x, y)]);
            // A pixel counts when it is darker than L 60 and has chroma under 15, meaning dark and
            // nearly grey.
            grey += lab.l < 60 && std::hypot(lab.a, lab.b) < 15;
        }
    EXPECT_EQ(grey, 0);
}

// A jersey's main shades never come near a monster's main fur shades, so a
// skater in a tackle chain stays apart from the monster on him.
TEST(Artwork, NoJerseyIsMistakenForAMonster)
{
    const int furs[4] = {60, 68, 76, 84}; // eight shades each, darkest first
    const int jersey = 221;               // six shades
    for (int id : MatchPalettes) {
        const gfx::Palette& p = palette(id);
        for (int fur : furs) {
            double nearest = 1e9;
            // Takes the smallest distance between jersey shades 222-224 and fur shades 2-5 of each
            // group: for fur 60 that is indexes 62-65. Every match palette must keep it above 15.
            for (int j = 1; j <= 3; ++j)
                for (int f = 2; f <= 5; ++f)
                    nearest = std::min(nearest, distance(labOf(p.entries[jersey + j]), labOf(p.entries[fur + f])));
            EXPECT_GT(nearest, 15.0) << "palette " << id << ", fur from " << fur;
        }
    }
}

} // namespace
} // namespace assets_test
