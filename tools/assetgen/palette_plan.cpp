/*
 * Builds the artwork's 256-colour palettes and turns any of them into a one-pixel Windows BITMAP
 * resource. shared() sets the static entries at both ends, the fixed ramps, the crowd and energy
 * colours and each club's crest colours, plus a neutral placeholder in 221-245. matchPalette,
 * choicePalette and intervalPalette each start from shared() and overwrite only that 221-245
 * range. paletteOfResource picks one by resource id, and paletteBitmap serialises a palette as a
 * colour table. fillRamp fills every ramp by interpolating a list of colour stops across the
 * ramp's entries.
 */
#include "tools/assetgen/palette_plan.h"

#include "resources/teams.h"
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace assetgen {

// Passes this ramp's first entry and count to rampShade, which does the dithered choice.
uint8_t Ramp::shade(double t, int x, int y) const
{
    return rampShade(first, count, t, x, y);
}

uint8_t Ramp::at(double t) const
{
    // Clamps t to [0, 1], scales it to the ramp's last index and rounds to nearest. For count 6
    // and t = 0.5 this gives 2.5, which lround takes to 3, so the result is first + 3. Going
    // through operator[] keeps the index inside the ramp.
    return (*this)[static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * (count - 1)))];
}

namespace {

Rgb mix(Rgb a, Rgb b, double t)
{
    // Blends each channel linearly and rounds: t = 0 gives a and t = 1 gives b. Black and white at
    // 0.5 give 127.5, rounded to 128. v - u is computed as int, so a falling channel blends
    // correctly too.
    auto c = [t](uint8_t u, uint8_t v) { return static_cast<uint8_t>(std::lround(u + (v - u) * t)); };
    return {c(a.r, b.r), c(a.g, b.g), c(a.b, b.b)};
}

Rgb fromClub(resources::ClubColour c)
{
    return {c.red, c.green, c.blue};
}

// Fills a ramp by spreading the stops evenly over its entries.
void fillRamp(Palette& p, Ramp ramp, std::initializer_list<Rgb> stops)
{
    const std::vector<Rgb> s(stops);
    for (int k = 0; k < ramp.count; ++k) {
        // Entry k sits at position pos along the stop list, so the first entry takes the first
        // stop and the last entry takes the last; a one-entry ramp takes the first stop. With 10
        // entries and 4 stops, k = 4 gives pos 1.33, a third of the way from stop 1 to stop 2.
        const double pos = ramp.count == 1 ? 0.0 : double(k) * (s.size() - 1) / (ramp.count - 1);
        // Capping the segment at size - 2 lets the final entry (pos = size - 1) use the last
        // segment at fraction 1 instead of reading past the end. This needs at least two stops.
        const size_t i = std::min(static_cast<size_t>(pos), s.size() - 2);
        p[ramp[k]] = mix(s[i], s[i + 1], pos - i);
    }
}

// Shades of one club colour: deep shadow up to a sheen.
void fillClubRamp(Palette& p, Ramp ramp, Rgb base, double darkest, double lightest)
{
    const Rgb black{8, 8, 14}, white{255, 255, 255};
    // darkest is how far the dark end moves from near-black toward the base, and lightest is how
    // far the light end moves from the base toward white. With darkest 0.35, the dark end keeps 35
    // percent of the base's distance from black.
    fillRamp(p, ramp, {mix(black, base, darkest), base, mix(base, white, lightest)});
}

void fillStatic(Palette& p)
{
    // Indices 0-9 and 246-255 get these fixed colours in every palette, matching the ink names in
    // the header.
    const Rgb low[10] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
                         {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
    const Rgb high[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
                          {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
    for (int i = 0; i < 10; ++i) {
        p[i] = low[i];
        p[246 + i] = high[i];
    }
}

Palette shared()
{
    using namespace ink;
    // Every Rgb starts at zero, so any entry that no step below sets stays black.
    Palette p{};
    fillStatic(p);
    fillRamp(p, Grey, {{12, 14, 22}, {62, 70, 88}, {150, 158, 174}, {250, 251, 253}});
    fillRamp(p, Ice, {{138, 168, 196}, {200, 222, 238}, {236, 245, 251}, {252, 254, 255}});
    fillRamp(p, RinkRed, {{104, 12, 22}, {188, 30, 42}, {236, 90, 92}, {246, 180, 182}});
    fillRamp(p, RinkBlue, {{16, 30, 100}, {36, 82, 196}, {116, 164, 238}, {200, 220, 248}});
    fillRamp(p, Gold, {{98, 62, 8}, {196, 150, 30}, {250, 214, 80}, {255, 246, 200}});
    fillRamp(p, Wood, {{58, 32, 16}, {112, 68, 32}, {172, 122, 66}, {226, 190, 132}});
    fillRamp(p, Skin, {{98, 54, 38}, {164, 104, 72}, {216, 158, 120}, {248, 210, 178}});
    const Rgb shirts[6] = {{170, 40, 44}, {40, 92, 170},  {226, 190, 50},
                           {48, 130, 72}, {120, 60, 150}, {220, 220, 226}};
    // Crowd holds six separate shirt colours, copied one per entry rather than interpolated.
    for (int k = 0; k < Crowd.count; ++k)
        p[Crowd[k]] = shirts[k];
    // Lichen yellow-green and berry pink: far from every club's jersey, the
    // forest green and the purple ones included.
    fillRamp(p, FurMoss, {{30, 32, 6}, {88, 96, 14}, {150, 164, 30}, {200, 214, 70}, {240, 246, 160}});
    fillRamp(p, FurPlum, {{46, 8, 30}, {124, 22, 84}, {198, 58, 146}, {236, 124, 196}, {252, 206, 236}});
    fillRamp(p, FurRust, {{36, 14, 6}, {100, 42, 14}, {174, 86, 28}, {228, 146, 60}, {252, 210, 140}});
    fillRamp(p, FurFrost, {{22, 34, 56}, {62, 90, 126}, {122, 160, 194}, {188, 216, 238}, {244, 251, 255}});
    fillRamp(p, FurBark, {{28, 18, 10}, {74, 46, 26}, {130, 88, 52}, {188, 142, 96}, {232, 200, 156}});
    fillRamp(p, Horn, {{86, 68, 46}, {152, 130, 94}, {208, 192, 152}, {248, 240, 214}});
    fillRamp(p, Mouth, {{44, 4, 12}, {116, 16, 36}, {190, 54, 76}, {240, 130, 146}});
    fillRamp(p, EyeGlow, {{236, 120, 10}, {255, 214, 40}, {255, 252, 196}});
    fillRamp(p, Steel, {{40, 46, 58}, {96, 106, 120}, {164, 174, 188}, {248, 250, 253}});
    fillRamp(p, Flame, {{110, 0, 0}, {200, 24, 12}, {250, 80, 24}, {255, 156, 44}, {255, 220, 110}, {255, 250, 214}});
    fillRamp(p, Lumora, {{10, 58, 74}, {22, 122, 136}, {60, 188, 190}, {146, 234, 222}, {238, 255, 250}});
    fillRamp(p, LumoraLabel, {{48, 14, 86}, {104, 48, 170}, {170, 120, 228}, {236, 214, 255}});
    fillRamp(p, Panel, {{6, 10, 22}, {18, 26, 50}, {34, 48, 86}, {58, 80, 128}, {100, 124, 172}, {170, 188, 224}});
    fillRamp(p, Led, {{96, 32, 0}, {178, 86, 0}, {246, 150, 14}, {255, 206, 70}, {255, 246, 200}});
    const Rgb energy[6] = {{160, 12, 12}, {236, 60, 30}, {250, 164, 24}, {240, 226, 44}, {130, 222, 64}, {40, 176, 70}};
    for (int k = 0; k < Energy.count; ++k)
        p[Energy[k]] = energy[k];
    // Each club owns four consecutive crest entries, for field, figure, rim and detail, so club t
    // uses 153 + 4t through 156 + 4t.
    for (int t = 0; t < resources::TeamCount; ++t) {
        const resources::Team& team = resources::team(t);
        p[crestField(t)] = fromClub(team.field);
        p[crestFigure(t)] = fromClub(team.figure);
        p[crestRim(t)] = fromClub(team.rim);
        p[crestDetail(t)] = fromClub(team.detail);
    }
    fillRamp(p, Night, {{4, 6, 18}, {14, 22, 52}, {30, 52, 104}, {70, 110, 170}});
    fillRamp(p, Candy, {{70, 10, 70}, {170, 40, 140}, {250, 110, 180}, {255, 210, 236}});
    // The screens' own entries start as a neutral ramp.
    fillRamp(p, Ramp{221, 25}, {{0, 0, 0}, {255, 255, 255}});
    return p;
}

} // namespace

Palette matchPalette(int k)
{
    Palette p = shared();
    // Any club of this palette: clubs that share a palette share their jersey.
    const resources::Team* club = &resources::team(0);
    // Takes the first club whose matchPalette equals k; if none matches, club 0's colours stay in
    // use.
    for (int t = 0; t < resources::TeamCount; ++t)
        if (resources::team(t).matchPalette == k) {
            club = &resources::team(t);
            break;
        }
    const Rgb jersey = fromClub(club->jersey), trim = fromClub(club->trim), accent = fromClub(club->accent);
    fillClubRamp(p, ink::Jersey, jersey, 0.35, 0.45);
    fillClubRamp(p, ink::Trim, trim, 0.4, 0.5);
    fillClubRamp(p, ink::Accent, accent, 0.45, 0.4);
    // Pants use the jersey pulled 55 percent of the way toward near-black before the ramp is
    // built. Gloves use the jersey moved a quarter of the way toward the trim.
    fillClubRamp(p, ink::Pants, mix({10, 10, 16}, jersey, 0.45), 0.5, 0.3);
    fillClubRamp(p, ink::Glove, mix(jersey, trim, 0.25), 0.35, 0.4);
    return p;
}

Palette choicePalette()
{
    Palette p = shared();
    fillRamp(p, ink::TitleSky, {{2, 4, 20}, {10, 26, 70}, {24, 74, 140}, {80, 160, 210}, {210, 244, 255}});
    return p;
}

Palette intervalPalette()
{
    Palette p = shared();
    fillRamp(p, ink::SponsorSky, {{10, 30, 46}, {14, 96, 112}, {70, 190, 196}, {196, 246, 240}, {255, 255, 255}});
    return p;
}

Palette paletteOfResource(int id)
{
    // 140 selects the choice palette and 141 the interval palette. 139 maps to match palette 0,
    // and 142-149 map to match palettes 1-8 (142 - 141 = 1). Any other id also reaches
    // matchPalette as id - 141.
    if (id == 140)
        return choicePalette();
    if (id == 141)
        return intervalPalette();
    return matchPalette(id == 139 ? 0 : id - 141);
}

std::vector<uint8_t> paletteBitmap(const Palette& palette)
{
    std::vector<uint8_t> out;
    // Both helpers append low byte first, the little-endian layout the BITMAPINFOHEADER fields
    // use.
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    u32(40); // biSize
    u32(1);  // biWidth
    u32(1);  // biHeight (bottom-up, one row)
    u16(1);  // biPlanes
    u16(8);  // biBitCount
    u32(0);  // biCompression BI_RGB
    u32(4);  // biSizeImage: one row padded to four bytes
    u32(0);  // biXPelsPerMeter
    u32(0);  // biYPelsPerMeter
    u32(0);  // biClrUsed: 0 means all 256
    u32(0);  // biClrImportant
    // Each entry becomes an RGBQUAD stored as blue, green, red, then a zero byte. The output is 40
    // header bytes, 1024 table bytes and 4 pixel bytes, 1068 bytes in all.
    for (const Rgb& c : palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    out.insert(out.end(), {0, 0, 0, 0}); // the pixel (colour 0) and its padding
    return out;
}

} // namespace assetgen
