#include "game/opposition.h"

namespace game {

const MonsterKind opposition[MonsterKindCount] = {
    {257, 259, 2, true, 1},
    {254, 258, 4, false, 1},
    {255, 258, 5, false, 2},
    {256, 258, 5, false, 3},
};

float monsterTopSpeed(int32_t match)
{
    return match > 2 ? static_cast<float>(match + 2) : 5.0f;
}

} // namespace game
