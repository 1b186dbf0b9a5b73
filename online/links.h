// The web pages the program opens in the user's browser. The fixed links go
// through the publisher's redirect host, which counts the click and forwards
// it; the button value names the link.
#pragma once

#include <string>

namespace online {

// This game's number on the publisher's servers.
inline constexpr int GameId = 22;

inline constexpr char PublisherButton[] = "tolvar";
inline constexpr char LeagueButton[] = "rinkcup";
inline constexpr char SponsorButton[] = "sponsra";
inline constexpr char NewUserButton[] = "new_user";

// "http://" + redirect host + "/redirect.asp?gameid=22&button=" + button.
std::string redirectLink(const char* button);

// Opens the address in a browser window: the desktop's handler first, then the
// programs "netscape" and "iexplore"; when none starts, says so in a message
// box. Returns the shell's last result (above 32 is success).
int openInBrowser(const std::string& address);

} // namespace online
