/*
 * Builds the list of image resources the asset generator emits. Each entry pairs a resource id
 * with a preview name, the palette it is previewed under and the canvases drawn by the per-piece
 * functions. The vector keeps the push order, and that order is what callers receive. Three
 * palettes are used: the choice palette for the font, the choice screen and the large logos, the
 * interval palette for the interval screen, and the match palette of team 0 for everything else.
 */
#include "tools/assetgen/artwork.h"

#include "resources/resource_ids.h"

namespace assetgen {

using namespace resources;

std::vector<ImageResource> makeImages()
{
    constexpr int Match = matchPalettes[1]; // the one of team 0
    constexpr int Choice = ChoicePalette, Interval = IntervalPalette;
    std::vector<ImageResource> out;
    // Pieces that draw a single canvas are wrapped in braces, making a one-element images vector.
    out.push_back({FontImage, "font", Choice, {fontSheet()}});
    out.push_back({ChoiceScreenImage, "choice screen", Choice, {choiceScreen()}});
    out.push_back({IntervalScreenImage, "interval screen and captions", Interval, intervalImages()});
    out.push_back({PlayerImage, "player", Match, playerImages()});
    out.push_back({PlayerShapes, "player shapes", Match, playerShapes()});
    out.push_back({DigitsImage, "digits", Match, digitImages()});
    out.push_back({SmallLogosImage, "small logos", Match, smallLogos()});
    out.push_back({LargeLogosImage, "large logos", Choice, largeLogos()});
    // The three moving monster looks and the steady one are looks 0-3 of one drawing function.
    // Their shapes come in just two variants, chosen by the steady flag.
    out.push_back({MonsterImage1, "monster", Match, monsterImages(0)});
    out.push_back({MonsterImage2, "monster", Match, monsterImages(1)});
    out.push_back({MonsterImage3, "monster", Match, monsterImages(2)});
    out.push_back({SteadyMonsterImage, "steady monster", Match, monsterImages(3)});
    out.push_back({MonsterShapes, "monster shapes", Match, monsterShapes(false)});
    out.push_back({SteadyMonsterShapes, "steady monster shapes", Match, monsterShapes(true)});
    out.push_back({GameOverImage, "game over", Match, {gameOverPicture()}});
    out.push_back({GoalieImage, "goalie", Match, {goalieImage()}});
    out.push_back({GoalieShapes, "goalie shape", Match, {goalieShape()}});
    out.push_back({RinkImage, "rink", Match, {rinkPicture()}});
    out.push_back({RinkCollisionMap, "rink collision map", Match, {rinkCollisionMap()}});
    out.push_back({PuckImage, "puck", Match, {puckImage()}});
    out.push_back({PanelImage, "panel, goal, attack over, lamp", Match, panelImages()});
    out.push_back({BottleImage, "bottle", Match, {bottleImage()}});
    out.push_back({StickImage, "stick", Match, stickImages()});
    out.push_back({EnergyBarImage, "energy bar", Match, {energyBarImage()}});
    out.push_back({CatchZoneImage, "catch zone", Match, catchZoneImages()});
    return out;
}

} // namespace assetgen
