/*
 * Checks the addresses the online links build and how they are opened. redirectLink puts the game
 * id and a button name on the redirect host. openInBrowser first asks the shell to open the
 * address directly, then tries two browser programs in turn. Only when all of these fail does it
 * show a localized error box owned by the given window. The query test parses every built address
 * with a strict URL parser. It proves that typed values, converted from CP-1252 to UTF-8, reach
 * their own field unchanged, both with the curl loader and with a headless loader that has no
 * library.
 */
#include "online/computer_id.h"
#include "online/http_transport.h"
#include "online/links.h"
#include "platform/cp1252.h"
#include "platform/curl/curl_http.h"
#include "platform/headless/headless_http.h"
#include "platform/headless/headless_machine.h"
#include "resources/hosts.h"
#include "tests/online/online_fixture.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

using testing_support::OnlineTest;

TEST(RedirectLink, NamesTheGameAndTheButtonOnTheRedirectHost)
{
    EXPECT_EQ(online::redirectLink(online::SponsorButton),
              std::string("http://") + resources::PublisherRedirectHost + "/redirect.asp?gameid=22&button=sponsra");
    EXPECT_EQ(online::redirectLink(online::NewUserButton),
              std::string("http://") + resources::PublisherRedirectHost + "/redirect.asp?gameid=22&button=new_user");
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
    platform::HeadlessWindow ownerWindow;
    // Each case removes one more way of opening. tried lists the shell requests expected, in
    // order, with "" meaning the address itself.
    const BrowserCase cases[] = {
        {"handler", false, {}, {""}, false},
        {"netscape", true, {}, {"", "netscape"}, false},
        {"iexplore", true, {"netscape"}, {"", "netscape", "iexplore"}, false},
        {"none", true, {"netscape", "iexplore"}, {"", "netscape", "iexplore"}, true},
    };
    for (const BrowserCase& c : cases) {
        SCOPED_TRACE(c.name);
        shell.requests.clear();
        shell.noAddressHandler = c.noAddressHandler;
        shell.missingPrograms = c.missingPrograms;

        dialogs.ownedMessageBoxes.clear();
        int result = online::openInBrowser(address, &ownerWindow);

        ASSERT_EQ(shell.requests.size(), c.tried.size());
        for (size_t i = 0; i < c.tried.size(); ++i) {
            EXPECT_EQ(shell.requests[i].program, c.tried[i]);
            EXPECT_EQ(shell.requests[i].target, address);
        }
        // The result counts as a shell success except when every way has failed.
        EXPECT_EQ(platform::shellSucceeded(result), !c.reported);
        if (c.reported) {
            ASSERT_EQ(dialogs.ownedMessageBoxes.size(), 1u);
            EXPECT_EQ(dialogs.ownedMessageBoxes[0].owner, &ownerWindow);
            EXPECT_EQ(dialogs.ownedMessageBoxes[0].box.text, "Unable to open web browser window");
            EXPECT_EQ(dialogs.ownedMessageBoxes[0].box.caption, "Error");
        } else {
            EXPECT_TRUE(dialogs.ownedMessageBoxes.empty());
        }
    }
    // In the game's language.
    text::localizer().loadFinnish();
    online::openInBrowser(address, &ownerWindow);
    ASSERT_EQ(dialogs.ownedMessageBoxes.size(), 2u);
    EXPECT_EQ(dialogs.ownedMessageBoxes[1].box.text, text::localizer().lookup("[browser_error_body]"));
    EXPECT_EQ(dialogs.ownedMessageBoxes[1].box.caption, "Virhe");
    // Boxes are only shown owned by the window; none goes through the ownerless path.
    EXPECT_TRUE(windows.shownMessages.empty()); // nothing without an owner
}

using Fields = std::vector<std::pair<std::string, std::string>>;

// The query of an address as a URL parser reads it, values fully decoded.
Fields parsedQuery(const std::string& address, const std::string& expectedPath)
{
    // StrictMode and the fragment check catch an unescaped '#' or '%'. Either would cut the query
    // short or make the address invalid.
    QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    EXPECT_TRUE(url.isValid()) << address;
    EXPECT_FALSE(url.hasFragment()) << address;
    EXPECT_EQ(url.path().toStdString(), expectedPath);
    Fields fields;
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        fields.emplace_back(name.toStdString(), value.toStdString());
    return fields;
}

// Whatever the player types reaches the server as typed (in UTF-8), in its
// own field, with and without the HTTP library.
TEST_F(OnlineTest, TypedValuesArriveExactlyAsTypedInEveryBuiltAddress)
{
    platform::HeadlessMachine machine;
    platform::setMachine(&machine);
    platform::CurlHttpLoader curl;
    platform::HeadlessHttpLoader noLibrary;
    std::string longValue;
    for (int i = 0; i < 40; ++i)
        longValue += "a&b=c#d+e%41 \xE4\x80/?";
    const std::string hostile[] = {
        "a&b=c", "x#y&showable=0", "1+1", "100%41", "two words", "\xE4iti", "\x80uro", "%", "=", "&", longValue};
    for (platform::HttpLoader* loader : std::vector<platform::HttpLoader*>{&curl, &noLibrary}) {
        SCOPED_TRACE(loader == &curl ? "with the library" : "without");
        platform::setHttpLoader(loader);
        // The library is forgotten for each loader so the new loader is used for the addresses
        // that follow.
        online::forgetHttpLibraryForTesting();
        for (const std::string& typed : hostile) {
            SCOPED_TRACE(typed.substr(0, 30));
            const std::string asSent = platform::utf8FromCp1252(typed);
            shell.requests.clear();
            online::openSendGamePage(22, typed, "to:" + typed, nullptr);
            online::openUserPage(22, typed, typed, nullptr);
            online::openPasswordReminder(typed, nullptr);
            // The three calls open one address each, in call order.
            ASSERT_EQ(shell.requests.size(), 3u);
            const std::string id = online::formatComputerId();
            EXPECT_EQ(parsedQuery(shell.requests[0].target, "/sendgamefromgame.asp"),
                      (Fields{{"computerid", id}, {"gameid", "22"}, {"from", asSent}, {"to", "to:" + asSent}}));
            EXPECT_EQ(parsedQuery(shell.requests[1].target, "/user/default.asp"), (Fields{{"computerid", id},
                                                                                          {"gameid", "22"},
                                                                                          {"loginname", asSent},
                                                                                          {"loginpassword", asSent},
                                                                                          {"showable", "1"}}));
            EXPECT_EQ(parsedQuery(shell.requests[2].target, "/getpass.asp"), (Fields{{"mail", asSent}}));
        }
    }
    platform::setHttpLoader(nullptr);
    online::forgetHttpLibraryForTesting();
    platform::setMachine(nullptr);
}

} // namespace
