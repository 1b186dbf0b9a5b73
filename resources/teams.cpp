/*
 * Holds the twelve clubs' fixed data and answers lookups by index. Each club is built through
 * make, which copies the jersey shades of its match palette from the jerseys table. Clubs sharing
 * a palette, such as teams 0, 2 and 11 on palette 1, therefore always share jersey colours, while
 * their logo colours stay their own. The lookup functions differ only in what an out-of-range
 * index gives.
 */
#include "resources/teams.h"

namespace resources {
namespace {

// Jersey sets, one per match palette.
struct JerseySet {
    ClubColour jersey, trim, accent;
};
// Indexed by match palette number, so its nine rows line up with the nine entries of matchPalettes
// in resource_ids.h.
constexpr JerseySet jerseys[9] = {
    {{236, 168, 24}, {58, 36, 22}, {255, 238, 196}},    // 0 amber and brown
    {{34, 88, 196}, {240, 244, 250}, {124, 188, 240}},  // 1 royal blue and white
    {{32, 112, 62}, {226, 202, 142}, {84, 54, 32}},     // 2 forest green and buckskin
    {{28, 38, 86}, {236, 190, 52}, {200, 210, 230}},    // 3 navy and gold
    {{112, 52, 172}, {124, 230, 200}, {232, 232, 242}}, // 4 purple and mint
    {{134, 22, 34}, {250, 140, 32}, {250, 220, 122}},   // 5 maroon and orange
    {{62, 72, 84}, {152, 212, 62}, {230, 236, 240}},    // 6 slate and lime
    {{204, 32, 32}, {28, 28, 34}, {240, 240, 240}},     // 7 red and black
    {{0, 140, 152}, {244, 250, 250}, {22, 52, 92}},     // 8 teal and white
};

Team make(const char* text, int palette, Crest crest, Emblem emblem, ClubColour field, ClubColour figure,
          ClubColour rim, ClubColour detail)
{
    // palette indexes jerseys without a check, so every call must pass 0 to 8.
    const JerseySet& j = jerseys[palette];
    return {text, palette, j.jersey, j.trim, j.accent, crest, emblem, field, figure, rim, detail};
}

// Array order is the team index. Names with letters outside ASCII spell them as Windows-1252 byte
// escapes.
const Team teams[TeamCount] = {
    make("Frostvik Snowfoxes,\n\nFrostvik", 1, Crest::Roundel, Emblem::Snowflake, {34, 88, 196}, {245, 250, 255},
         {16, 36, 92}, {140, 200, 250}),
    make("Kallby Anchors,\n\nKallby", 3, Crest::Shield, Emblem::Anchor, {28, 38, 86}, {210, 220, 236}, {236, 190, 52},
         {150, 110, 24}),
    make("Ravn\xE5s Pines,\n\nRavn\xE5s", 1, Crest::Hexagon, Emblem::Pine, {236, 242, 248}, {22, 112, 70},
         {34, 88, 196}, {120, 80, 40}),
    make("Dunmere Stags,\n\nDunmere", 2, Crest::Shield, Emblem::Antlers, {32, 112, 62}, {226, 202, 142}, {84, 54, 32},
         {246, 240, 220}),
    make("Solberga Sunriders,\n\nSolberga", 0, Crest::Roundel, Emblem::Sun, {255, 226, 130}, {240, 140, 20},
         {58, 36, 22}, {200, 60, 20}),
    make("Hallstrand Waves,\n\nHallstrand", 8, Crest::Badge, Emblem::Wave, {244, 250, 250}, {0, 140, 152}, {22, 52, 92},
         {120, 210, 222}),
    make("Korpela Crowns,\n\nKorpela", 3, Crest::Roundel, Emblem::Crown, {28, 38, 86}, {236, 190, 52}, {240, 244, 250},
         {200, 40, 50}),
    make("Vintermark Auroras,\n\nVintermark", 4, Crest::Badge, Emblem::Star, {112, 52, 172}, {124, 230, 200},
         {44, 20, 72}, {250, 250, 255}),
    make("J\xE4rvholm Hammers,\n\nJ\xE4rvholm", 7, Crest::Shield, Emblem::Hammer, {204, 32, 32}, {44, 44, 50},
         {28, 28, 34}, {206, 206, 216}),
    make("\xD6stvik Pikes,\n\n\xD6stvik", 6, Crest::Oval, Emblem::Pike, {62, 72, 84}, {152, 212, 62}, {30, 34, 40},
         {240, 244, 246}),
    make("Keldby Embers,\n\nKeldby", 5, Crest::Shield, Emblem::Flame, {134, 22, 34}, {250, 140, 32}, {60, 10, 16},
         {255, 222, 90}),
    make("Norrdal Peaks,\n\nNorrdal", 1, Crest::Hexagon, Emblem::Peaks, {124, 188, 240}, {70, 80, 100}, {16, 36, 92},
         {250, 252, 255}),
};

} // namespace

const Team& team(int index)
{
    // Falls back to team 0 rather than failing, so team(-1) and team(12) both give the first club.
    return teams[index >= 0 && index < TeamCount ? index : 0];
}

const char* teamText(int index)
{
    // Unlike team, this lets the caller detect a bad index through the null result.
    return index >= 0 && index < TeamCount ? teams[index].text : nullptr;
}

int matchPaletteResource(int index)
{
    const int k = team(index).matchPalette;
    // Palette 0 maps to BITMAP 139, and palette k maps to 141 + k, skipping 140 and 141, the
    // choice and interval palettes. Team 7 has palette 4 and gets 145; team 5 has palette 8 and
    // gets 149.
    return k == 0 ? 139 : 141 + k;
}

} // namespace resources
