#include "game/game_assets.h"

#include "game/opposition.h"
#include "resources/resource_ids.h"

#include <algorithm>

namespace game {
namespace {

using namespace resources;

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

// A set that is drawn and never collides: pixel-exact collisions are for the
// actors on the rink, whose sets are loaded with the functions around this.
bool loadPictures(gfx::ImageSet& set, int id)
{
    set.keepNoMasks();
    return loadFresh(set, id);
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
    loadPictures(font, FontImage);
    loadPictures(choice, ChoiceScreenImage);
    addCorner(choice, 8, 80);
    addCorner(choice, 300, 11);
    loadPictures(interval, IntervalScreenImage);
    loadRotatedWithShapes(player, PlayerImage, PlayerShapes);
    loadPictures(digits, DigitsImage);
    loadPictures(smallLogos, SmallLogosImage);
    loadPictures(largeLogos, LargeLogosImage);
    for (int32_t k = 0; k < MonsterKindCount; ++k)
        loadRotatedWithShapes(monsters[k], opposition[k].image, opposition[k].shapes);
    loadPictures(gameOver, GameOverImage);
    goalie.clear();
    goalie.loadWithShapes(GoalieImage, GoalieShapes);
    loadPictures(rink, RinkImage);
    loadPictures(rinkMap, RinkCollisionMap);
    loadFresh(puck, PuckImage);
    loadPictures(panel, PanelImage);
    loadFresh(bottle, BottleImage);
    loadRotated(stick, StickImage);
    loadPictures(energyBar, EnergyBarImage);
    // The working copy is drawn keyed, without a run list, so the rows that
    // are cleared each time it is redrawn show as transparent.
    if (gfx::Bitmap* bar = energyBar.image(0)) {
        gfx::Bitmap* copy = energyBar.appendBlank(bar->width, bar->height);
        copy->fill(gfx::Transparent);
        copy->updateTransparency();
    }
    loadRotated(catchZone, CatchZoneImage);

    for (int k = 0; k < 9; ++k)
        matchPalettes[k].loadFromBitmap(resources::matchPalettes[k]);
    choicePalette.loadFromBitmap(ChoicePalette);
    intervalPalette.loadFromBitmap(IntervalPalette);
}

} // namespace game
