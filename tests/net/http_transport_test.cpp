/*
 * Tests the transport that carries score exchanges: a pluggable loader supplies an HTTP library,
 * the transport resolves its entry points, opens a connection, posts a form and reads the reply.
 * Any failure is recorded in a RegistrationRecord as a result code and a status text. Tests choose
 * the library by installing a loader (curl, the headless one, or the fake below) and aim the
 * transport at a loopback server through useScoreServerForTesting. Each exchange runs
 * openScoreConnection, then postForm, then closeScoreConnection. The loaded library, the loader
 * pointer, the server address and exchangeLimits are all global, so the fixture resets them around
 * each test.
 */
#include "hostile_server.h"
#include "loopback_server.h"
#include "online/http_transport.h"
#include "platform/curl/curl_http.h"
#include "platform/headless/headless_http.h"
#include "resources/hosts.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Every test begins with no library loaded and posts to the loopback server.
class TransportTest : public ::testing::Test {
protected:
    // Forgetting the library here makes every test do its own lookup instead of reusing one loaded
    // by an earlier test.
    void SetUp() override { online::forgetHttpLibraryForTesting(); }
    void TearDown() override
    {
        // The loader may be a local of the test body that is already destroyed, so the global
        // pointer is cleared before the next test can reach it.
        platform::setHttpLoader(nullptr);
        online::forgetHttpLibraryForTesting();
        // Undoes the host and port a test pointed the transport at.
        online::useScoreServerForTesting("", 0);
    }
    // Tests pass their own name lists to force a failed load or to pick one flavour; the default
    // list comes from platform::CurlLibraryNames.
    void useCurl(std::vector<std::string> libraryNames = platform::CurlLibraryNames)
    {
        loader = std::make_unique<platform::CurlHttpLoader>(libraryNames);
        platform::setHttpLoader(loader.get());
    }

    // Owns the loader whose raw pointer is installed globally, so it has to outlive every call the
    // test makes.
    std::unique_ptr<platform::CurlHttpLoader> loader;
    // Receives the result code and status text of a failed open or post.
    online::RegistrationRecord record;
};

// Neither name exists, so the load fails with -1, and the status text names WinInet.dll even
// though libcurl was looked for.
TEST_F(TransportTest, MissingLibraryFailsWithMinusOneAndIsLookedForAgain)
{
    useCurl({"libpuckvale-no-such-curl.so.4", "libpuckvale-no-such-curl-gnutls.so.4"});
    EXPECT_FALSE(online::openScoreConnection(record));
    EXPECT_EQ(record.resultCode, -1);
    EXPECT_EQ(record.statusText, "Kunde inte hitta WinInet.dll");

    platform::HeadlessHttpLoader headless;
    platform::setHttpLoader(&headless);
    // With the headless loader, two opens make two load attempts, so a failed load is not
    // remembered.
    EXPECT_FALSE(online::openScoreConnection(record));
    EXPECT_FALSE(online::openScoreConnection(record));
    EXPECT_EQ(headless.loadAttempts, 2);
    // Without a library an address goes to the browser as it is.
    EXPECT_EQ(online::canonicalizeUrl("http://h/a b"), "http://h/a b");
}

// A loaded library that lacks the entry points fails every open the same way, naming
// InternetOpenA, which is first in the lookup order.
TEST_F(TransportTest, LibraryWithoutTheEntryPointsNamesTheFirstMissing)
{
    useCurl({"libc.so.6"}); // loads, but is not libcurl
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(online::openScoreConnection(record));
        EXPECT_EQ(record.resultCode, -1);
        EXPECT_EQ(record.statusText, "Kunde inte hitta funktionen InternetOpenA i WinInet.dll");
    }
}

