#include "online/links.h"

#include "online/computer_id.h"
#include "online/hosts.h"
#include "online/http_transport.h"
#include "platform/shell.h"
#include "platform/window.h"

namespace online {

namespace {

// The sizes of the buffers the addresses are composed in, terminator included.
constexpr size_t ShortAddressLimit = 200;
constexpr size_t LongAddressLimit = 16384;

std::string webAddress(const std::string& pathAndQuery, size_t limit)
{
    return (std::string("http://") + PublisherWebHost + pathAndQuery).substr(0, limit - 1);
}

// The computer id and game id every page of the publisher's site that acts for
// this machine carries.
std::string machineQuery(int gameId)
{
    ensureComputerId();
    return "computerid=" + formatComputerId() + "&gameid=" + std::to_string(gameId);
}

void openCanonicalized(const std::string& address)
{
    RegistrationRecord scratch;
    std::string canonical = address;
    if (openScoreConnection(scratch)) {
        canonical = canonicalizeUrl(address);
        closeScoreConnection();
    }
    openInBrowser(canonical);
}

} // namespace

std::string redirectLink(const char* button)
{
    return std::string("http://") + PublisherRedirectHost + "/redirect.asp?gameid=" + std::to_string(GameId) +
           "&button=" + button;
}

void openVersionPage(int32_t version)
{
    openInBrowser(webAddress("/version.asp?gameid=" + std::to_string(version), ShortAddressLimit));
}

void openPasswordReminder(const std::string& userName)
{
    openInBrowser(webAddress("/getpass.asp?mail=" + userName, ShortAddressLimit));
}

void openDownloadPage()
{
    openInBrowser(webAddress("/dll/", ShortAddressLimit));
}

void openSendGamePage(int gameId, const std::string& sender, const std::string& recipient)
{
    openCanonicalized(webAddress("/sendgamefromgame.asp?" + machineQuery(gameId) + "&from=" + sender + "&to=" + recipient,
                                 LongAddressLimit));
}

void openUserPage(int gameId, const std::string& userName, const std::string& password)
{
    openCanonicalized(webAddress("/user/default.asp?" + machineQuery(gameId) + "&loginname=" + userName +
                                     "&loginpassword=" + password + "&showable=1",
                                 LongAddressLimit));
}

int openInBrowser(const std::string& address)
{
    int result = platform::shellOpen(address);
    if (platform::shellSucceeded(result))
        return result;
    for (const char* browser : {"netscape", "iexplore"}) {
        result = platform::shellStart(browser, address);
        if (platform::shellSucceeded(result))
            return result;
    }
    platform::showMessageBox("Unable to open web browser window", "error");
    return result;
}

} // namespace online
