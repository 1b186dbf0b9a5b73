// The opposition: one row per monster, in the order they line up at a
// face-off, and the rule of how fast they skate. Everything that makes the
// monster teams harder from match to match is here.
#pragma once

#include <cstdint>

namespace game {

struct MonsterKind {
    int32_t image;          // rotated frames (RCDATA)
    int32_t shapes;         // their collision masks (RCDATA)
    int32_t tackleStrength; // energy a tackle takes
    bool steady;            // never changes its turn
    int32_t fromMatch;      // first match it plays in
};

inline constexpr int32_t MonsterKindCount = 4;
extern const MonsterKind opposition[MonsterKindCount];

// Every monster starts a face-off at the start speed and gains the
// acceleration each frame, up to the top speed of the match.
struct MonsterPace {
    float startSpeed;
    double acceleration; // per frame
};
extern const MonsterPace monsterPace;
float monsterTopSpeed(int32_t match);

} // namespace game
