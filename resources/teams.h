// The twelve clubs of the league: the text of the choice screen's name box,
// the match palette that carries the club's jersey shades, and what the asset
// generator draws their logos and jerseys with.
#pragma once

#include <cstdint>

namespace resources {

struct ClubColour {
    uint8_t red = 0, green = 0, blue = 0;
};

enum class Crest { Roundel, Shield, Hexagon, Badge, Oval };
enum class Emblem { Snowflake, Anchor, Pine, Antlers, Sun, Wave, Crown, Star, Hammer, Pike, Flame, Peaks };

struct Team {
    // Club name, a comma, two line breaks and the home city; Windows-1252.
    const char* text;
    // 0-8: match palette 0 is BITMAP 139, match palette k is BITMAP 141 + k.
    int matchPalette;
    // Jersey shades; clubs that share a match palette share these.
    ClubColour jersey, trim, accent;
    // Logo: crest outline and the figure on it.
    Crest crest;
    Emblem emblem;
    ClubColour field, figure, rim, detail;
};

constexpr int TeamCount = 12;

// Team 0-11; out-of-range indexes give team 0.
const Team& team(int index);
// The name box text of team 0-11, or null for any other index.
const char* teamText(int team);
// BITMAP resource id of the match palette of team 0-11 (team 0 for other indexes).
int matchPaletteResource(int team);

} // namespace resources
