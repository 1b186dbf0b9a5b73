/*
 * Drives registerScore against a real loopback score server and checks the posted form and how the
 * reply lands in the record. The fixture binds the headless machine, registry and curl loader as
 * the process-wide platform pieces, starts the server, and points online at its port; TearDown
 * unbinds them all again. The server's handler stores the last body and counts posts. The fields
 * and decoded helpers turn that body back into name/value text so each field can be compared.
 * Tests read body and posts only after registerScore returns, because the handler writes them on
 * the server's thread.
 */
#include "fake_program.h"
#include "loopback_server.h"
#include "online/computer_id.h"
#include "online/http_transport.h"
#include "online/registration.h"
#include "platform/curl/curl_http.h"
#include "platform/headless/headless_machine.h"
#include "platform/headless/headless_registry.h"
#include "resources/hosts.h"

#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>

namespace {

// The fixed key that decoded applies to every field except f2.
const uint8_t Key[8] = {0x3C, 0xA5, 0x0E, 0x71, 0xD2, 0x4B, 0x98, 0x16};

// The value text behind an encoded field.
std::string decoded(const std::string& hex)
{
    std::string text;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16) ^ Key[(i / 2) % 8]);
    return text;
}

// name=value pairs in their order.
std::vector<std::pair<std::string, std::string>> fields(const std::string& body)
{
    std::vector<std::pair<std::string, std::string>> result;
    size_t start = 0;
    // The <= means an empty body still yields one empty pair, and a trailing '&' yields an empty
    // last field. A piece without '=' gets the whole piece as its name and also as its value,
    // since npos + 1 wraps to 0.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        std::string piece = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t equals = piece.find('=');
        result.emplace_back(piece.substr(0, equals), piece.substr(equals + 1));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return result;
}

// A score server on the loopback interface that keeps the last form and
// answers with the test's reply; a fast headless machine whose program file is
// the three bytes "abc".
class RegistrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        net_test::useFakeProgram(machine, dir);
        platform::setRegistry(&registry);
        platform::setHttpLoader(&loader);
        // Clears the cached library so the exchange goes through the loader set just above.
        online::forgetHttpLibraryForTesting();
        // An empty id lets the form test see that registerScore creates one before it posts.
        online::computerId() = {};

        server.server.Post("/r0005.asp", [this](const httplib::Request& request, httplib::Response& response) {
            body = request.body;
            ++posts;
            response.set_content(reply, "text/plain");
        });
        server.start();
        // From here on registerScore posts to this server's port; TearDown's empty host undoes
        // this.
        online::useScoreServerForTesting("127.0.0.1", static_cast<uint16_t>(server.port));

        record.userName = "xy";
        record.password = "secret";
        record.score = 1234;
        record.bestPlayTime = 150000;
        // Above INT_MAX on purpose: printed with "%d" it comes out as 4000000000 - 4294967296 =
        // -294967296.
        record.totalPlayTime = 4000000000u;
        record.gameId = 22;
        record.bestTeam = 7;
        // As a signed word this is -2, which is what field fe must show.
        record.bestScoreWords[0] = 0xFFFFFFFEu;
        record.bestScoreWords[1] = 77;
        record.version = 1;
    }
    void TearDown() override
    {
        online::useScoreServerForTesting("", 0);
        online::forgetHttpLibraryForTesting();
        platform::setHttpLoader(nullptr);
        platform::setRegistry(nullptr);
        platform::setMachine(nullptr);
        online::computerId() = {};
    }

    QTemporaryDir dir;
    platform::HeadlessMachine machine;
    platform::HeadlessRegistry registry;
    platform::CurlHttpLoader loader;
    net_test::LoopbackServer server;
    std::string reply = "0";
    std::string body;
    int posts = 0;
    online::RegistrationRecord record;
};

