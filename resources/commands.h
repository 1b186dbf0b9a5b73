// The command identifiers: one space shared by the menu, the side-bar buttons
// and the two commands the program posts to itself (sponsor dialog, start).
#pragma once

#include <cstdint>

namespace resources {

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

} // namespace resources
