/*
 * Checks the server's field decoder against the game's encoder, and the score-form parser against
 * forms written as the game writes them. Round trips cover empty text, non-ASCII bytes and
 * embedded zeros, each checked in the encoder's case and in lower case. Inputs the encoder cannot
 * produce must be refused. The parser must read every field of a GameForm body, and refuse broken
 * bodies with nullopt and a non-empty problem text.
 */
#include "game_form.h"
#include "online/computer_id.h"
#include "server/field_codec.h"
#include "server/score_form.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldCodecTest, UndoesTheGamesEncoder)
{
    // The length-taking constructors keep the 0x01 and 0xFF bytes and the forty zero bytes, so
    // embedded NULs are round-tripped too.
    for (std::string text :
         {std::string(), std::string("x"), std::string("ninechars"), std::string("anna@example.org"),
          std::string("-2147483648"), std::string("\xE5\xE4\xF6\x01\xFF", 5), std::string(40, '\0')}) {
        std::string encoded = online::encodeField(text);
        EXPECT_EQ(server::decodeField(encoded), text) << encoded;
        // A lower-cased copy must decode to the same text, so hexadecimal letters are accepted in
        // either case.
        std::string lower = encoded;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(server::decodeField(lower), text);
    }
}

TEST(FieldCodecTest, RefusesWhatTheEncoderCannotHaveWritten)
{
    // These cover odd lengths, non-hex characters, a 0x prefix, a trailing space, a percent escape
    // and a non-ASCII byte.
    for (const char* bad : {"A", "ABC", "GG", "0x12", "1 ", "%41", "4\xC3"})
        EXPECT_EQ(server::decodeField(bad), std::nullopt) << bad;
}

TEST(ScoreFormTest, ReadsEveryFieldOfTheGamesForm)
{
    server_test::GameForm form;
    // Sent as "-1", the field is expected back as the unsigned 32-bit value 4294967295.
    form.bestPlayMs = -1; // the game prints a play time above 2^31 ms with %d
    std::string problem;
    std::optional<server::ScorePost> post = server::parseScoreForm(form.body(), problem);
    ASSERT_TRUE(post) << problem;
    EXPECT_EQ(post->userName, "anna@example.org");
    EXPECT_EQ(post->password, "secret1");
    EXPECT_EQ(post->gameId, 22);
    EXPECT_EQ(post->score, 1234);
    EXPECT_EQ(post->bestPlayMs, 4294967295);
    EXPECT_EQ(post->totalPlayMs, 400000);
    EXPECT_EQ(post->cpuSpeed, 5000000);
    EXPECT_EQ(post->system, "CPU INTEL PENTIUM Ver 6.0 Build 0");
    EXPECT_EQ(post->programCrc, 3395655888);
    EXPECT_EQ(post->programLength, 3);
    // GameForm derives these fields: "1234" followed by the name, and length 3 + score 1234 =
    // 1237.
    EXPECT_EQ(post->scoreAndName, "1234anna@example.org");
    EXPECT_EQ(post->lengthPlusScore, 1237);
    EXPECT_EQ(post->computerId, "00000001-0002-0003-0000-000000000004");
    EXPECT_EQ(post->team, 7);
    EXPECT_EQ(post->storageWords[0], -2);
    EXPECT_EQ(post->storageWords[1], 77);
}

TEST(ScoreFormTest, RefusesBrokenForms)
{
    std::string good = server_test::GameForm().body();
    // Removes the first occurrence of the piece; the f4 piece is the base for the missing,
    // repeated and malformed cases.
    auto without = [&](const std::string& piece) {
        std::string body = good;
        body.erase(body.find(piece), piece.size());
        return body;
    };
    std::string f4 = "&f4=" + online::encodeField("1234");
    const std::pair<std::string, std::string> cases[] = {
        {"", "empty body"},
        {without(f4), "missing field"},
        {good + f4, "repeated field"},
        {without(f4) + "&f4=ABC", "odd number of digits"},
        {without(f4) + "&f4=ZZZZ", "not hexadecimal"},
        {without(f4) + "&f4=" + online::encodeField("12x"), "not a number"},
        {without(f4) + "&f4=" + online::encodeField("99999999999"), "beyond 32 bits"},
        {without("&f2=22") + "&f2=", "empty game id"},
        {std::string(100000, '&'), "nothing but separators"},
    };
    // Every case must give nullopt and leave a reason in problem.
    for (const auto& [body, what] : cases) {
        std::string problem;
        EXPECT_EQ(server::parseScoreForm(body, problem), std::nullopt) << what;
        EXPECT_FALSE(problem.empty()) << what;
    }
}

} // namespace