TEST_F(RegistrationTest, FormCarriesNineteenFieldsInOrderAllButTheGameIdEncoded)
{
    // A tampered record makes registerScore negate the score in the record itself, which the later
    // check on record.score confirms.
    record.tampered = true;
    EXPECT_EQ(online::registerScore(record), 0);
    ASSERT_EQ(posts, 1);

    auto form = fields(body);
    ASSERT_EQ(form.size(), 19u) << body;
    std::vector<std::string> order;
    for (auto& [name, value] : form)
        order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"f1", "f2", "f3", "f4", "f5", "f5b", "f6", "f7", "f8", "f9", "fa", "fb",
                                               "fc", "fd", "fe", "ff", "fg", "fh", "fi"}));
    std::map<std::string, std::string> value;
    for (auto& [name, v] : form) {
        if (name != "f2") {
            EXPECT_EQ(v.find_first_not_of("0123456789ABCDEF"), std::string::npos) << name;
            // Every field but f2 must be uppercase hex only before it is decoded; f2 carries the
            // game id in clear.
            v = decoded(v);
        }
        value[name] = v;
    }
    EXPECT_EQ(value["f1"], "xy");
    EXPECT_EQ(value["f2"], "22");
    EXPECT_EQ(value["f3"], "secret");
    EXPECT_EQ(value["f4"], "-1234"); // tampered: negated
    EXPECT_EQ(record.score, -1234);
    EXPECT_EQ(value["f5"], "150000");
    EXPECT_EQ(value["f5b"], "-294967296"); // "%d" of 4000000000
    EXPECT_GT(std::stoi(value["f6"]), 0);
    EXPECT_EQ(value["f7"], "CPU INTEL PENTIUM Ver 6.0 Build 0");
    EXPECT_EQ(value["f8"], "3395655888");
    EXPECT_EQ(value["f9"], "3");
    EXPECT_EQ(value["fa"], "-1234xy");
    // Worked: 3 bytes of program file + (-1234) = -1231.
    EXPECT_EQ(value["fb"], "-1231"); // file length 3 plus the score
    EXPECT_EQ(value["fc"], online::formatComputerId());
    EXPECT_EQ(value["fc"].size(), 36u);
    EXPECT_NE(value["fc"], "00000000-0000-0000-0000-000000000000"); // made before the post
    EXPECT_EQ(value["fd"], "7");
    EXPECT_EQ(value["fe"], "-2");
    EXPECT_EQ(value["ff"], "77");
    EXPECT_EQ(value["fg"], "");
    EXPECT_EQ(value["fh"], "");
    EXPECT_EQ(value["fi"], "");
    EXPECT_TRUE(body.ends_with("&fg=&fh=&fi="));
}

TEST_F(RegistrationTest, ServerRepliesEndInTheRecord)
{
    struct Case {
        const char* reply;
        int32_t resultCode;
        int32_t version;
        int returned;
    };
    // In each reply, the first line after leading blanks is the result code and the second line is
    // the version. Only code 0 returns 0; every other code returns -2. A missing second line
    // leaves the version at 0, which is why the version is reset to 1 before each case.
    const Case cases[] = {
        {"0\r\n5", 0, 5, 0},
        {" \r\n3\n7", 3, 7, -2},
        {"1", 1, 0, -2},
        {"2", 2, 0, -2},
        {"7\n1", 7, 1, -2},
        {"-12\n+3", -12, 3, -2},
        // Not a reply of the score server: never an acceptance.
        {"", online::MalformedReplyCode, 0, -2},
        {"<html>Server Error</html>\n9", online::MalformedReplyCode, 9, -2},
    };
    for (const Case& c : cases) {
        reply = c.reply;
        record.version = 1;
        EXPECT_EQ(online::registerScore(record), c.returned) << c.reply;
        EXPECT_EQ(record.resultCode, c.resultCode) << c.reply;
        EXPECT_EQ(record.version, c.version) << c.reply;
    }
    // A 300-character reply is cut to its first 255 characters in statusText.
    reply = std::string(300, '0');
    online::registerScore(record);
    EXPECT_EQ(record.statusText, std::string(255, '0'));
    // Eight cases plus this last post.
    EXPECT_EQ(posts, 9);
}

TEST_F(RegistrationTest, TransportFailuresKeepTheirCodeAndTheVersion)
{
    // A loader given only a library name that cannot be found makes registerScore fail before any
    // connection. Both the return value and resultCode are -1, and the version stays 1.
    platform::CurlHttpLoader missing({"libpuckvale-no-such-curl.so.4"});
    platform::setHttpLoader(&missing);
    EXPECT_EQ(online::registerScore(record), -1);
    EXPECT_EQ(record.resultCode, -1);
    EXPECT_EQ(record.statusText, "Kunde inte hitta WinInet.dll");
    EXPECT_EQ(record.version, 1);

    platform::setHttpLoader(&loader);
    // With the server stopped, the connection fails. The call returns -2 and resultCode holds a
    // loader code above 12000, while the version is untouched and no post ever arrived.
    server.server.stop(); // nobody answers any more
    EXPECT_EQ(online::registerScore(record), -2);
    EXPECT_GT(record.resultCode, 12000);
    EXPECT_EQ(record.version, 1);
    EXPECT_EQ(posts, 0);
}

TEST(SkipLeadingSpace, RemovesOnlyTheLeadingBlanks)
{
    // Spaces, CR, LF and tabs before the first other character are removed; blanks after it stay.
    std::string text = " \r\n\t3 \n7 ";
    online::skipLeadingSpace(text);
    EXPECT_EQ(text, "3 \n7 ");
    text = " \t";
    online::skipLeadingSpace(text);
    EXPECT_EQ(text, "");
}

} // namespace
