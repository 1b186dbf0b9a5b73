// The application-wide state that outlives games.
#pragma once

#include "gfx/checked_counter.h"

#include <cstdint>
#include <string>

namespace app {

enum Command : uint16_t {
    CmdNewGame = 40001,
    CmdInfoGameRules = 40002,
    CmdInfoCompoRules = 40004,
    CmdInfoTolvar = 40006,
    CmdRegister = 40007,
    CmdClientLink = 40009,
    CmdPublisherLink = 40010,
    CmdSponsorDialog = 40022,
    CmdQuit = 40024,
    CmdEnglish = 40025,
    CmdSwedish = 40026,
    CmdStartGame = 40028,
    CmdFinnish = 40029,
    CmdInfoCompoInfo = 40030,
    CmdSendGame = 40031,
    CmdMusicOn = 40032,
    CmdMusicOff = 40033,
    CmdSoundOn = 40034,
    CmdSoundOff = 40035,
};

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
