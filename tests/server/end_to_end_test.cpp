// The game's own registration code, over the real libcurl transport, posts to
// the real server on loopback for a player who signed up through the form.
#include "online/computer_id.h"
#include "online/http_transport.h"
#include "online/registration.h"
#include "platform/curl/curl_http.h"
#include "platform/headless/headless_machine.h"
#include "platform/headless/headless_registry.h"
#include "resources/hosts.h"
#include "test_site.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

class EndToEndTest : public ::testing::Test {
protected:
    // The three-byte program matches the build that options() accepts. The fast clock setting is
    // 20 readings per second.
    void SetUp() override
    {
        ASSERT_TRUE(site.failure.empty()) << site.failure;
        // A fast clock, and a program file of the three bytes "abc".
        machine.moduleFile = site.folder.file("program");
        FILE* program = std::fopen(machine.moduleFile.c_str(), "wb");
        std::fputs("abc", program);
        std::fclose(program);
        machine.readingsPerSecond = 20;
        platform::setMachine(&machine);
        platform::setRegistry(&registry);
        platform::setHttpLoader(&loader);
        online::forgetHttpLibraryForTesting();
        // Registrations go to the test site on loopback. TearDown restores resources::ScoreHost on
        // port 80.
        online::useScoreServerForTesting("127.0.0.1", static_cast<uint16_t>(site.port));
    }
    void TearDown() override
    {
        online::useScoreServerForTesting(resources::ScoreHost, 80);
        online::forgetHttpLibraryForTesting();
        platform::setHttpLoader(nullptr);
        platform::setRegistry(nullptr);
        platform::setMachine(nullptr);
        // Clearing the computer id keeps a value made in this test out of the next one.
        online::computerId() = {};
    }

    // Play times, game id 22, team 2 and version 1 are fixed; only the name, password and score
    // vary per call.
    online::RegistrationRecord record(const std::string& name, const std::string& password, int32_t score)
    {
        online::RegistrationRecord r;
        r.userName = name;
        r.password = password;
        r.score = score;
        r.bestPlayTime = 300000;
        r.totalPlayTime = 900000;
        r.gameId = 22;
        r.bestTeam = 2;
        r.version = 1;
        return r;
    }

    static server::SiteOptions options()
    {
        server::SiteOptions o = server_test::testSiteOptions();
        o.rules.acceptedBuilds = {{3395655888u, 3}}; // the CRC and length of "abc"
        return o;
    }

    // The site is built from options() during member initialisation, before SetUp checks its
    // failure text.
    server_test::TestSite site{options()};
    platform::HeadlessMachine machine;
    platform::HeadlessRegistry registry;
    platform::CurlHttpLoader loader;
};

TEST_F(EndToEndTest, SignedUpPlayersScoreReachesTheLeaderboard)
{
    ASSERT_TRUE(site.signUp("skater@example.org", "puck2026"));

    // The name differs in case from the signed-up address, yet the post is accepted with result 0.
    online::RegistrationRecord accepted = record("Skater@example.org", "puck2026", 4321);
    EXPECT_EQ(online::registerScore(accepted), 0) << accepted.statusText;
    EXPECT_EQ(accepted.resultCode, 0);
    EXPECT_EQ(accepted.version, 1);

    // The test expects result code 3 for a wrong password and 2 for an unknown player.
    online::RegistrationRecord wrongPassword = record("skater@example.org", "puck2027", 5000);
    online::registerScore(wrongPassword);
    EXPECT_EQ(wrongPassword.resultCode, 3);
    online::RegistrationRecord stranger = record("stranger@example.org", "puck2026", 5000);
    online::registerScore(stranger);
    EXPECT_EQ(stranger.resultCode, 2);
    online::RegistrationRecord tampered = record("skater@example.org", "puck2026", 9999);
    // A tampered post still returns 0 to the game. It stays off the leaderboard (no "9999") but is
    // stored, as checked below.
    tampered.tampered = true;
    EXPECT_EQ(online::registerScore(tampered), 0);

    auto api = site.client().Get("/api/leaderboard");
    ASSERT_TRUE(api);
    EXPECT_NE(api->body.find("\"allTime\":[{\"rank\":1,\"player\":\"skater\",\"score\":4321,"), std::string::npos)
        << api->body;
    EXPECT_NE(api->body.find("\"name\":\"Ravn\xC3\xA5s Pines\",\"scores\":[{\"rank\":1,\"player\":\"skater\""),
              std::string::npos)
        << api->body;
    EXPECT_EQ(api->body.find("9999"), std::string::npos);

    // User 1 is the only player. Both accepted posts are kept: the tampered one comes first with
    // its score negated and TamperFlag set, and the clean one has no flags.
    std::vector<server::UserScore> kept = site.storage->userScores(1, 10);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].score, -9999);
    EXPECT_EQ(kept[0].flags, server::TamperFlag);
    EXPECT_EQ(kept[1].flags, 0u);
}

} // namespace
