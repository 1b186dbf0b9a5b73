// The application-wide state that outlives games.
#pragma once

#include "gfx/checked_counter.h"
#include "resources/commands.h"

#include <cstdint>
#include <string>

namespace app {

// The command ids by their names, as app::CmdNewGame and so on.
using resources::Command;
using enum resources::Command;

struct AppState {
    bool musicEnabled = true;
    bool soundEffectsEnabled = true;
    bool ambienceRunning = false; // the looping crowd sound has been started
    // Highest score at a game over in this run; its words live in the
    // registration record, which sends them.
    gfx::CheckedCounter bestScore;
    uint32_t bestScorePlayTime = 0; // ms
    int32_t bestScoreTeam = 0;
    uint32_t runPlayTime = 0;    // ms spent in matches during this run
    uint32_t storedPlayTime = 0; // ms of earlier runs
    bool startApproved = false;  // a match may begin
    const char* infoHeading = nullptr;
    const char* infoBody = nullptr;
};

AppState& appState();

} // namespace app
