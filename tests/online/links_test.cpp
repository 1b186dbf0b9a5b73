#include "online/hosts.h"
#include "online/links.h"
#include "tests/online/online_fixture.h"

namespace {

using testing_support::OnlineTest;

TEST(RedirectLink, NamesTheGameAndTheButtonOnTheRedirectHost)
{
    EXPECT_EQ(online::redirectLink(online::SponsorButton),
              std::string("http://") + online::PublisherRedirectHost + "/redirect.asp?gameid=22&button=sponsra");
    EXPECT_EQ(online::redirectLink(online::NewUserButton),
              std::string("http://") + online::PublisherRedirectHost + "/redirect.asp?gameid=22&button=new_user");
}

struct BrowserCase {
    const char* name;
    bool noAddressHandler;
    std::set<std::string> missingPrograms;
    std::vector<std::string> tried; // "" for the address itself, else the program
    bool reported;
};

TEST_F(OnlineTest, OpenInBrowserFallsBackToTheBrowserProgramsThenReports)
{
    const std::string address = "http://example.test/page?a=1&b=2";
    const BrowserCase cases[] = {
        {"handler", false, {}, {""}, false},
        {"netscape", true, {}, {"", "netscape"}, false},
        {"iexplore", true, {"netscape"}, {"", "netscape", "iexplore"}, false},
        {"none", true, {"netscape", "iexplore"}, {"", "netscape", "iexplore"}, true},
    };
    for (const BrowserCase& c : cases) {
        SCOPED_TRACE(c.name);
        shell.requests.clear();
        windows.shownMessages.clear();
        shell.noAddressHandler = c.noAddressHandler;
        shell.missingPrograms = c.missingPrograms;

        int result = online::openInBrowser(address);

        ASSERT_EQ(shell.requests.size(), c.tried.size());
        for (size_t i = 0; i < c.tried.size(); ++i) {
            EXPECT_EQ(shell.requests[i].program, c.tried[i]);
            EXPECT_EQ(shell.requests[i].target, address);
        }
        EXPECT_EQ(platform::shellSucceeded(result), !c.reported);
        if (c.reported)
            EXPECT_EQ(windows.shownMessages, std::vector<std::string>{"error: Unable to open web browser window"});
        else
            EXPECT_TRUE(windows.shownMessages.empty());
    }
}

} // namespace
