#include "online/links.h"

#include "online/hosts.h"
#include "platform/shell.h"
#include "platform/window.h"

namespace online {

std::string redirectLink(const char* button)
{
    return std::string("http://") + PublisherRedirectHost + "/redirect.asp?gameid=" + std::to_string(GameId) +
           "&button=" + button;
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
