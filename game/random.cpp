/*
 * One shared generator, built on first use, starting from seed 1.
 */
#include "game/random.h"

namespace game {

Random& random()
{
    static Random generator;
    return generator;
}

} // namespace game
