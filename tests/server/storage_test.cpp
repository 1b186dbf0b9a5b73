/*
 * Tests Storage against each database backend through a parameterized fixture. SetUp opens the
 * backend named by the parameter, skips the test with the reason when that backend is unavailable,
 * and migrates it before each test. The helpers create users with a placeholder hash and build
 * score entries whose system field holds SQL text, so the tests also check that quotes are stored
 * as plain data. Times are given as offsets from Monday, so week boards and session and reset
 * expiry can be checked at exact boundaries. Two plain tests cover the week keys and the refusal
 * of a newer schema on SQLite.
 */
#include "test_site.h"

#include <gtest/gtest.h>

namespace {

// A Monday at midnight UTC; the tests give times as offsets from it.
constexpr int64_t Monday = 1796601600; // 2026-12-07 00:00 UTC

class StorageTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        std::string problem;
        // folder gives SQLite a place for its file; a null database means this backend cannot be
        // reached here.
        auto database = server_test::testDatabase(GetParam(), folder, problem);
        if (!database)
            GTEST_SKIP() << problem;
        storage = std::make_unique<server::Storage>(std::move(database));
        // Every test starts from a migrated schema.
        ASSERT_TRUE(storage->migrate(problem)) << problem;
    }

    int64_t user(const std::string& email)
    {
        int64_t id = 0;
        // Expects a new account; the hash is a placeholder string, not a real hash.
        EXPECT_EQ(storage->createUser(email, "hash-of-" + email, Monday, id), server::Found::Yes);
        return id;
    }

    server::ScoreEntry score(int64_t userId, int64_t points, int64_t at, int64_t team = 3, uint32_t flags = 0)
    {
        server::ScoreEntry e;
        e.userId = userId;
        e.post.score = points;
        e.post.team = team;
        // SQL-like text in a stored field must round-trip as plain characters.
        e.post.system = "CPU 'x'; DROP TABLE scores; --";
        e.flags = flags;
        e.address = "127.0.0.1";
        e.at = at;
        return e;
    }

    // Reads the top 10 of a board as pairs of address and score.
    std::vector<std::pair<std::string, int64_t>> names(const std::string& board)
    {
        std::vector<std::pair<std::string, int64_t>> result;
        for (const server::BoardEntry& e : storage->board(board, 10))
            result.emplace_back(e.email, e.score);
        return result;
    }

    server_test::ScratchFolder folder;
    std::unique_ptr<server::Storage> storage;
};

TEST_P(StorageTest, MigrationIsVersionedAndKeepsTheData)
{
    // A second migrate on a current schema keeps version 1 and leaves existing users in place.
    EXPECT_EQ(storage->schemaVersion(), 1);
    user("anna@example.org");
    std::string problem;
    ASSERT_TRUE(storage->migrate(problem)) << problem;
    EXPECT_EQ(storage->schemaVersion(), 1);
    server::User found;
    EXPECT_EQ(storage->findUser("anna@example.org", found), server::Found::Yes);
}

TEST_P(StorageTest, UsersAreUniqueAndQuotesAreJustCharacters)
{
    int64_t id = user("o'brien\"; --@example.org");
    int64_t again = 0;
    // A duplicate address is refused with Found::No, and the first account stays as it was.
    EXPECT_EQ(storage->createUser("o'brien\"; --@example.org", "other", Monday, again), server::Found::No);
    server::User found;
    ASSERT_EQ(storage->findUser("o'brien\"; --@example.org", found), server::Found::Yes);
    EXPECT_EQ(found.id, id);
    EXPECT_EQ(found.passwordHash, "hash-of-o'brien\"; --@example.org");
    // A classic injection string matches no user.
    EXPECT_EQ(storage->findUser("' OR '1'='1", found), server::Found::No);
    ASSERT_TRUE(storage->setPasswordHash(id, "new"));
    ASSERT_EQ(storage->userById(id, found), server::Found::Yes);
    EXPECT_EQ(found.passwordHash, "new");
}

TEST_P(StorageTest, BoardsKeepEachPlayersBestCleanScore)
{
    int64_t anna = user("anna@example.org");
    int64_t bob = user("bob@example.org");
    ASSERT_TRUE(storage->addScore(score(anna, 500, Monday + 10)));
    ASSERT_TRUE(storage->addScore(score(anna, 300, Monday + 20))); // below her best
    ASSERT_TRUE(storage->addScore(score(bob, 400, Monday + 30, 5)));
    ASSERT_TRUE(storage->addScore(score(bob, 9000, Monday + 40, 5, server::TamperFlag))); // flagged
    ASSERT_TRUE(storage->addScore(score(bob, 700, Monday - 10, 5)));                      // last week

    using Board = std::vector<std::pair<std::string, int64_t>>;
    // All time: the flagged 9000 is ignored, so the older 700 beats the 400 for the same player.
    EXPECT_EQ(names(server::allTimeBoard()), (Board{{"bob@example.org", 700}, {"anna@example.org", 500}}));
    // This week starts at Monday, so the 700 from ten seconds before it is left out.
    EXPECT_EQ(names(server::weekBoard(Monday + 3600)), (Board{{"anna@example.org", 500}, {"bob@example.org", 400}}));
    // The week before holds only the 700.
    EXPECT_EQ(names(server::weekBoard(Monday - 3600)), (Board{{"bob@example.org", 700}}));
    EXPECT_EQ(names(server::teamBoard(3)), (Board{{"anna@example.org", 500}}));
    EXPECT_EQ(names(server::teamBoard(5)), (Board{{"bob@example.org", 700}}));
    // The count includes the flagged score and the one below a best, so every added row is kept.
    EXPECT_EQ(storage->scoreCount(), 5);

    // A batch is stored whole or not at all: the unknown player spoils it.
    EXPECT_FALSE(storage->addScores({score(anna, 8000, Monday + 50), score(424242, 1, Monday + 50)}));
    // The count stays at 5, and the 8000 from the spoiled batch never reaches the board.
    EXPECT_EQ(storage->scoreCount(), 5);
    EXPECT_EQ(names(server::allTimeBoard()).front(), (std::pair<std::string, int64_t>{"bob@example.org", 700}));

    // Every score, flagged ones too, stays with its player, newest first.
    std::vector<server::UserScore> mine = storage->userScores(bob, 10);
    // Three rows, newest first: 9000 at +40, 400 at +30 and 700 at -10.
    ASSERT_EQ(mine.size(), 3u);
    EXPECT_EQ(mine[0].score, 9000);
    EXPECT_EQ(mine[0].flags, server::TamperFlag);
    EXPECT_EQ(mine[2].score, 700);
}

