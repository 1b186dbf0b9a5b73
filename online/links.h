// The web pages the program opens in the user's browser. The fixed links go
// through the publisher's redirect host, which counts the click and forwards
// it; the button value names the link.
#pragma once

#include <cstdint>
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

// The page that tells an out-of-date program about its new version.
void openVersionPage(int32_t version);
// The publisher's page that mails a forgotten password to the user name.
void openPasswordReminder(const std::string& userName);
// Where the HTTP library the score registration needs can be downloaded.
void openDownloadPage();

// The addresses below carry what the user typed, as typed; the HTTP library
// escapes them before the browser gets them (when it cannot be loaded, the
// browser gets them unescaped).
// Asks the publisher's server to mail the game to the recipient.
void openSendGamePage(int gameId, const std::string& sender, const std::string& recipient);
// The user's page on the publisher's site, logged in.
void openUserPage(int gameId, const std::string& userName, const std::string& password);

// Opens the address in a browser window: the desktop's handler first, then the
// programs "netscape" and "iexplore"; when none starts, says so in a message
// box. Returns the shell's last result (above 32 is success).
int openInBrowser(const std::string& address);

} // namespace online
