#include "tools/assetgen/artwork.h"

namespace assetgen {

std::vector<ImageResource> makeImages()
{
    constexpr int Match = 142; // match palette 1, the one of team 0
    constexpr int Choice = 140, Interval = 141;
    std::vector<ImageResource> out;
    out.push_back({246, "font", Choice, {fontSheet()}});
    out.push_back({247, "choice screen", Choice, {choiceScreen()}});
    out.push_back({248, "interval screen and captions", Interval, intervalImages()});
    out.push_back({249, "player", Match, playerImages()});
    out.push_back({250, "player shapes", Match, playerShapes()});
    out.push_back({251, "digits", Match, digitImages()});
    out.push_back({252, "small logos", Match, smallLogos()});
    out.push_back({253, "large logos", Choice, largeLogos()});
    out.push_back({254, "monster", Match, monsterImages(0)});
    out.push_back({255, "monster", Match, monsterImages(1)});
    out.push_back({256, "monster", Match, monsterImages(2)});
    out.push_back({257, "steady monster", Match, monsterImages(3)});
    out.push_back({258, "monster shapes", Match, monsterShapes(false)});
    out.push_back({259, "steady monster shapes", Match, monsterShapes(true)});
    out.push_back({260, "game over", Match, {gameOverPicture()}});
    out.push_back({261, "goalie", Match, {goalieImage()}});
    out.push_back({262, "goalie shape", Match, {goalieShape()}});
    out.push_back({263, "rink", Match, {rinkPicture()}});
    out.push_back({264, "rink collision map", Match, {rinkCollisionMap()}});
    out.push_back({265, "puck", Match, {puckImage()}});
    out.push_back({266, "panel, goal, attack over, lamp", Match, panelImages()});
    out.push_back({267, "bottle", Match, {bottleImage()}});
    out.push_back({268, "stick", Match, stickImages()});
    out.push_back({269, "energy bar", Match, {energyBarImage()}});
    out.push_back({270, "catch zone", Match, catchZoneImages()});
    return out;
}

} // namespace assetgen
