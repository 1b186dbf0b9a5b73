// Every image resource of the game, drawn by code.
#pragma once

#include "tools/assetgen/canvas.h"

#include <string>
#include <vector>

namespace assetgen {

struct ImageResource {
    int id;                     // RCDATA id
    std::string name;           // what it shows, for previews
    int palette;                // BITMAP id of the palette it is seen under
    std::vector<Canvas> images; // in resource order
};

// All 25 image resources, 246-270, in id order.
std::vector<ImageResource> makeImages();

// The pieces, one per source file.
Canvas fontSheet();                             // 246
std::vector<Canvas> digitImages();              // 251
std::vector<Canvas> playerImages();             // 249
std::vector<Canvas> playerShapes();             // 250
std::vector<Canvas> stickImages();              // 268
std::vector<Canvas> catchZoneImages();          // 270
std::vector<Canvas> monsterImages(int look);    // 254-257 (look 0-3)
std::vector<Canvas> monsterShapes(bool steady); // 258, 259
Canvas goalieImage();                           // 261
Canvas goalieShape();                           // 262
Canvas rinkPicture();                           // 263
Canvas rinkCollisionMap();                      // 264
Canvas puckImage();                             // 265
Canvas bottleImage();                           // 267
Canvas energyBarImage();                        // 269
std::vector<Canvas> smallLogos();               // 252
std::vector<Canvas> largeLogos();               // 253
std::vector<Canvas> panelImages();              // 266
Canvas choiceScreen();                          // 247
std::vector<Canvas> intervalImages();           // 248
Canvas gameOverPicture();                       // 260

// The sponsor's shampoo bottle at any size; the one on the ice is 15 x 40.
Canvas lumoraBottle(int width, int height);

// The lit goal lamp (frame 3 of 266); the rink shows it unlit.
Canvas goalLamp(bool lit);

} // namespace assetgen
