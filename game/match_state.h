// The numbers and flags of the match that the rules, the actors and the panel
// share.
#pragma once

#include "gfx/number_display.h"

#include <cstdint>

namespace game {

struct MatchState {
    gfx::NumberDisplay score;
    gfx::NumberDisplay goals;
    gfx::NumberDisplay period;
    gfx::NumberDisplay matchNumber;
    gfx::NumberDisplay energy;
    gfx::NumberDisplay bonus;

    bool goal = false;           // shown until the next face-off
    bool attackOver = false;     // save or puck/player in the net; sign shown until the next face-off
    bool periodOver = false;     // the clock ran out in period 1 or 2
    bool matchOver = false;      // the clock ran out in period 3
    bool faceOffPending = false; // the next non-held frame sets up a face-off

    int32_t tackleFlashCountdown = 0;
    int32_t bottleCountdown = 0;

    static constexpr int32_t MaxEnergy = 30;
};

} // namespace game