// A library that lacks one entry point and fails the test if anything of it is used.
class LibraryWithout final : public platform::HttpLibrary, public platform::HttpLoader {
public:
    // The object is both the loader and the library: load hands back itself, and resolve logs each
    // name it is asked for and refuses only missing_.
    explicit LibraryWithout(std::string missing) : missing_(std::move(missing)) {}
    HttpLibrary* load() override { return this; }
    bool resolve(const std::string& entry) override
    {
        resolved.push_back(entry);
        return entry != missing_;
    }
    platform::HttpHandle internetOpen(const std::string&) override { return used(); }
    platform::HttpHandle internetConnect(platform::HttpHandle, const std::string&, uint16_t, const std::string&,
                                         const std::string&) override
    {
        return used();
    }
    platform::HttpHandle httpOpenRequest(platform::HttpHandle, const std::string&, const std::string&) override
    {
        return used();
    }
    bool httpSendRequest(platform::HttpHandle, const std::string&, const std::string&, const platform::HttpLimits&,
                         const platform::AbortFlag*) override
    {
        return used();
    }
    bool internetReadFile(platform::HttpHandle, char*, uint32_t, uint32_t&) override { return used(); }
    uint32_t internetGetLastResponseInfo(std::string&) override { return used() ? 1 : 0; }
    void internetCloseHandle(platform::HttpHandle) override { used(); }
    bool internetCanonicalizeUrl(const std::string&, std::string&, size_t) override { return used(); }

    std::vector<std::string> resolved;

private:
    // Every entry point goes through here, so any call records a test failure; the nullptr becomes
    // false or 0 where a bool or count is returned.
    platform::HttpHandle used()
    {
        ADD_FAILURE() << "an entry point of a library with a missing one was used";
        return nullptr;
    }
    std::string missing_;
};

// Even when only the last entry point is missing, every open fails.
TEST_F(TransportTest, MissingCanonicalizeFailsEveryOpenAndNothingIsCalled)
{
    LibraryWithout library("InternetCanonicalizeUrlA");
    platform::setHttpLoader(&library);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(online::openScoreConnection(record));
        EXPECT_EQ(record.resultCode, -1);
        EXPECT_EQ(record.statusText, "Kunde inte hitta funktionen InternetCanonicalizeUrlA i WinInet.dll");
    }
    const std::vector<std::string> order = {
        "InternetOpenA",    "InternetConnectA", "InternetReadFile",    "InternetGetLastResponseInfoA",
        "HttpOpenRequestA", "HttpSendRequestA", "InternetCloseHandle", "InternetCanonicalizeUrlA"};
    // Two opens produce one lookup pass. After a successful load, a failed resolve is remembered,
    // unlike the failed load of the headless case.
    EXPECT_EQ(library.resolved, order); // looked up once, in this order
    // With no usable library, the address comes back unchanged and postForm fails with -1 without
    // calling into the library.
    EXPECT_EQ(online::canonicalizeUrl("http://h/a b"), "http://h/a b");
    std::string reply;
    EXPECT_FALSE(online::postForm(record, "/r0005.asp", "a=1", reply));
    EXPECT_EQ(record.resultCode, -1);
}

TEST_F(TransportTest, PostSendsTheFormAndReadsTheReply)
{
    net_test::LoopbackServer server;
    std::string method, path, contentType, agent, body;
    server.server.Post("/r0005.asp", [&](const httplib::Request& request, httplib::Response& response) {
        method = request.method;
        path = request.path;
        contentType = request.get_header_value("Content-Type");
        agent = request.get_header_value("User-Agent");
        body = request.body;
        // The body holds CR LF to show the reply is passed through without line conversion.
        response.set_content("0\r\n1", "text/plain");
    });
    server.start();
    useCurl();
    online::useScoreServerForTesting("127.0.0.1", static_cast<uint16_t>(server.port));

    ASSERT_TRUE(online::openScoreConnection(record)) << record.statusText;
    std::string reply;
    // The 13-byte body has a zero at index 11, so a send measured up to a zero would stop after
    // "f1=41&f2=22".
    EXPECT_TRUE(online::postForm(record, "/r0005.asp", std::string("f1=41&f2=22\0x", 13), reply));
    online::closeScoreConnection();
    EXPECT_EQ(reply, "0\r\n1");
    EXPECT_EQ(method, "POST");
    EXPECT_EQ(path, "/r0005.asp");
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    // The transport always sends this fixed User-Agent.
    EXPECT_EQ(agent, "VudeViza");
    EXPECT_EQ(body, std::string("f1=41&f2=22\0x", 13)); // by its length, not up to a zero
}

