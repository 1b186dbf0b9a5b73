/*
 * Keeps the goalie on the goal line: after moving, it heads toward a free puck and is set back to
 * x 180 or 260 once past them; while the puck is carried it only turns round at those bounds.
 */
#include "game/goalie.h"

#include "game/puck.h"
#include "game/random.h"

namespace game {

Goalie::Goalie(gfx::ImageSet* frameSet, const Puck& puck) : Actor(frameSet), puck_(puck)
{
    int32_t r = random().below(80);
    setPosition3(180.0f + static_cast<float>(r), 155.0f, 101.0f);
    vx = random().coin() ? Pace : -Pace;
}

void Goalie::think()
{
    Actor::think();
    if (!puck_.parent()) {
        vx = puck_.ix > ix ? Pace : -Pace;
        if (ix < 180)
            setPosition(LeftLimit, y);
        else if (ix > 260)
            setPosition(RightLimit, y);
    } else {
        if (ix < 180)
            vx = Pace;
        else if (ix > 260)
            vx = -Pace;
    }
}

} // namespace game
