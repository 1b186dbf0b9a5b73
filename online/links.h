// The web pages the program opens in the user's browser. The fixed links go
// through the publisher's redirect host, which counts the click and forwards
// it; the button value names the link.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Window;
}

namespace online {

// This game's number on the publisher's servers.
inline constexpr int GameId = 22;

inline constexpr char PublisherButton[] = "tolvar";
inline constexpr char LeagueButton[] = "rinkcup";
inline constexpr char SponsorButton[] = "sponsra";
inline constexpr char NewUserButton[] = "new_user";

// "http://" + redirect host + "/redirect.asp?gameid=22&button=" + button.
std::string redirectLink(const char* button);

// Every value typed by the player (Windows-1252 text) goes into an address as
// UTF-8 with all but the unreserved characters percent-encoded, so no typed
// character can add a field, cut the address or change a value.
std::string encodeQueryValue(const std::string& text);

// Each opens its page and returns whether a browser could be started; when
// none could, the player has been told so in a message box owned by owner.

// The page that tells an out-of-date program about its new version.
bool openVersionPage(int32_t version, platform::Window* owner);
// The publisher's page that mails a forgotten password to the user name.
bool openPasswordReminder(const std::string& userName, platform::Window* owner);
// Where the HTTP library the score registration needs can be downloaded.
bool openDownloadPage(platform::Window* owner);
// Asks the publisher's server to mail the game to the recipient.
bool openSendGamePage(int gameId, const std::string& sender, const std::string& recipient, platform::Window* owner);
// The user's page on the publisher's site, logged in.
bool openUserPage(int gameId, const std::string& userName, const std::string& password, platform::Window* owner);

// Opens the address in a browser window: the desktop's handler first, then the
// programs "netscape" and "iexplore"; when none starts, says so in a message
// box in the current language, owned by owner. Returns the shell's last result
// (above 32 is success).
int openInBrowser(const std::string& address, platform::Window* owner);

} // namespace online
