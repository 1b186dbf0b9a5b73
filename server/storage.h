// What the server keeps: players, their scores with the verdict, the
// leaderboards, log-in sessions, password resets, the outbox and the link
// clicks. One schema, versioned and migrated at start, on either database.
#pragma once

#include "server/database.h"
#include "server/score_form.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct User {
    int64_t id = 0;
    std::string email; // UTF-8, lower case
    std::string passwordHash;
};

struct ScoreEntry {
    ScorePost post; // user name and password are not stored from here
    int64_t userId = 0;
    uint32_t flags = 0;
    std::string address;
    int64_t at = 0; // Unix seconds
};

struct BoardEntry {
    std::string email;
    int64_t score = 0;
    int64_t at = 0;
};

struct UserScore {
    int64_t score = 0;
    int64_t team = 0;
    uint32_t flags = 0;
    int64_t at = 0;
};

struct OutboxMessage {
    int64_t id = 0;
    std::string kind, recipient, subject, body;
    int64_t at = 0;
};

enum class Found { Yes, No, Failed };

// The leaderboards a clean score enters.
std::string allTimeBoard();
std::string weekBoard(int64_t unixSeconds); // the ISO week (Monday to Sunday, UTC)
std::string teamBoard(int64_t team);

class Storage {
public:
    explicit Storage(std::unique_ptr<Database> database);

    // Brings the schema to the newest version. False (with the reason) when
    // it cannot, or when the database is newer than this program.
    bool migrate(std::string& error);
    int schemaVersion();
    std::string description() const { return database_->description(); }
    SqlDialect dialect() const { return database_->dialect(); }

    // Found::No when the address is taken.
    Found createUser(const std::string& email, const std::string& passwordHash, int64_t now, int64_t& id);
    Found findUser(const std::string& email, User& user);
    Found userById(int64_t id, User& user);
    bool setPasswordHash(int64_t userId, const std::string& passwordHash);

    // Stores the score with its verdict; a clean one also enters the all-time,
    // the week's and its team's board when it beats the player's best there.
    bool addScore(const ScoreEntry& entry);
    // Many at once, in one transaction: all or none (imports, benchmarks).
    bool addScores(const std::vector<ScoreEntry>& entries);
    std::vector<BoardEntry> board(const std::string& board, int limit);
    // Several boards read together, as one page shows them.
    std::vector<std::vector<BoardEntry>> boards(const std::vector<std::string>& boards, int limit);
    std::vector<UserScore> userScores(int64_t userId, int limit);
    int64_t scoreCount();

    bool createSession(const std::string& tokenHash, int64_t userId, int64_t expiresAt);
    Found sessionUser(const std::string& tokenHash, int64_t now, int64_t& userId);
    bool deleteSession(const std::string& tokenHash);

    bool createPasswordReset(const std::string& tokenHash, int64_t userId, int64_t expiresAt);
    // Removes the reset (a link works once) and answers its user.
    Found takePasswordReset(const std::string& tokenHash, int64_t now, int64_t& userId);

    bool addToOutbox(const std::string& kind, const std::string& recipient, const std::string& subject,
                     const std::string& body, int64_t now);
    std::vector<OutboxMessage> outbox();

    bool countClick(const std::string& button);
    int64_t clicks(const std::string& button);

private:
    std::unique_ptr<Database> database_;
};

} // namespace server
