#include "game/opposition.h"

#include "resources/resource_ids.h"

namespace game {

using namespace resources;

// clang-format off
const MonsterKind opposition[MonsterKindCount] = {
    // image               shapes               tackle  steady  from match
    {SteadyMonsterImage,   SteadyMonsterShapes, 2,      true,   1},
    {MonsterImage1,        MonsterShapes,       4,      false,  1},
    {MonsterImage2,        MonsterShapes,       5,      false,  2},
    {MonsterImage3,        MonsterShapes,       5,      false,  3},
};
// clang-format on

const MonsterPace monsterPace = {5.0f, 0.2};

// From the third match on, each match is faster than the last.
float monsterTopSpeed(int32_t match)
{
    return match > 2 ? static_cast<float>(match + 2) : 5.0f;
}

} // namespace game
