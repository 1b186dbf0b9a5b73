// Where every colour of the artwork lives: the one table of palette index
// ranges, and the eleven palettes built from it.
//
// All palettes share entries 0-220 and 246-255, so any image that only uses
// those means the same under every palette (font, digits, logos, the game-over
// picture). Entries 221-245 are the screen's own: the club shades of the
// player's team in the nine match palettes, a title gradient in the choice
// palette and a sponsor gradient in the interval palette.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};
using Palette = std::array<Rgb, 256>;

// count shades from first, darkest first.
struct Ramp {
    uint8_t first;
    int count;
    uint8_t operator[](int k) const { return static_cast<uint8_t>(first + (k < 0 ? 0 : k >= count ? count - 1 : k)); }
    uint8_t darkest() const { return first; }
    uint8_t lightest() const { return static_cast<uint8_t>(first + count - 1); }
    // Lightness t from 0 (dark) to 1 (light), ordered-dithered at (x, y).
    uint8_t shade(double t, int x, int y) const;
    // The nearest shade without dithering.
    uint8_t at(double t) const;
};

namespace ink {
// The Windows static colours, in every palette.
constexpr uint8_t Black = 0, Maroon = 1, DarkGreen = 2, Olive = 3, Navy = 4, Purple = 5, Teal = 6, Silver = 7;
constexpr uint8_t MoneyGreen = 8, SkyBlue = 9;
constexpr uint8_t Cream = 246, MediumGrey = 247, DarkGrey = 248, Red = 249, Green = 250, Yellow = 251, Blue = 252;
constexpr uint8_t Transparent = 253, Cyan = 254, White = 255;

// Shared ramps (entries 10-220).
constexpr Ramp Grey{10, 10};
constexpr Ramp Ice{20, 8};
constexpr Ramp RinkRed{28, 5};
constexpr Ramp RinkBlue{33, 5};
constexpr Ramp Gold{38, 6};
constexpr Ramp Wood{44, 5};
constexpr Ramp Skin{49, 5};
constexpr Ramp Crowd{54, 6}; // shirt colours, not a ramp
constexpr Ramp FurMoss{60, 8};
constexpr Ramp FurPlum{68, 8};
constexpr Ramp FurRust{76, 8};
constexpr Ramp FurFrost{84, 8};
constexpr Ramp FurBark{92, 7};
constexpr Ramp Horn{99, 5};
constexpr Ramp Mouth{104, 4};
constexpr Ramp EyeGlow{108, 3};
constexpr Ramp Steel{111, 6};
constexpr Ramp Flame{117, 7};
constexpr Ramp Lumora{124, 6};
constexpr Ramp LumoraLabel{130, 4};
constexpr Ramp Panel{134, 7};
constexpr Ramp Led{141, 6};
constexpr Ramp Energy{147, 6}; // red, orange, yellow, greens: empty to full
constexpr Ramp Crest{153, 48}; // four per club: field, figure, rim, detail
constexpr Ramp Night{201, 10};
constexpr Ramp Candy{211, 10}; // sponsor pink to violet

// The screen's own entries (221-245).
constexpr Ramp Jersey{221, 6};
constexpr Ramp Trim{227, 6};
constexpr Ramp Accent{233, 4};
constexpr Ramp Pants{237, 4};
constexpr Ramp Glove{241, 5};
constexpr Ramp TitleSky{221, 25};   // choice palette
constexpr Ramp SponsorSky{221, 25}; // interval palette

inline uint8_t crestField(int team)
{
    return Crest[team * 4];
}
inline uint8_t crestFigure(int team)
{
    return Crest[team * 4 + 1];
}
inline uint8_t crestRim(int team)
{
    return Crest[team * 4 + 2];
}
inline uint8_t crestDetail(int team)
{
    return Crest[team * 4 + 3];
}
} // namespace ink

// Match palette k (0-8), and the palettes of the choice and interval screens.
Palette matchPalette(int k);
Palette choicePalette();
Palette intervalPalette();

// BITMAP resource id -> palette (139-149).
Palette paletteOfResource(int id);

// A Windows BITMAP resource of one pixel holding the palette as its colour
// table: BITMAPINFOHEADER, 256 RGBQUADs, one row padded to four bytes.
std::vector<uint8_t> paletteBitmap(const Palette& palette);

} // namespace assetgen
