// A read-only view of a running game's state for tools and tests.
#pragma once

#include <cstdint>
#include <vector>

namespace game {

struct GameSnapshot {
    struct Motion {
        float x = 0, y = 0;
        int32_t heading = 0;
        float speed = 0;
    };

    int32_t screen = -1;
    bool holding = false;
    bool gameOverWaiting = false;
    uint32_t framesInScreen = 0;
    int32_t team = 12;
    int32_t score = 0, goals = 0, period = 0, match = 0, energy = 0, bonus = 0;
    int32_t clockMinutes = 0, clockSeconds = 0; // as the panel shows them
    bool clockExpired = false;
    int32_t monsters = 0;
    bool hasActors = false;
    Motion player;
    bool playerCollided = false;
    Motion puck;
    bool puckCarried = false;
    int32_t puckCooldown = 0;
    float goalieX = 0;
    bool bottleVisible = false;
    float bottleX = 0, bottleY = 0;
    int32_t bottleCountdown = 0;
    int32_t tackleFlash = 0;
    bool goal = false, attackOver = false, periodOver = false, matchOver = false, faceOffPending = false;
    uint32_t matchPlayTime = 0;
    uint32_t seed = 0;
    std::vector<int32_t> effects; // WAVE ids triggered this frame
};

} // namespace game
