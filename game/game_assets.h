// Every image and palette of the game: one instance for the whole run, loaded
// again by each new game. The main window keeps pointing at the palette of the
// last screen drawn, also while a restart replaces the game.
#pragma once

#include "gfx/image_set.h"
#include "gfx/palette.h"

namespace game {

struct GameAssets {
    gfx::ImageSet font;        // 246, cut into glyphs by the text boxes
    gfx::ImageSet choice;      // 247 + two copies of its top-left corner
    gfx::ImageSet interval;    // 248: background and two captions
    gfx::ImageSet player;      // 249, masks from 250, rotated to 16
    gfx::ImageSet digits;      // 251
    gfx::ImageSet smallLogos;  // 252
    gfx::ImageSet largeLogos;  // 253; frame 12 is the no-team picture
    gfx::ImageSet monsters[4]; // one per row of the opposition table
    gfx::ImageSet gameOver;    // 260
    gfx::ImageSet goalie;      // 261 with the shape of 262
    gfx::ImageSet rink;        // 263
    gfx::ImageSet rinkMap;     // 264
    gfx::ImageSet puck;        // 265
    gfx::ImageSet panel;       // 266: panel, goal picture, attack-over sign, goal lamp
    gfx::ImageSet bottle;      // 267
    gfx::ImageSet stick;       // 268, rotated to 16
    gfx::ImageSet energyBar;   // 269 + a working copy
    gfx::ImageSet catchZone;   // 270, rotated to 16

    gfx::Palette matchPalettes[9]; // 139, 142..149
    gfx::Palette choicePalette;    // 140
    gfx::Palette intervalPalette;  // 141

    void load();

    // Indexes into the image sets above.
    enum PanelFrame : int32_t { PanelPicture = 0, GoalPicture = 1, AttackOverSign = 2, GoalLamp = 3 };
};

GameAssets& gameAssets();

} // namespace game
