/*
 * Builds addresses on the publisher's site, or on the chosen server, and opens them in a browser.
 * Every typed value passes through encodeQueryValue before it joins a query. Pages that act for
 * this machine also carry machineQuery's computer id and game id, and they go through
 * openCanonicalized, which borrows the HTTP library only for its escaping. Every open ends in
 * openInBrowser, so all callers share its fallbacks and its message box.
 */
#include "online/links.h"

#include "online/computer_id.h"
#include "online/http_transport.h"
#include "online/server.h"
#include "platform/cp1252.h"
#include "platform/dialog.h"
#include "platform/shell.h"
#include "text/localizer.h"

namespace online {

namespace {

// The computer id and game id every page of the publisher's site that acts for
// this machine carries.
std::string machineQuery(int gameId)
{
    // Runs before formatComputerId, the same order registerScore keeps.
    ensureComputerId();
    return "computerid=" + encodeQueryValue(formatComputerId()) + "&gameid=" + std::to_string(gameId);
}

bool openCanonicalized(const std::string& address, platform::Window* owner)
{
    // The values are encoded already; the library's canonical form is the
    // same address, and without the library the browser gets it as it is.
    RegistrationRecord scratch;
    std::string canonical = address;
    if (openScoreConnection(scratch)) {
        canonical = canonicalizeUrl(address);
        closeScoreConnection();
    }
    return platform::shellSucceeded(openInBrowser(canonical, owner));
}

bool opened(int shellResult)
{
    return platform::shellSucceeded(shellResult);
}

} // namespace

std::string encodeQueryValue(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string encoded;
    // Converting first means each Windows-1252 byte above 0x7F becomes two or three escapes. For
    // example, the byte 0xE9 becomes UTF-8 C3 A9, written "%C3%A9", and a space becomes "%20".
    for (unsigned char c : platform::utf8FromCp1252(text)) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += digits[c >> 4];
            encoded += digits[c & 0x0F];
        }
    }
    return encoded;
}

std::string redirectLink(const char* button)
{
    // Uses the GameId constant, not a caller's id, so every fixed link carries 22.
    return redirectAddress("/redirect.asp?gameid=" + std::to_string(GameId) + "&button=" + button);
}

bool openVersionPage(int32_t version, platform::Window* owner)
{
    return opened(openInBrowser(webAddress("/version.asp?gameid=" + std::to_string(version)), owner));
}

bool openPasswordReminder(const std::string& userName, platform::Window* owner)
{
    return opened(openInBrowser(webAddress("/getpass.asp?mail=" + encodeQueryValue(userName)), owner));
}

bool openDownloadPage(platform::Window* owner)
{
    return opened(openInBrowser(webAddress("/dll/"), owner));
}

bool openSendGamePage(int gameId, const std::string& sender, const std::string& recipient, platform::Window* owner)
{
    return openCanonicalized(webAddress("/sendgamefromgame.asp?" + machineQuery(gameId) +
                                        "&from=" + encodeQueryValue(sender) + "&to=" + encodeQueryValue(recipient)),
                             owner);
}

bool openUserPage(int gameId, const std::string& userName, const std::string& password, platform::Window* owner)
{
    return openCanonicalized(webAddress("/user/default.asp?" + machineQuery(gameId) +
                                        "&loginname=" + encodeQueryValue(userName) +
                                        "&loginpassword=" + encodeQueryValue(password) + "&showable=1"),
                             owner);
}

int openInBrowser(const std::string& address, platform::Window* owner)
{
    int result = platform::shellOpen(address);
    if (platform::shellSucceeded(result))
        return result;
    // Tried in order, and only after the desktop's handler failed; the first result the shell
    // counts as success is returned at once.
    for (const char* browser : {"netscape", "iexplore"}) {
        result = platform::shellStart(browser, address);
        if (platform::shellSucceeded(result))
            return result;
    }
    // Reached only when all three attempts failed. The box's texts come from the localizer's keys,
    // so they follow the current language, and the last failing result is still returned.
    const text::Localizer& texts = text::localizer();
    platform::dialogSystem().messageBox(owner, texts.lookup("[browser_error_body]"),
                                        texts.lookup("[browser_error_head]"), platform::MessageBoxButtons::Ok);
    return result;
}

} // namespace online