TEST_F(TransportTest, ReplyIsReadOnceAndCutAfter16383Bytes)
{
    net_test::LoopbackServer server;
    std::string answer;
    server.server.Post("/r0005.asp", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(answer, "text/plain");
    });
    server.start();
    useCurl();
    online::useScoreServerForTesting("127.0.0.1", static_cast<uint16_t>(server.port));

    // A 20000-byte answer is cut to 16383, exactly 16383 is kept whole, and 0 yields an empty
    // string that still replaces "old".
    for (size_t size : {size_t(20000), size_t(16383), size_t(0)}) {
        answer = std::string(size, 'r');
        ASSERT_TRUE(online::openScoreConnection(record));
        std::string reply = "old";
        EXPECT_TRUE(online::postForm(record, "/r0005.asp", "", reply));
        online::closeScoreConnection();
        EXPECT_EQ(reply.size(), std::min<size_t>(size, 16383));
    }
}

// Every way a server can fail ends the exchange within its limit, with the
// first cause in the record and the reply untouched.
TEST_F(TransportTest, MisbehavingServersEndWithinTheLimitsWithTheirCause)
{
    // The limits are global; they are saved here and restored after the loop so later tests see
    // the defaults.
    platform::HttpLimits saved = online::exchangeLimits();
    // With connect 1 s, total 2.5 s and low-speed time 1 s, each case below ends within a few
    // seconds rather than the defaults.
    online::exchangeLimits().connect = 1000ms;
    online::exchangeLimits().total = 2500ms;
    online::exchangeLimits().lowSpeedTime = 1s;
    useCurl();
    struct Case {
        const char* name;
        std::optional<net_test::Misbehaviour> how;
        std::chrono::milliseconds dripInterval;
        bool refusing;
        const char* host;
        uint32_t cause;
        std::chrono::milliseconds atLeast, atMost;
    };
    // A silent server or a drip slower than one byte a second trips the 1 s low-speed check. A 100
    // ms drip passes that check, but its 1000-byte body alone needs about 100 s, so only the 2.5 s
    // total ends it. A refused port and a .invalid host fail before any data flows.
    const Case cases[] = {
        {"never answers", net_test::Misbehaviour::NeverAnswers, 0ms, false, "127.0.0.1", platform::HttpErrorTimeout,
         900ms, 4500ms},
        {"drips below a byte a second", net_test::Misbehaviour::Drips, 1600ms, false, "127.0.0.1",
         platform::HttpErrorTimeout, 900ms, 4500ms},
        {"drips too long", net_test::Misbehaviour::Drips, 100ms, false, "127.0.0.1", platform::HttpErrorTimeout, 2400ms,
         5000ms},
        {"refused", std::nullopt, 0ms, true, "127.0.0.1", platform::HttpErrorCannotConnect, 0ms, 3000ms},
        {"unknown host", std::nullopt, 0ms, false, "score.puckvale-test.invalid", platform::HttpErrorHostNotFound, 0ms,
         4500ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<net_test::HostileServer> server;
        // Port 80 is used only by the unknown-host case, where no connection is ever made.
        uint16_t port = 80;
        if (c.how) {
            server.emplace(*c.how, c.dripInterval);
            port = server->port;
        } else if (c.refusing) {
            port = net_test::refusingPort();
        }
        online::useScoreServerForTesting(c.host, port);
        online::RegistrationRecord failed;
        ASSERT_TRUE(online::openScoreConnection(failed)); // nothing goes over the network yet
        std::string reply = "untouched";
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(online::postForm(failed, "/r0005.asp", "f1=", reply));
        auto took = std::chrono::steady_clock::now() - start;
        online::closeScoreConnection();
        // A failed post leaves the caller's reply string as it was.
        EXPECT_EQ(reply, "untouched");
        EXPECT_EQ(failed.resultCode, static_cast<int32_t>(c.cause)) << failed.statusText;
        EXPECT_FALSE(failed.statusText.empty());
        // The status text is kept within 127 characters.
        EXPECT_LE(failed.statusText.size(), 127u);
        EXPECT_GE(took, c.atLeast);
        EXPECT_LE(took, c.atMost);
    }
    online::exchangeLimits() = saved;
}

TEST_F(TransportTest, AnEndlessBodyIsReadNoFurtherThanTheReplyLimit)
{
    // This server sends its body as fast as the socket takes it, with no Content-Length, so only
    // the reply limit ends the read.
    net_test::HostileServer server(net_test::Misbehaviour::EndlessBody);
    useCurl();
    online::useScoreServerForTesting("127.0.0.1", server.port);
    ASSERT_TRUE(online::openScoreConnection(record));
    std::string reply;
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(online::postForm(record, "/r0005.asp", "f1=", reply));
    auto took = std::chrono::steady_clock::now() - start;
    online::closeScoreConnection();
    // The reply holds exactly the first 16383 body bytes, all '7'.
    EXPECT_EQ(reply, std::string(16383, '7'));
    // Stopped at the limit, long before the 30 s the whole exchange may take.
    EXPECT_LT(took, 3s);
}

// Any non-2xx status fails with HttpErrorServerStatus and leaves the reply alone; the 302 case
// shows a redirect is not followed.
TEST_F(TransportTest, AStatusOtherThan2xxIsAFailureWhateverItsBody)
{
    net_test::LoopbackServer server;
    int status = 500;
    server.server.Post("/r0005.asp", [&](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content("0", "text/plain");
    });
    server.start();
    useCurl();
    online::useScoreServerForTesting("127.0.0.1", static_cast<uint16_t>(server.port));
    for (int answered : {500, 404, 302}) {
        SCOPED_TRACE(answered);
        status = answered;
        online::RegistrationRecord failed;
        ASSERT_TRUE(online::openScoreConnection(failed));
        std::string reply = "untouched";
        EXPECT_FALSE(online::postForm(failed, "/r0005.asp", "f1=", reply));
        online::closeScoreConnection();
        EXPECT_EQ(reply, "untouched");
        EXPECT_EQ(failed.resultCode, static_cast<int32_t>(platform::HttpErrorServerStatus));
    }
}

TEST_F(TransportTest, SettingTheAbortFlagEndsTheExchangeAtOnce)
{
    net_test::HostileServer server(net_test::Misbehaviour::NeverAnswers);
    useCurl();
    online::useScoreServerForTesting("127.0.0.1", server.port);
    ASSERT_TRUE(online::openScoreConnection(record));
    platform::AbortFlag abort{false};
    // The flag is set from another thread 300 ms into a post that would otherwise wait for the
    // silent server.
    std::thread canceller([&] {
        std::this_thread::sleep_for(300ms);
        abort = true;
    });
    std::string reply;
    auto start = std::chrono::steady_clock::now();
    // The flag is passed down to the library's send, which ends the exchange with
    // HttpErrorCancelled.
    EXPECT_FALSE(online::postForm(record, "/r0005.asp", "f1=", reply, &abort));
    auto took = std::chrono::steady_clock::now() - start;
    canceller.join();
    online::closeScoreConnection();
    EXPECT_EQ(record.resultCode, static_cast<int32_t>(platform::HttpErrorCancelled));
    EXPECT_LT(took, 2500ms); // the limits left as they are would allow 10 s
}

TEST_F(TransportTest, TheGnuTlsFlavourServesWhenTheOtherIsMissing)
{
    net_test::LoopbackServer server;
    server.server.Post("/r0005.asp", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content("2", "text/plain");
    });
    server.start();
    // Names are tried in order: the first is missing, so the GnuTLS build is loaded and serves the
    // same exchange.
    useCurl({"libpuckvale-no-such-curl.so.4", "libcurl-gnutls.so.4"});
    online::useScoreServerForTesting("127.0.0.1", static_cast<uint16_t>(server.port));
    ASSERT_TRUE(online::openScoreConnection(record)) << record.statusText;
    std::string reply;
    EXPECT_TRUE(online::postForm(record, "/r0005.asp", "f1=", reply));
    online::closeScoreConnection();
    EXPECT_EQ(reply, "2");
}

// An open connection provides the library's canonicalizer. A space becomes '+' in the query part
// but "%20" in the path, and '@', '&' and '=' are kept.
TEST_F(TransportTest, CanonicalFormEscapesSpacesAndKeepsTheQuery)
{
    useCurl();
    ASSERT_TRUE(online::openScoreConnection(record));
    std::string canonical = online::canonicalizeUrl(
        "http://www.tolvar.example/sendgamefromgame.asp?computerid=AB&gameid=22&from=an na@x.example&to=b&c");
    online::closeScoreConnection();
    EXPECT_EQ(canonical.find(' '), std::string::npos) << canonical;
    EXPECT_EQ(canonical, "http://www.tolvar.example/sendgamefromgame.asp?computerid=AB&gameid=22&from=an+na@x.example"
                         "&to=b&c");
    EXPECT_EQ(online::canonicalizeUrl("http://h/a b/c"), "http://h/a%20b/c");
}

} // namespace
