#include "game/game_assets.h"

#include <algorithm>

namespace game {
namespace {

// The sets live for the whole run: each game starts them empty, so a resource
// that is missing leaves an empty set rather than the last game's images.
bool loadFresh(gfx::ImageSet& set, int id)
{
    set.clear();
    return set.load(id);
}

// A rotated set whose collision masks come from a second, rotated set of shapes.
void loadRotatedWithShapes(gfx::ImageSet& set, int id, int shapeId)
{
    loadFresh(set, id);
    set.addRotations();
    gfx::ImageSet shapes;
    if (!shapes.load(shapeId))
        return;
    shapes.addRotations();
    if (shapes.count() >= set.count())
        set.copyMasksFrom(shapes);
}

void loadRotated(gfx::ImageSet& set, int id)
{
    loadFresh(set, id);
    set.addRotations();
}

// A copy of the top-left corner of the first image, drawn over what slides
// out of the picture.
void addCorner(gfx::ImageSet& set, int32_t width, int32_t height)
{
    gfx::Bitmap* source = set.image(0);
    if (!source)
        return;
    gfx::Bitmap* corner = set.appendBlank(width, height);
    corner->fill(gfx::Transparent);
    for (int32_t y = 0; y < std::min(height, source->height); ++y)
        for (int32_t x = 0; x < std::min(width, source->width); ++x)
            corner->setPixel(x, y, source->pixel(x, y));
    corner->updateTransparency();
}

} // namespace

GameAssets& gameAssets()
{
    static GameAssets assets;
    return assets;
}

void GameAssets::load()
{
    loadFresh(font, 246);
    loadFresh(choice, 247);
    addCorner(choice, 8, 80);
    addCorner(choice, 300, 11);
    loadFresh(interval, 248);
    loadRotatedWithShapes(player, 249, 250);
    loadFresh(digits, 251);
    loadFresh(smallLogos, 252);
    loadFresh(largeLogos, 253);
    loadRotatedWithShapes(monsters[0], 254, 258);
    loadRotatedWithShapes(monsters[1], 255, 258);
    loadRotatedWithShapes(monsters[2], 256, 258);
    loadRotatedWithShapes(monsters[MonsterSteady], 257, 259);
    loadFresh(gameOver, 260);
    goalie.clear();
    goalie.loadWithShapes(261, 262);
    loadFresh(rink, 263);
    loadFresh(rinkMap, 264);
    loadFresh(puck, 265);
    loadFresh(panel, 266);
    loadFresh(bottle, 267);
    loadRotated(stick, 268);
    loadFresh(energyBar, 269);
    // The working copy is drawn keyed, without a run list, so the rows that
    // are cleared each time it is redrawn show as transparent.
    if (gfx::Bitmap* bar = energyBar.image(0)) {
        gfx::Bitmap* copy = energyBar.appendBlank(bar->width, bar->height);
        copy->fill(gfx::Transparent);
        copy->updateTransparency();
    }
    loadRotated(catchZone, 270);

    const int matchIds[9] = {139, 142, 143, 144, 145, 146, 147, 148, 149};
    for (int k = 0; k < 9; ++k)
        matchPalettes[k].loadFromBitmap(matchIds[k]);
    choicePalette.loadFromBitmap(140);
    intervalPalette.loadFromBitmap(141);
}

} // namespace game
