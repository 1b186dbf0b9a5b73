/*
 * Checks judgeScore, which returns a set of flag bits, by changing one field of an otherwise clean
 * GameForm per case and expecting exactly that case's flags. It also checks that the plausibility
 * limit grows with play time, that an empty build list accepts any build, and what parseBuild
 * takes from the command line. Forms pass through parseScoreForm first, so each judged post is one
 * the parser accepted.
 */
#include "game_form.h"
#include "server/judging.h"

#include <gtest/gtest.h>

namespace {

// .value() throws when the parser refuses the form, so such a case fails as an exception rather
// than being judged.
server::ScorePost parsed(const server_test::GameForm& form)
{
    std::string problem;
    return server::parseScoreForm(form.body(), problem).value();
}

TEST(JudgingTest, EachCheckFlagsOnlyItsOwnFault)
{
    server::JudgingRules rules;
    // The clean form's CRC and length match the first build; either half differing gives
    // UnknownBuild.
    rules.acceptedBuilds = {{3395655888u, 3}, {1, 2}};
    struct Case {
        const char* what;
        void (*change)(server_test::GameForm&);
        uint32_t flags;
    };
    const Case cases[] = {
        {"clean", [](server_test::GameForm&) {}, 0},
        {"tamper flag (negative score)", [](server_test::GameForm& f) { f.score = -1234; }, server::TamperFlag},
        {"game id", [](server_test::GameForm& f) { f.gameId = "23"; }, server::WrongGameId},
        {"fa of another name", [](server_test::GameForm& f) { f.scoreAndName = "1234bob@example.org"; },
         server::WrongScoreAndName},
        {"fa of another score", [](server_test::GameForm& f) { f.scoreAndName = "9999anna@example.org"; },
         server::WrongScoreAndName},
        {"fb", [](server_test::GameForm& f) { f.lengthPlusScore = "1236"; }, server::WrongLengthSum},
        {"unknown build", [](server_test::GameForm& f) { f.crc = 12345; }, server::UnknownBuild},
        {"known checksum, other length", [](server_test::GameForm& f) { f.length = 4; }, server::UnknownBuild},
        {"implausible", [](server_test::GameForm& f) { f.bestPlayMs = 2000; }, server::ImplausibleScore},
        {"team", [](server_test::GameForm& f) { f.team = 12; }, server::TeamOutOfRange},
        {"tampered and fb forged to match the clean score",
         [](server_test::GameForm& f) {
             // The negative score sets TamperFlag. "1237" is 3 + 1234 rather than 3 + (-1234) =
             // -1231, so WrongLengthSum is set as well.
             f.score = -1234;
             f.lengthPlusScore = "1237";
         },
         server::TamperFlag | server::WrongLengthSum},
    };
    for (const Case& c : cases) {
        server_test::GameForm form;
        c.change(form);
        EXPECT_EQ(server::judgeScore(parsed(form), rules), c.flags) << c.what;
    }
}

TEST(JudgingTest, AnyBuildWhenNoneIsListed)
{
    server_test::GameForm form;
    form.crc = 12345;
    form.length = 999;
    // With no accepted builds listed, any CRC and length pass.
    EXPECT_EQ(server::judgeScore(parsed(form), {}), 0u);
}

TEST(JudgingTest, PlausibilityBoundFollowsPlayTime)
{
    // 250 per started second, 100 per whole match of 144 s.
    EXPECT_EQ(server::plausibleScoreLimit(0), 250);
    // Any part of a second counts as started: 0 and 999 ms give 250, and 1000 ms starts the second
    // second, giving 500. At 144000 ms that is 145 started seconds plus one whole match: 36250 +
    // 100.
    EXPECT_EQ(server::plausibleScoreLimit(999), 250);
    EXPECT_EQ(server::plausibleScoreLimit(1000), 500);
    EXPECT_EQ(server::plausibleScoreLimit(144000), 250 * 145 + 100);
    server_test::GameForm form;
    form.score = 500;
    // Score 500 at 1000 ms equals the limit and passes; 501 is flagged, so the limit is inclusive.
    form.bestPlayMs = 1000;
    EXPECT_EQ(server::judgeScore(parsed(form), {}), 0u);
    form.score = 501;
    EXPECT_EQ(server::judgeScore(parsed(form), {}), server::ImplausibleScore);
}

TEST(JudgingTest, BuildsFromTheCommandLine)
{
    server::Build build;
    ASSERT_TRUE(server::parseBuild("3395655888:3", build));
    EXPECT_EQ(build, (server::Build{3395655888u, 3}));
    // A CRC is accepted in decimal or with a 0x hexadecimal prefix.
    ASSERT_TRUE(server::parseBuild("0xCA6598D0:1024", build));
    EXPECT_EQ(build, (server::Build{0xCA6598D0u, 1024}));
    // Refused: an empty string, no colon, an empty side, a negative CRC, a CRC beyond 32 bits, a
    // third part and a non-number.
    for (const char* bad : {"", "12", ":3", "3:", "-1:3", "4294967296:1", "1:2:3", "x:1"})
        EXPECT_FALSE(server::parseBuild(bad, build)) << bad;
}

} // namespace
