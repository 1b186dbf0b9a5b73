/*
 * Checks how a score-server address is read from a plain http URL, which of several sources picks
 * the server, and that a registration upload reaches the server named in the environment. The
 * parsing test walks a table of texts, each with the host, port and path prefix it should yield.
 * The choice tests share a fixture that clears the command-line server and the environment
 * variable after each test, because both are process-wide. The last test starts a loopback HTTP
 * server, points the environment at it and checks the path the upload arrives at.
 */
#include "online/computer_id.h"
#include "online/http_transport.h"
#include "online/links.h"
#include "online/registration.h"
#include "online/server.h"
#include "platform/curl/curl_http.h"
#include "tests/net/fake_program.h"
#include "tests/net/loopback_server.h"
#include "tests/online/online_fixture.h"

#include <cstdlib>

namespace {

using testing_support::OnlineTest;

TEST(ServerAddress, TakesPlainHttpAddressesApart)
{
    struct Case {
        const char* text;
        bool valid;
        const char* host;
        uint16_t port;
        const char* prefix;
    };
    // Accepted rows show the port defaulting to 80 and a trailing slash dropped from the prefix.
    // Every other row must give no address at all.
    const Case cases[] = {
        {"http://127.0.0.1:8080", true, "127.0.0.1", 8080, ""},
        {"http://scores.example.org", true, "scores.example.org", 80, ""},
        {"http://h:81/game/puckvale/", true, "h", 81, "/game/puckvale"},
        {"https://h", false, "", 0, ""},
        {"http://", false, "", 0, ""},
        {"http://h:0", false, "", 0, ""},
        {"http://h:65536", false, "", 0, ""},
        {"http://user@h", false, "", 0, ""},
        {"http://h/a?b=c", false, "", 0, ""},
        {"http://h/a#b", false, "", 0, ""},
        {"h:80", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<online::ServerAddress> server = online::parseServerAddress(c.text);
        // Asserting here means the fields below are read only when a parse was expected and
        // happened.
        ASSERT_EQ(server.has_value(), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(server->host, c.host);
        EXPECT_EQ(server->port, c.port);
        EXPECT_EQ(server->pathPrefix, c.prefix);
    }
}

class ServerChoiceTest : public OnlineTest {
protected:
    // The command-line server and the environment variable outlive a test, so both are reset
    // before the base fixture tears down.
    void TearDown() override
    {
        online::setCommandLineServer("");
        unsetenv(online::ServerEnvironmentVariable);
        OnlineTest::TearDown();
    }
};

// The command line before the environment before the setting before the
// built-in hosts; a value that is no address is passed over. Every page of the
// publisher follows the chosen server.
TEST_F(ServerChoiceTest, TheFirstValidSourceWinsAndThePagesFollowIt)
{
    struct Case {
        const char* commandLine;
        const char* environment; // null: unset
        const char* setting;     // null: absent
        const char* score;       // host:port
        const char* web;
        const char* redirect;
    };
    // Rows in order: no source gives the built-in hosts, where score, web and redirect differ; the
    // setting alone; the environment over the setting, with port 80 and the path kept for the
    // pages; the command line over both; an environment value that does not parse, so the setting
    // wins.
    const Case cases[] = {
        {"", nullptr, nullptr, "score.tolvar.example:80", "http://www.tolvar.example", "http://go.tolvar.example"},
        {"", nullptr, "http://set.example:81", "set.example:81", "http://set.example:81", "http://set.example:81"},
        {"", "http://env.example/p", "http://set.example:81", "env.example:80", "http://env.example/p",
         "http://env.example/p"},
        {"http://cmd.example:9", "http://env.example", "http://set.example", "cmd.example:9", "http://cmd.example:9",
         "http://cmd.example:9"},
        {"", "not an address", "http://set.example", "set.example:80", "http://set.example", "http://set.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // All three sources are set on every row, even when empty or unset, so no value is left
        // over from the row before.
        online::setCommandLineServer(c.commandLine);
        if (c.environment)
            setenv(online::ServerEnvironmentVariable, c.environment, 1);
        else
            unsetenv(online::ServerEnvironmentVariable);
        text::settings().setString(online::ServerSetting, c.setting ? c.setting : "");

        online::ServerAddress score = online::scoreServer();
        EXPECT_EQ(score.host + ":" + std::to_string(score.port), c.score);
        EXPECT_EQ(online::webAddress("/dll/"), std::string(c.web) + "/dll/");
        EXPECT_EQ(online::redirectLink(online::SponsorButton),
                  std::string(c.redirect) + "/redirect.asp?gameid=22&button=sponsra");
    }
}

TEST_F(ServerChoiceTest, TheScoreGoesToTheServerNamedInTheEnvironment)
{
    QTemporaryDir dir;
    platform::HeadlessMachine machine;
    net_test::useFakeProgram(machine, dir);
    platform::CurlHttpLoader curl;
    platform::setHttpLoader(&curl);
    // Done after the curl loader is installed, so the online code looks up its HTTP library again
    // and does not keep one from an earlier test.
    online::forgetHttpLibraryForTesting();
    net_test::LoopbackServer server;
    std::string path;
    // Every POST is answered with the body "0"; the registration below is expected to return 0.
    server.server.Post(R"(/.*)", [&](const httplib::Request& request, httplib::Response& response) {
        path = request.path;
        response.set_content("0", "text/plain");
    });
    server.start();
    setenv(online::ServerEnvironmentVariable, ("http://127.0.0.1:" + std::to_string(server.port) + "/puckvale").c_str(),
           1);

    online::RegistrationRecord record;
    record.userName = "anna";
    record.password = "pw";
    EXPECT_EQ(online::registerScore(record), 0) << record.statusText;
    // The prefix from the environment comes before the page name.
    EXPECT_EQ(path, "/puckvale/r0005.asp");

    // The globals installed above are undone one by one, so later tests see no loader, machine or
    // computer id left behind.
    platform::setHttpLoader(nullptr);
    online::forgetHttpLibraryForTesting();
    platform::setMachine(nullptr);
    online::computerId() = {};
}

} // namespace