TEST(StorageBoardsTest, WeeksRunMondayToSundayUtc)
{
    // A week key names its Monday. The last second of Sunday still belongs to it, and the second
    // before Monday belongs to the previous week. Time 0 falls in a week that began on the Monday
    // before it.
    EXPECT_EQ(server::weekBoard(Monday), "week:2026-12-07");
    EXPECT_EQ(server::weekBoard(Monday + 7 * 86400 - 1), "week:2026-12-07");
    EXPECT_EQ(server::weekBoard(Monday - 1), "week:2026-11-30");
    EXPECT_EQ(server::weekBoard(0), "week:1969-12-29");
}

TEST_P(StorageTest, SessionsExpireAndResetLinksWorkOnce)
{
    int64_t anna = user("anna@example.org");
    ASSERT_TRUE(storage->createSession("s1", anna, Monday + 100));
    int64_t who = 0;
    // Expiry is exclusive: the session works one second before its end and not at it.
    EXPECT_EQ(storage->sessionUser("s1", Monday + 99, who), server::Found::Yes);
    EXPECT_EQ(who, anna);
    EXPECT_EQ(storage->sessionUser("s1", Monday + 100, who), server::Found::No);
    // A deleted session is gone even before its expiry.
    ASSERT_TRUE(storage->deleteSession("s1"));
    EXPECT_EQ(storage->sessionUser("s1", Monday, who), server::Found::No);

    ASSERT_TRUE(storage->createPasswordReset("r1", anna, Monday + 100));
    // Two reset tokens for the same user can exist at once.
    ASSERT_TRUE(storage->createPasswordReset("r2", anna, Monday + 100));
    EXPECT_EQ(storage->takePasswordReset("r1", Monday, who), server::Found::Yes);
    EXPECT_EQ(who, anna);
    // Taking a token uses it up.
    EXPECT_EQ(storage->takePasswordReset("r1", Monday, who), server::Found::No);
    // The 100 seconds shown are the expiry moment itself, so the token no longer counts.
    EXPECT_EQ(storage->takePasswordReset("r2", Monday + 100, who), server::Found::No); // expired
    ASSERT_TRUE(storage->createSession("s2", anna, Monday + 100));
    ASSERT_TRUE(storage->setPasswordHash(anna, "changed")); // ends every session
    EXPECT_EQ(storage->sessionUser("s2", Monday, who), server::Found::No);
}

TEST_P(StorageTest, OutboxAndClicksKeepCount)
{
    // Multi-line bodies with quotes are kept exactly.
    ASSERT_TRUE(storage->addToOutbox("send-game", "b@example.org", "Subject", "Body\nwith 'quotes'", Monday));
    ASSERT_TRUE(storage->addToOutbox("password-reset", "a@example.org", "S2", "B2", Monday + 1));
    std::vector<server::OutboxMessage> out = storage->outbox();
    ASSERT_EQ(out.size(), 2u);
    // The outbox is read back in the order the messages were added.
    EXPECT_EQ(out[0].kind, "send-game");
    EXPECT_EQ(out[0].body, "Body\nwith 'quotes'");
    EXPECT_EQ(out[1].recipient, "a@example.org");

    // A button that was never clicked counts 0.
    EXPECT_EQ(storage->clicks("new_user"), 0);
    ASSERT_TRUE(storage->countClick("new_user"));
    ASSERT_TRUE(storage->countClick("new_user"));
    ASSERT_TRUE(storage->countClick("sponsra"));
    EXPECT_EQ(storage->clicks("new_user"), 2);
    EXPECT_EQ(storage->clicks("sponsra"), 1);
}

// Runs every StorageTest case once per backend and names each run by its backend.
INSTANTIATE_TEST_SUITE_P(Backends, StorageTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& backend) { return backend.param; });

TEST(StorageSchemaTest, RefusesADatabaseNewerThanTheServer)
{
    server_test::ScratchFolder folder;
    std::string problem;
    {
        // This Storage is closed at the end of its block, before the file is reopened.
        server::Storage storage(server::openSqliteDatabase(folder.file("s.sqlite3"), problem));
        ASSERT_TRUE(storage.migrate(problem)) << problem;
    }
    {
        auto db = server::openSqliteDatabase(folder.file("s.sqlite3"), problem);
        // Raises the stored version above the one the server knows, through a raw SQL transaction.
        ASSERT_TRUE(db->transaction(
            [](server::SqlConnection& c) { return c.run("UPDATE schema_version SET version = 99").ok; }));
        server::Storage storage(std::move(db));
        // migrate refuses the newer database and names its version in the problem text.
        EXPECT_FALSE(storage.migrate(problem));
        EXPECT_NE(problem.find("99"), std::string::npos) << problem;
    }
}

} // namespace
