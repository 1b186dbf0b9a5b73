// The resources by type and id: what the game loads and the generators in
// tools/ write. Dialog ids and their controls are in resources/dialogs.h,
// command ids in resources/commands.h.
#pragma once

namespace resources {

// RCDATA: the images, in the program's run-length format.
enum ImageId : int {
    FontImage = 246,
    ChoiceScreenImage = 247,
    IntervalScreenImage = 248,
    PlayerImage = 249,
    PlayerShapes = 250,
    DigitsImage = 251,
    SmallLogosImage = 252,
    LargeLogosImage = 253,
    MonsterImage1 = 254,
    MonsterImage2 = 255,
    MonsterImage3 = 256,
    SteadyMonsterImage = 257,
    MonsterShapes = 258,
    SteadyMonsterShapes = 259,
    GameOverImage = 260,
    GoalieImage = 261,
    GoalieShapes = 262,
    RinkImage = 263,
    RinkCollisionMap = 264,
    PuckImage = 265,
    PanelImage = 266,
    BottleImage = 267,
    StickImage = 268,
    EnergyBarImage = 269,
    CatchZoneImage = 270,
};
inline constexpr int FirstImageId = FontImage;
inline constexpr int LastImageId = CatchZoneImage;

// RCDATA: the looping music, a standard MIDI file.
inline constexpr int MusicId = 271;

// BITMAP: the palettes, each a 1 x 1 bitmap with a full colour table.
enum PaletteId : int {
    FirstMatchPalette = 139,
    ChoicePalette = 140,
    IntervalPalette = 141,
    // 142..149: the other eight match palettes
};
inline constexpr int matchPalettes[9] = {139, 142, 143, 144, 145, 146, 147, 148, 149};
inline constexpr int FirstPaletteId = 139;
inline constexpr int LastPaletteId = 149;

// WAVE: the sound effects, in the order the game loads them.
enum SoundId : int {
    CrowdAmbience = 362, // loops on the match screen
    GoalHorn = 363,
    PlayerHitsBoards = 364,
    BottlePickup = 365,
    ShotCrack = 366,
    BrakeScrape = 367,
    TackleThump = 368,
    PeriodSiren = 369,
    AttackOverWhistle = 370,
    PuckHitsBoards = 377,
};
inline constexpr int soundIds[10] = {CrowdAmbience, GoalHorn,    PlayerHitsBoards, BottlePickup,      ShotCrack,
                                     BrakeScrape,   TackleThump, PeriodSiren,      AttackOverWhistle, PuckHitsBoards};

// The window's icon group.
inline constexpr int IconGroupId = 341;

} // namespace resources
